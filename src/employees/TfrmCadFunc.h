/*
 * Declares the employee register screen, a core::TfrmBase form that keeps the employee's record in
 * a TdmFuncionario and ties its columns to input widgets through a FormBinder. The screen moves
 * between browsing, editing and inserting, and the register commands declared here are what the
 * command bar and code box act on. The fixed entries and the agenda each get their own record-set
 * model, lookup proxy and grid. Modal dialogs go through an exchangeable runner, and the public
 * accessors hand out the form's widgets by role.
 */
#pragma once

#include "core/RecordSetModel.h"
#include "core/RegisterButtonBar.h"
#include "core/TfrmBase.h"
#include "employees/FormBinder.h"
#include "employees/TdmFuncionario.h"

#include <QHash>

#include <functional>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QVBoxLayout;

namespace core {
class TdmPrinc;
}

namespace employees {

class LookupColumnProxy;

// "Cadastro de Funcionários": the employee register of the current company,
// with the dependants, fixed entries and agenda saved together with the
// employee.
class TfrmCadFunc : public core::TfrmBase {
    Q_OBJECT
public:
    // Runs a modal dialog and returns its result (QDialog::exec by default).
    using DialogRunner = std::function<int(QDialog&)>;

    explicit TfrmCadFunc(core::TdmPrinc& dm, QWidget* parent = nullptr);

    // The runner is moved in and replaces whatever runner was set before.
    void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }

    // The register's commands.
    void loadCode();  // Enter in the code box
    void novo();
    void alterar();
    void gravar();
    void excluir();
    void desistir();
    void pesquisar();
    void openDependants();
    void novoBeneficio();
    void excluirBeneficio();
    void novoAgendamento();
    void excluirAgendamento();
    void openAgenda(int row);
    // What picking a file with the photo chooser does.
    void setPhotoFile(const QString& path);

    TdmFuncionario& data() { return data_; }
    core::RegisterButtonBar* buttons() const { return buttons_; }
    QLineEdit* codeBox() const { return code_; }
    // The widget is found through the binder by its column name.
    QWidget* field(const QString& column) const { return binder_.widget(column); }
    // For a column that has no caption label, QHash::value gives a null pointer.
    QLabel* caption(const QString& column) const { return captions_.value(column); }
    QTabWidget* tabs() const { return tabs_; }
    QPushButton* dependentesButton() const { return dependentes_; }
    QPushButton* novoBeneficioButton() const { return novoBeneficio_; }
    QPushButton* excluirBeneficioButton() const { return excluirBeneficio_; }
    QPushButton* novoAgendamentoButton() const { return novoAgendamento_; }
    QPushButton* excluirAgendamentoButton() const { return excluirAgendamento_; }
    QTableView* fixedEntriesGrid() const { return fixedGrid_; }
    QTableView* agendaGrid() const { return agendaGrid_; }
    QLabel* photo() const { return photo_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusFirstFieldOfTab();

private:
    // The register's state: only looking, changing the shown employee, or filling in a new one.
    enum class Mode { Browse, Edit, Insert };

    void buildHeader(QWidget* parent, QVBoxLayout* layout);
    QWidget* buildLaborTab();
    QWidget* buildAdditionalTab();
    QWidget* buildNotesTab();
    QWidget* buildFixedEntriesTab();
    QWidget* buildAgendaTab();
    void loadLookups();

    void setMode(Mode mode);
    void showEmployee();
    void showPhoto(const QString& path);
    void refreshLists();
    void focusField(const QString& column);
    void report(const CheckFailure& failure);
    void browseForPhoto();

    core::TdmPrinc& dm_;
    TdmFuncionario data_;
    FormBinder binder_;
    // The form starts out browsing.
    Mode mode_ = Mode::Browse;
    bool cpfCheck_ = true;
    DialogRunner runDialog_;

    QLineEdit* code_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    // Caption labels keyed by column name, the same names that field() takes.
    QHash<QString, QLabel*> captions_;
    core::RegisterButtonBar* buttons_ = nullptr;
    QPushButton* dependentes_ = nullptr;
    QPushButton* novoBeneficio_ = nullptr;
    QPushButton* excluirBeneficio_ = nullptr;
    QPushButton* novoAgendamento_ = nullptr;
    QPushButton* excluirAgendamento_ = nullptr;
    QLineEdit* photoPath_ = nullptr;
    QPushButton* photoBrowse_ = nullptr;
    QLabel* photo_ = nullptr;
    // The fixed entries grid has its own model and proxy, kept apart from the agenda's set below.
    core::RecordSetModel fixedModel_;
    LookupColumnProxy* fixedProxy_ = nullptr;
    QTableView* fixedGrid_ = nullptr;
    core::RecordSetModel agendaModel_;
    LookupColumnProxy* agendaProxy_ = nullptr;
    QTableView* agendaGrid_ = nullptr;
};

}  // namespace employees
