/*
 * Runs the automatic payroll generation window for one competence and order. The top fields and
 * three "only/except" filter rows feed filters(), which pesquisar passes to generator_.Search; the
 * rows it returns fill the ticked grid. setListState switches the window between editing filters
 * and working the list. gerarFolhas hands the same filters and the listed rows to
 * generator_.Generate, advancing a progress bar and polling a stop flag. Rows for handled
 * employees then leave the list. cancelar and closeEvent only set that flag while a run is going,
 * so the run can end and commit first.
 */
#include "month/TfrmGerarFolha.h"

#include "core/TickColumn.h"
#include "core/Widgets.h"
#include "core/BrFormat.h"
#include "core/CalcError.h"
#include "core/Dialogs.h"
#include "core/TProgresso.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPesquisa.h"
#include "employees/TfrmPesqFuncionario.h"
#include "month/GenerationListModel.h"
#include "month/SheetPeriod.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace month {

TfrmGerarFolha::TfrmGerarFolha(core::TdmPrinc& dm, calculation::TFuncoes& funcoes, QWidget* parent)
    : core::TfrmBase(parent), dm_(dm), generator_(dm, funcoes)
{
    setWindowTitle(QStringLiteral("Gerar Folha de Pagamento Automática"));
    setObjectName(QStringLiteral("frmGerarFolha"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    layout->addLayout(top);

    competencia_ = new QLineEdit(this);
    competencia_->setObjectName(QStringLiteral("edtCompetencia"));
    competencia_->setInputMask(QStringLiteral("99/9999;_"));
    ordem_ = new QComboBox(this);
    ordem_->setObjectName(QStringLiteral("cbOrdem"));
    // The blank first item carries empty data, so filters().order is an empty string until an
    // order is chosen.
    ordem_->addItem(QString(), QString());
    // The shared orders set is opened only if it is not already active; column 0 is the code kept
    // as item data, and column 1 is the description shown beside it.
    core::RecordSet& orders = dm.orders();
    if (!orders.isActive())
        dm.openShared(core::SharedSet::Orders);
    for (int row = 0; row < orders.rowCount(); ++row) {
        const QString code = orders.valueAt(row, 0).toString();
        ordem_->addItem(code + QStringLiteral(" - ") + orders.valueAt(row, 1).toString(), code);
    }
    periodoIni_ = new QLineEdit(this);
    periodoIni_->setObjectName(QStringLiteral("edtPeriodoIni"));
    periodoFim_ = new QLineEdit(this);
    periodoFim_->setObjectName(QStringLiteral("edtPeriodoFim"));
    for (QLineEdit* date : {periodoIni_, periodoFim_})
        date->setInputMask(QStringLiteral("99/99/9999;_"));
    top->addWidget(new QLabel(QStringLiteral("Competencia"), this), 0, 0);
    top->addWidget(competencia_, 0, 1);
    top->addWidget(ordem_, 0, 2);
    top->addWidget(new QLabel(QStringLiteral("Período Inicial"), this), 0, 3);
    top->addWidget(periodoIni_, 0, 4);
    top->addWidget(new QLabel(QStringLiteral("Final"), this), 0, 5);
    top->addWidget(periodoFim_, 0, 6);

    auto* box = new QGroupBox(QStringLiteral("Filtros da Pesquisa"), this);
    auto* filters = new QGridLayout(box);
    // Builds one filter row: a combo whose index 0 means "only" and index 1 means "except", a
    // free-text code list, and a picker button. All three join filterControls_, so they lock once
    // the list is shown. The button is returned so the caller can connect it.
    auto filterRow = [&](int row, const QString& only, const QString& except, const QString& name, QComboBox*& choice,
                         QLineEdit*& text) {
        choice = new QComboBox(box);
        choice->setObjectName(QStringLiteral("cb") + name);
        choice->addItems({only, except});
        text = new QLineEdit(box);
        text->setObjectName(QStringLiteral("edt") + name);
        auto* pick = new QPushButton(QStringLiteral("..."), box);
        pick->setObjectName(QStringLiteral("btn") + name);
        pick->setAutoDefault(false);
        filters->addWidget(choice, row, 0);
        filters->addWidget(text, row, 1);
        filters->addWidget(pick, row, 2);
        filterControls_ << choice << text << pick;
        return pick;
    };
    QPushButton* pickEmployee = filterRow(0, QStringLiteral("Apenas Funcionários"), QStringLiteral("Exceto Funcionários"),
                                          QStringLiteral("Funcionarios"), empChoice_, employees_);
    QPushButton* pickDepartment =
        filterRow(1, QStringLiteral("Apenas Departamentos"), QStringLiteral("Exceto Departamentos"),
                  QStringLiteral("Departamentos"), deptChoice_, departments_);
    QPushButton* pickFunction = filterRow(2, QStringLiteral("Apenas Funções"), QStringLiteral("Exceto Funções"),
                                          QStringLiteral("Funcoes"), funcChoice_, functions_);
    withSheets_ = new QCheckBox(QStringLiteral("Buscar funcionarios que já possuem folha de pagamento"), box);
    withSheets_->setObjectName(QStringLiteral("chkComFolha"));
    filters->addWidget(withSheets_, 3, 0, 1, 3);
    layout->addWidget(box);

    auto* pesquisarButton = new QPushButton(QStringLiteral("Pesquisar"), this);
    pesquisarButton->setObjectName(QStringLiteral("btnPesquisar"));
    pesquisarButton->setAutoDefault(false);
    // Registered in buttons_ so button() can find it by caption.
    buttons_ << pesquisarButton;
    layout->addWidget(pesquisarButton, 0, Qt::AlignRight);

    model_ = new GenerationListModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdFuncionarios"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setSectionResizeMode(GenerationListModel::Nome, QHeaderView::Stretch);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_, 1);

    progressPanel_ = new QWidget(this);
    progressPanel_->setObjectName(QStringLiteral("pnlProgresso"));
    progressPanel_->setLayout(new QHBoxLayout);
    layout->addWidget(progressPanel_);

    auto* bar = new QHBoxLayout;
    // Each bar button goes into buttons_ as well, so gerarFolhas can find "Cancelar" by its
    // caption.
    auto add = [&](const QString& caption, const QString& name) {
        QPushButton* b = core::AddButton(bar, this, caption, name);
        buttons_ << b;
        return b;
    };
    QPushButton* gerar = add(QStringLiteral("Gerar Folhas"), QStringLiteral("btnGerar"));
    QPushButton* cancelarButton = add(QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"));
    QPushButton* marcar = add(QStringLiteral("Marcar Todos"), QStringLiteral("btnMarcar"));
    QPushButton* desmarcar = add(QStringLiteral("Desm. Todos"), QStringLiteral("btnDesmarcar"));
    bar->addStretch();
    QPushButton* fechar = add(QStringLiteral("Fechar"), QStringLiteral("btnFechar"));
    layout->addLayout(bar);

    // The period is suggested again when the competence is left or the order changes;
    // defaultPeriod skips a pair it has already filled.
    connect(competencia_, &QLineEdit::editingFinished, this, &TfrmGerarFolha::defaultPeriod);
    connect(ordem_, &QComboBox::currentIndexChanged, this, &TfrmGerarFolha::defaultPeriod);
    connect(pickEmployee, &QPushButton::clicked, this, [this] {
        // The picker returns an empty optional when nothing is chosen; a chosen code is appended
        // to the codes already typed, not put in their place.
        if (const auto code = employees::TfrmPesqFuncionario::PickEmployee(dm_.connection(), dm_.CurrentCompany, this))
            employees_->setText(core::TPesquisas::appendCode(employees_->text(), QString::number(*code)));
    });
    connect(pickDepartment, &QPushButton::clicked, this, [this] {
        // PickTableCode gets the current text and returns the full text to show, so the field is
        // replaced with its result.
        departments_->setText(core::TPesquisas::PickTableCode(dm_.connection(), departments_->text(),
                                                              QStringLiteral("Departamentos"), QStringLiteral("02"),
                                                              this));
    });
    connect(pickFunction, &QPushButton::clicked, this, [this] {
        functions_->setText(core::TPesquisas::PickTableCode(dm_.connection(), functions_->text(),
                                                            QStringLiteral("Funções"), QStringLiteral("03"), this));
    });
    connect(pesquisarButton, &QPushButton::clicked, this, &TfrmGerarFolha::pesquisar);
    connect(gerar, &QPushButton::clicked, this, &TfrmGerarFolha::gerarFolhas);
    connect(cancelarButton, &QPushButton::clicked, this, &TfrmGerarFolha::cancelar);
    connect(marcar, &QPushButton::clicked, this, [this] { model_->setAllSelected(true); });
    connect(desmarcar, &QPushButton::clicked, this, [this] { model_->setAllSelected(false); });
    // Clicking the Selec column flips that row's tick in the model.
    new core::TickColumn(grid_, GenerationListModel::Selec, [this](int row) { model_->toggle(row); });
    connect(fechar, &QPushButton::clicked, this, [this] { closeWindow(); });

    // Every control belongs to exactly one group; setListState enables one group and disables the
    // other, and the window starts in the filter state.
    filterControls_ << competencia_ << ordem_ << periodoIni_ << periodoFim_ << withSheets_ << pesquisarButton << fechar;
    listControls_ << grid_ << gerar << cancelarButton << marcar << desmarcar;
    setListState(false);
    resize(820, 600);
}

// Linear search on the visible caption; the first match wins, and nullptr comes back when no
// button has that caption, so captions must stay distinct.
QPushButton* TfrmGerarFolha::button(const QString& caption) const
{
    for (QPushButton* b : buttons_)
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Takes a snapshot of the screen for the generator. The except flags are true only when combo
// index 1 is chosen.
TFiltrosGerarFolha TfrmGerarFolha::filters() const
{
    TFiltrosGerarFolha f;
    f.competence = competencia_->text();
    f.order = ordem_->currentData().toString();
    f.periodStart = core::BrFormat::parseDate(periodoIni_->text());
    f.periodEnd = core::BrFormat::parseDate(periodoFim_->text());
    f.employees = employees_->text();
    f.exceptEmployees = empChoice_->currentIndex() == 1;
    f.departments = departments_->text();
    f.exceptDepartments = deptChoice_->currentIndex() == 1;
    f.functions = functions_->text();
    f.exceptFunctions = funcChoice_->currentIndex() == 1;
    f.withSheets = withSheets_->isChecked();
    return f;
}

void TfrmGerarFolha::setListState(bool list)
{
    for (QWidget* w : filterControls_)
        w->setEnabled(!list);
    for (QWidget* w : listControls_)
        w->setEnabled(list);
}

// Maps the field names carried by RuleError to their editors; any other name leaves the focus
// where it is.
void TfrmGerarFolha::focusField(const QString& field)
{
    if (field == QLatin1String("COMPETENCIA"))
        competencia_->setFocus();
    else if (field == QLatin1String("ORDEM"))
        ordem_->setFocus();
    else if (field == QLatin1String("PERIODO_INI"))
        periodoIni_->setFocus();
    else if (field == QLatin1String("PERIODO_FIM"))
        periodoFim_->setFocus();
    else if (field == QLatin1String("FUNCIONARIOS"))
        employees_->setFocus();
}

void TfrmGerarFolha::defaultPeriod()
{
    const QString order = ordem_->currentData().toString();
    // Key made of competence and order. When it equals the last pair that was filled, nothing
    // happens, so repeated editingFinished signals do not overwrite a period the user changed by
    // hand.
    const QString key = competencia_->text() + QLatin1Char('-') + order;
    if (key == lastDefault_)
        return;
    const SheetPeriod period = SheetPeriod::forCompetence(competencia_->text(), order);
    // A competence that SheetPeriod cannot turn into a start date gives a warning. The key is not
    // stored, so the next attempt checks it again.
    if (!period.start.isValid()) {
        core::Dialogs::Warning(QStringLiteral("Mes/Ano competencia inválido."), this);
        competencia_->setFocus();
        return;
    }
    lastDefault_ = key;
    periodoIni_->setText(core::BrFormat::date(period.start));
    periodoFim_->setText(core::BrFormat::date(period.end));
}

// Only rule errors and database errors are caught here; rule errors move the focus to the field at
// fault. Any other exception goes on to the caller. The list state is entered only after a
// successful search.
void TfrmGerarFolha::pesquisar()
{
    QList<GenerationRow> rows;
    try {
        rows = generator_.Search(filters());
    } catch (const payroll::RuleError& e) {
        core::Dialogs::Warning(e.text(), this);
        focusField(e.field());
        return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    model_->setRows(rows);
    setListState(true);
}

// While a run is going this only raises the stop flag; the Generate loop sees it at its next poll.
// Otherwise the list is emptied and the filters unlock.
void TfrmGerarFolha::cancelar()
{
    if (running_) {
        requestStop();
        return;
    }
    model_->setRows({});
    setListState(false);
}

void TfrmGerarFolha::gerarFolhas()
{
    // Guards against a second run started from events handled by processEvents during the first
    // one.
    if (running_)
        return;
    const QList<GenerationRow> rows = model_->rows();
    // The confirmation looks at every listed row with a sheet, ticked or not; declining aborts
    // before anything starts.
    const bool anySheet = std::any_of(rows.begin(), rows.end(), [](const GenerationRow& r) { return r.hasSheet(); });
    if (anySheet
        && !core::Dialogs::Confirm(QStringLiteral("Existem Funcionários selecionados que já possuem a Folha de "
                                                  "Pagamento gerada. Deseja gerar novamente essas Folhas de "
                                                  "Pagamento?"),
                                   this))
        return;
    // The ticked count is the progress maximum, and the run counts as complete only when
    // handledCount reaches it.
    const int selected = int(std::count_if(rows.begin(), rows.end(), [](const GenerationRow& r) { return r.selected; }));
    running_ = true;
    stopRequested_ = false;
    closeAfterRun_ = false;
    // During the run only Cancelar stays enabled in the list group.
    for (QWidget* w : listControls_)
        w->setEnabled(w == button(QStringLiteral("Cancelar")));
    bool failed = false;
    {
        // The progress object lives in this block, so it ends before the messages below are shown.
        core::TProgresso progress(progressPanel_);
        progress.SetMaximum(selected);
        try {
            // Progress advances once per employee reported. The stop predicate pumps events, so
            // Cancelar clicks and close requests get through, then returns the current flag.
            generator_.Generate(
                filters(), rows, [&](int) { progress.Step(); },
                [&] {
                    QCoreApplication::processEvents();
                    return stopRequested_;
                });
        } catch (const fb::Error& e) {
            core::Dialogs::ShowError(e.message(), this);
            failed = true;
        } catch (const core::CalcError& e) {
            core::Dialogs::ShowError(e.message(), this);
            failed = true;
        } catch (const std::exception& e) {
            core::Dialogs::ShowError(QString::fromUtf8(e.what()), this);
            failed = true;
        }
    }
    // Reached after success, stop or failure alike; remitted employees are reported even when the
    // run failed.
    running_ = false;
    if (!generator_.remitted().isEmpty())
        core::Dialogs::Information(TdmGerarFolha::remittedMessage(generator_.remitted()), this);
    const int handled = generator_.handledCount();
    // Example: 5 listed rows with 3 ticked and 3 handled, and no failure, so the list is cleared
    // and the filters unlock.
    if (!failed && handled == selected) {
        model_->setRows({});
        setListState(false);
    } else {
        // Stopped or failed: the employees done leave the list, the others stay.
        QList<GenerationRow> remaining;
        int skipped = 0;
        for (const GenerationRow& row : rows) {
            // Drops the first `handled` ticked rows in list order. Example: rows 0, 2 and 4 ticked
            // with handled = 2 drops rows 0 and 2 and keeps 1, 3 and 4, with 4 still ticked.
            if (row.selected && skipped < handled) {
                ++skipped;
                continue;
            }
            remaining << row;
        }
        model_->setRows(remaining);
        setListState(true);
    }
    // Set by closeEvent during the run. Inside an MDI sub-window the frame is closed, otherwise
    // the widget itself.
    if (closeAfterRun_) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    }
}

void TfrmGerarFolha::closeEvent(QCloseEvent* event)
{
    // The run's loop is still on the stack: it stops after the employee at
    // hand, commits, and then closes the window.
    if (running_) {
        requestStop();
        closeAfterRun_ = true;
        event->ignore();
        return;
    }
    // With no run going, closing proceeds as usual.
    core::TfrmBase::closeEvent(event);
}

}  // namespace month
