/*
 * Lets the user load the pharmacy's purchase file and save its amounts through TdmImpFarmacia.
 * abrirArquivo sends the typed file, competence, order and type code to Validate and then to Read,
 * shows the rows and enters the loaded state. gravar asks for confirmation and saves those rows
 * with the competence and the entry type kept from Validate, then reports vanished employees.
 * desistir clears the list and returns to selection, so gravar has effect only after a successful
 * abrirArquivo.
 */
#include "imports/TfrmImpFarmacia.h"

#include "core/BrFormat.h"
#include "core/Dialogs.h"
#include "imports/EntryTypeField.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace imports {

namespace {

// Column order of the grid; it must match the header list given to ImportWindow and the cell order
// built in showRows.
enum Column { Cpf, Nome, MesAno, Valor, CodigoFuncionario, Inconsistencias };

}  // namespace

TfrmImpFarmacia::TfrmImpFarmacia(core::TdmPrinc& dm, QWidget* parent)
    : ImportWindow(dm,
                   {QStringLiteral("select T.CODIGO_TL, T.DESC_TL from TIPOLANC T order by T.DESC_TL"),
                    QStringLiteral("Arquivo Texto (*.txt)"),
                    false,
                    {QStringLiteral("CPF"), QStringLiteral("Nome"), QStringLiteral("Mes/Ano"), QStringLiteral("Valor"),
                     QStringLiteral("Codigo Func."), QStringLiteral("Inconsistências")},
                    {QColor(255, 74, 74), QColor(Qt::white), QColor(130, 255, 130)},
                    {Valor, CodigoFuncionario},
                    {{Cpf, QStringLiteral("99999999999")},
                     {Nome, QStringLiteral("MARIA DA CONCEIÇÃO SOUZA")},
                     {MesAno, QStringLiteral("99/9999")},
                     {Valor, QStringLiteral("99.999,99")},
                     {CodigoFuncionario, QStringLiteral("99999")}}},
                   parent),
      data_(dm)
{
    setWindowTitle(QStringLiteral("Importar Débitos da Farmácia"));
    setObjectName(QStringLiteral("frmImpFarmacia"));

    auto* bar = new QHBoxLayout;
    QPushButton* gravarButton = addButton(bar, QStringLiteral("&Gravar"), QStringLiteral("btnGravar"));
    QPushButton* desistirButton = addButton(bar, QStringLiteral("&Desistir"), QStringLiteral("btnDesistir"));
    bar->addStretch();
    QPushButton* fechar = addButton(bar, QStringLiteral("&Fechar"), QStringLiteral("btnFechar"));
    layout_->addLayout(bar);

    connect(button(QStringLiteral("Abrir Arquivo")), &QPushButton::clicked, this, &TfrmImpFarmacia::abrirArquivo);
    connect(gravarButton, &QPushButton::clicked, this, &TfrmImpFarmacia::gravar);
    connect(desistirButton, &QPushButton::clicked, this, &TfrmImpFarmacia::desistir);
    connect(fechar, &QPushButton::clicked, this, [this] { closeWindow(); });

    // The type field goes with the selection state and Gravar/Desistir with the loaded state; the
    // window starts in the selection state.
    selectionControls_ << tipo();
    loadedControls_ << gravarButton << desistirButton;
    setLoaded(false);
}

void TfrmImpFarmacia::showRows()
{
    QList<QStringList> cells;
    QList<bool> problems;
    for (const PharmacyRow& row : rows_) {
        // Amounts are kept in whole centavos and shown with two decimals, e.g. 123456 becomes
        // 1.234,56; an employee code of zero or less shows an empty cell.
        cells << QStringList{row.cpf,
                             row.nome,
                             row.mesAno,
                             core::BrFormat::money(fb::Value::decimal(row.cents, 2)),
                             row.employee > 0 ? QString::number(row.employee) : QString(),
                             row.problem};
        // A flag per row, in the same order as the cells, tells the model which rows carry
        // problems.
        problems << row.hasProblem();
    }
    model()->setRows(cells, problems);
}

void TfrmImpFarmacia::abrirArquivo()
{
    // While a file is shown, a new open is ignored; Desistir has to clear it first.
    if (loaded())
        return;
    const PharmacyRequest typed{arquivo()->text(), competencia()->text(), ordem()->currentData().toString(),
                                tipo()->codeText()};
    try {
        // The entry type returned by Validate is kept for gravar, since the type field may change
        // after loading.
        entryType_ = data_.Validate(typed);
        rows_ = data_.Read(typed);
    } catch (const payroll::RuleError& e) {
        // A rule error names the field it concerns, and focus moves there; database errors only
        // show their message.
        core::Dialogs::Error(e.text(), this);
        focusField(e.field());
        return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    showRows();
    setLoaded(true);
    grid()->setFocus();
}

void TfrmImpFarmacia::gravar()
{
    // Nothing happens before a file is loaded or when the user declines.
    if (!loaded() || !core::Dialogs::Confirm(QStringLiteral("Tem certeza que deseja gravar os dados?"), this))
        return;
    try {
        data_.Save(rows_, competencia()->text(), entryType_);
    } catch (const payroll::RuleError& e) {
        core::Dialogs::ShowError(e.text(), this);
        return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    // Whatever data_.vanished() holds after the save is shown in a single message.
    if (!data_.vanished().isEmpty())
        core::Dialogs::Information(TdmImpFarmacia::vanishedMessage(data_.vanished()), this);
    // Only a successful save clears the list; after an error the rows stay for another try.
    desistir();
}

void TfrmImpFarmacia::desistir()
{
    rows_.clear();
    showRows();
    setLoaded(false);
    competencia()->setFocus();
}

}  // namespace imports
