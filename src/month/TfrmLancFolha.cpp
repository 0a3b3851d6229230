/*
 * Runs the "Lançamentos " window, where one employee's sheet is opened, edited, calculated, saved,
 * deleted or printed. sheet_ holds the open sheet and its lines, and EntryGridModel shows and
 * edits them in the grid. Actions that can fail run through handle(), which reports rule, database
 * and calculation errors and refreshes the grid and totals. setOpenState swaps between the closed
 * controls (employee, competence, order) and the open ones (period, calculations, grid, buttons).
 * Grid edits refused by the model are routed to noteRefusal, and the event filter turns Enter,
 * Escape and F1 into the window's own navigation.
 */
#include "month/TfrmLancFolha.h"

#include "core/Widgets.h"
#include "core/DataGrid.h"
#include "core/BrFormat.h"
#include "core/CalcError.h"
#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "employees/TfrmPesqFuncionario.h"
#include "month/CalculationCommands.h"
#include "month/EntryGridModel.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace month {

namespace {

// Read-only and out of the tab order, so focus never stops on display-only totals and names.
QLineEdit* readOnlyField(QWidget* parent, const QString& name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

QString moneyText(core::Currency value) { return core::BrFormat::money(value.toValue()); }

}  // namespace

// sheet_ is given the same data module and function set as the window, and it keeps all the sheet
// state.
TfrmLancFolha::TfrmLancFolha(core::TdmPrinc& dm, calculation::TFuncoes& funcoes, QWidget* parent)
    : core::TfrmBase(parent), sheet_(dm, funcoes), dm_(dm)
{
    setWindowTitle(QStringLiteral("Lançamentos "));
    setObjectName(QStringLiteral("frmLancFolha"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    layout->addLayout(top);

    funcionario_ = new QLineEdit(this);
    funcionario_->setObjectName(QStringLiteral("edtFuncionario"));
    // The filter lets F1 open the employee picker.
    funcionario_->installEventFilter(this);
    pesquisa_ = new QPushButton(QStringLiteral("..."), this);
    pesquisa_->setObjectName(QStringLiteral("btnPesqFuncionario"));
    pesquisa_->setAutoDefault(false);
    nome_ = readOnlyField(this, QStringLiteral("edtNome"));
    salario_ = new QLabel(this);
    salario_->setObjectName(QStringLiteral("lblSalario"));
    top->addWidget(new QLabel(QStringLiteral("Funcionário"), this), 0, 0);
    top->addWidget(funcionario_, 0, 1);
    top->addWidget(pesquisa_, 0, 2);
    top->addWidget(nome_, 0, 3, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Salário"), this), 0, 6);
    top->addWidget(salario_, 0, 7);

    competencia_ = new QLineEdit(this);
    competencia_->setObjectName(QStringLiteral("edtCompetencia"));
    competencia_->setInputMask(QStringLiteral("99/9999;_"));
    core::TfrmBase::markDateField(competencia_);
    // Filled in MM/yyyy to match the 99/9999 mask, so the current month is the default competence.
    competencia_->setText(QDate::currentDate().toString(QStringLiteral("MM/yyyy")));
    ordem_ = new QComboBox(this);
    ordem_->setObjectName(QStringLiteral("cbOrdem"));
    core::RecordSet& orders = dm.orders();
    if (!orders.isActive())
        dm.openShared(core::SharedSet::Orders);
    for (int row = 0; row < orders.rowCount(); ++row) {
        const QString code = orders.valueAt(row, 0).toString();
        ordem_->addItem(code + QStringLiteral(" - ") + orders.valueAt(row, 1).toString(), code);
    }
    // findData gives -1 when no item has the code "S"; std::max falls back to the first order.
    ordem_->setCurrentIndex(std::max(0, ordem_->findData(QStringLiteral("S"))));
    auto* abrir = new QPushButton(QStringLiteral("Abrir"), this);
    abrir->setObjectName(QStringLiteral("btnAbrir"));
    abrir->setAutoDefault(false);
    buttons_ << abrir;
    top->addWidget(new QLabel(QStringLiteral("Competencia"), this), 1, 0);
    top->addWidget(competencia_, 1, 1);
    top->addWidget(ordem_, 1, 3);
    top->addWidget(abrir, 1, 4);

    periodoIni_ = new QLineEdit(this);
    periodoIni_->setObjectName(QStringLiteral("edtPeriodoIni"));
    periodoFim_ = new QLineEdit(this);
    periodoFim_->setObjectName(QStringLiteral("edtPeriodoFim"));
    for (QLineEdit* date : {periodoIni_, periodoFim_}) {
        date->setInputMask(QStringLiteral("99/99/9999;_"));
        core::TfrmBase::markDateField(date);
        // Both dates are pushed on every finished edit, even when one does not parse; gravar
        // checks them again before saving.
        connect(date, &QLineEdit::editingFinished, this, [this] {
            sheet_.SetPeriod(core::BrFormat::parseDate(periodoIni_->text()),
                             core::BrFormat::parseDate(periodoFim_->text()));
        });
    }
    calculos_ = new QComboBox(this);
    calculos_->setObjectName(QStringLiteral("cbCalculos"));
    calculos_->addItems(CalculationCommands::captions());
    // With no current item, activated still fires when the same command is picked twice in a row.
    calculos_->setCurrentIndex(-1);
    top->addWidget(new QLabel(QStringLiteral("Período"), this), 2, 0);
    top->addWidget(periodoIni_, 2, 1);
    top->addWidget(periodoFim_, 2, 3);
    top->addWidget(new QLabel(QStringLiteral("Cálculos"), this), 2, 4);
    top->addWidget(calculos_, 2, 5, 1, 3);

    aviso_ = new QLabel(QStringLiteral("Lançamento de Folha não gravado no Banco de Dados"), this);
    aviso_->setObjectName(QStringLiteral("lblNaoGravado"));
    aviso_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    aviso_->hide();
    layout->addWidget(aviso_);

    model_ = new EntryGridModel(sheet_, this);
    // Refused grid edits do not open a dialog at once; noteRefusal queues the message with a way
    // back to the cell.
    model_->setRuleErrorHandler([this](const payroll::RuleError& e, int row) { noteRefusal(e, row); });
    grid_ = new core::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdLancamentos"));
    grid_->setModel(model_);
    // refusal_ tracks an open cell editor; commitCell is called before actions that must see the
    // edited value.
    refusal_ = std::make_unique<core::CellRefusal>(this, grid_);
    grid_->setNumericColumns({EntryGridModel::Tipo, EntryGridModel::Qtde, EntryGridModel::Credito,
                              EntryGridModel::Debito});
    grid_->horizontalHeader()->setSectionResizeMode(EntryGridModel::DescTipo, QHeaderView::Stretch);
    grid_->horizontalHeader()->setMinimumSectionSize(60);
    // Each sample text sizes its column, so the widths fit the widest expected value.
    core::FitColumns(grid_, {{EntryGridModel::Tipo, QStringLiteral("9999")},
                             {EntryGridModel::Data, QStringLiteral("99/99/9999;_")},
                             {EntryGridModel::Credito, QStringLiteral("99.999,99")},
                             {EntryGridModel::Debito, QStringLiteral("99.999,99")}});
    grid_->setColumnWidth(EntryGridModel::Desc, 220);
    grid_->verticalHeader()->hide();
    // Enter (also when it comes from an open cell editor) is handled here.
    grid_->installEventFilter(this);
    layout->addWidget(grid_, 1);
    // Any change to the lines from the model recomputes the three total fields.
    connect(model_, &EntryGridModel::linesChanged, this, &TfrmLancFolha::updateTotals);

    auto* totals = new QHBoxLayout;
    totCred_ = readOnlyField(this, QStringLiteral("edtTotalCreditos"));
    totDeb_ = readOnlyField(this, QStringLiteral("edtTotalDebitos"));
    saldo_ = readOnlyField(this, QStringLiteral("edtSaldo"));
    remessa_ = readOnlyField(this, QStringLiteral("edtRemessa"));
    totals->addWidget(new QLabel(QStringLiteral("Total dos créditos"), this));
    totals->addWidget(totCred_);
    totals->addWidget(new QLabel(QStringLiteral("Total dos débitos"), this));
    totals->addWidget(totDeb_);
    totals->addWidget(new QLabel(QStringLiteral("Saldo"), this));
    totals->addWidget(saldo_);
    totals->addWidget(new QLabel(QStringLiteral("Num. Remessa"), this));
    totals->addWidget(remessa_);
    layout->addLayout(totals);

    auto* bar = new QHBoxLayout;
    auto add = [&](const QString& caption, const QString& name) {
        QPushButton* button = core::AddButton(bar, this, caption, name);
        buttons_ << button;
        return button;
    };
    QPushButton* inserir = add(QStringLiteral("Inserir Lançamento"), QStringLiteral("btnInserir"));
    QPushButton* excluirLanc = add(QStringLiteral("Excluir Lançamento"), QStringLiteral("btnExcluirLanc"));
    QPushButton* gravarButton = add(QStringLiteral("Gravar"), QStringLiteral("btnGravar"));
    QPushButton* desistirButton = add(QStringLiteral("Desistir"), QStringLiteral("btnDesistir"));
    QPushButton* excluirButton = add(QStringLiteral("Excluir"), QStringLiteral("btnExcluir"));
    excluirButton->setToolTip(QStringLiteral("Exclui toda a folha de pagamento"));
    QPushButton* imprimirButton = add(QStringLiteral("Imprimir"), QStringLiteral("btnImprimir"));
    auto* menu = new QMenu(imprimirButton);
    connect(menu->addAction(QStringLiteral("Matricial")), &QAction::triggered, this, [this] { imprimir(true); });
    connect(menu->addAction(QStringLiteral("Laser")), &QAction::triggered, this, [this] { imprimir(false); });
    imprimirButton->setMenu(menu);
    bar->addStretch();
    QPushButton* fechar = add(QStringLiteral("Fechar"), QStringLiteral("btnFechar"));
    layout->addLayout(bar);

    // Runs on every keystroke, so the name and salary follow the code as it is typed.
    connect(funcionario_, &QLineEdit::textChanged, this, &TfrmLancFolha::employeeChanged);
    connect(pesquisa_, &QPushButton::clicked, this, &TfrmLancFolha::pesquisarFuncionario);
    connect(abrir, &QPushButton::clicked, this, &TfrmLancFolha::abrir);
    connect(calculos_, &QComboBox::activated, this, [this](int index) {
        const QString caption = calculos_->itemText(index);
        // The combo is reset before the command runs, so the same caption can be chosen again.
        calculos_->setCurrentIndex(-1);
        runCalculation(caption);
    });
    connect(inserir, &QPushButton::clicked, this, &TfrmLancFolha::inserirLancamento);
    connect(excluirLanc, &QPushButton::clicked, this, &TfrmLancFolha::excluirLancamento);
    // Wrapped because gravar returns a bool that the button has no use for.
    connect(gravarButton, &QPushButton::clicked, this, [this] { gravar(); });
    connect(desistirButton, &QPushButton::clicked, this, &TfrmLancFolha::desistir);
    connect(excluirButton, &QPushButton::clicked, this, &TfrmLancFolha::excluir);
    connect(fechar, &QPushButton::clicked, this, &TfrmLancFolha::closeWindow);

    closedControls_ = {funcionario_, pesquisa_, competencia_, ordem_, abrir};
    openControls_ = {periodoIni_, periodoFim_, calculos_,     grid_,         inserir,
                     excluirLanc, gravarButton, desistirButton, excluirButton, imprimirButton};
    setOpenState(false);
    resize(900, 560);
}

QPushButton* TfrmLancFolha::button(const QString& caption) const
{
    for (QPushButton* b : buttons_)
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Closing also clears the period, the remittance and the unsaved notice, and refreshes the grid
// and totals from the sheet.
void TfrmLancFolha::setOpenState(bool open)
{
    for (QWidget* w : closedControls_)
        w->setEnabled(!open);
    for (QWidget* w : openControls_)
        w->setEnabled(open);
    if (!open) {
        model_->refresh();
        aviso_->hide();
        periodoIni_->clear();
        periodoFim_->clear();
        remessa_->clear();
        updateTotals();
    }
}

void TfrmLancFolha::employeeChanged()
{
    bool ok = false;
    // Text that is not a number becomes code 0. An empty name afterwards is taken to mean no
    // employee, and the salary label is then blanked.
    const int code = funcionario_->text().trimmed().toInt(&ok);
    sheet_.SetEmployee(ok ? code : 0);
    nome_->setText(sheet_.employee().name);
    salario_->setText(sheet_.employee().name.isEmpty()
                          ? QString()
                          : QStringLiteral("R$ ") + core::BrFormat::number(sheet_.employee().salary.toDouble(), 2));
}

void TfrmLancFolha::pesquisarFuncionario()
{
    // Setting the text fires textChanged, which loads the chosen employee.
    if (const auto code = employees::TfrmPesqFuncionario::PickEmployee(dm_.connection(), dm_.CurrentCompany, this))
        funcionario_->setText(QString::number(*code));
}

// Returns true on success and leaves refreshing to the caller. On a caught error the grid and
// totals are refreshed anyway, because the work may have changed lines before failing. Other
// exception types pass through.
bool TfrmLancFolha::handle(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const payroll::RuleError& e) {
        showRuleError(e, sheet_.editingRow());
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
    } catch (const core::CalcError& e) {
        core::Dialogs::ShowError(e.message(), this);
    }
    model_->refresh();
    updateTotals();
    return false;
}

void TfrmLancFolha::abrir()
{
    try {
        sheet_.Open(competencia_->text(), ordem_->currentData().toString());
    } catch (const payroll::RuleError& e) {
        // Rule errors for the three header fields warn and move the focus there; any other field
        // gets an error dialog. Every failure leaves the window closed.
        if (e.field() == QLatin1String("COMPETENCIA")) {
            core::Dialogs::Warning(e.text(), this);
            competencia_->setFocus();
        } else if (e.field() == QLatin1String("FUNCIONARIO")) {
            core::Dialogs::Warning(e.text(), this);
            funcionario_->setFocus();
        } else if (e.field() == QLatin1String("ORDEM")) {
            core::Dialogs::Warning(e.text(), this);
            ordem_->setFocus();
        } else {
            core::Dialogs::Error(e.text(), this);
        }
        setOpenState(false);
        return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        setOpenState(false);
        return;
    } catch (const core::CalcError& e) {
        core::Dialogs::ShowError(e.message(), this);
        setOpenState(false);
        return;
    }
    setOpenState(true);
    periodoIni_->setText(core::BrFormat::date(sheet_.periodStart()));
    periodoFim_->setText(core::BrFormat::date(sheet_.periodEnd()));
    remessa_->setText(sheet_.remittance());
    model_->refresh();
    updateTotals();
    // The notice shows only for a sheet just started and not yet stored.
    aviso_->setVisible(sheet_.isNewSheet());
    grid_->setFocus();
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(0, 0));
}

void TfrmLancFolha::updateTotals()
{
    const EntryTotals t = sheet_.totals();
    totCred_->setText(moneyText(t.credits));
    totDeb_->setText(moneyText(t.debits));
    saldo_->setText(moneyText(t.balance()));
}

void TfrmLancFolha::showRuleError(const payroll::RuleError& error, int row)
{
    core::Dialogs::Error(error.text(), this);
    // columnOf may give a negative value for a field outside the grid; that is clamped to column
    // 0. Row -1 means no line is being edited, so the focus stays put.
    if (row >= 0)
        focusCell(row, std::max(0, EntryGridModel::columnOf(error.field())));
}

void TfrmLancFolha::noteRefusal(const payroll::RuleError& error, int row)
{
    const int column = std::max(0, EntryGridModel::columnOf(error.field()));
    // The focus move is deferred, so it checks again that the sheet is still open and the row
    // still exists before running.
    refusal_->note(error.text(), [this, row, column] {
        if (sheet_.isOpen() && row >= 0 && row < model_->rowCount())
            focusCell(row, column);
    });
}

void TfrmLancFolha::focusCell(int row, int column)
{
    grid_->setFocus();
    grid_->setCurrentIndex(model_->index(row, column));
}

void TfrmLancFolha::inserirLancamento()
{
    int row = -1;
    // AddLine posts the line being edited first; if that line is refused, handle reports it and no
    // new line or focus change follows.
    if (!handle([&] { row = sheet_.AddLine(); }))
        return;
    model_->refresh();
    focusCell(row, EntryGridModel::Tipo);
}

QString TfrmLancFolha::lineCaption(int row) const
{
    const EntryLine& line = sheet_.lines()[size_t(row)];
    // The type is zero-padded to two digits (type 5 gives "05"), then the description is added,
    // then the credit (or the debit when the credit is zero) and the trimmed text, each only when
    // present.
    QString caption = QStringLiteral("%1").arg(line.type, 2, 10, QLatin1Char('0'));
    if (!line.typeDescription.isEmpty())
        caption += QStringLiteral(" - ") + line.typeDescription;
    const core::Currency amount = line.credit.isZero() ? line.debit : line.credit;
    if (!amount.isZero())
        caption += QStringLiteral(", ") + moneyText(amount);
    if (!line.text.trimmed().isEmpty())
        caption += QStringLiteral(", ") + line.text.trimmed();
    return caption;
}

void TfrmLancFolha::excluirLancamento()
{
    // A pending editor value is committed, or refused, before the row is chosen, so it cannot land
    // after the deletion.
    if (!refusal_->commitCell())
        return;
    // Falls back to the row being edited when the grid has no current cell.
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : sheet_.editingRow();
    if (row < 0 || row >= model_->rowCount())
        return;
    if (!core::Dialogs::Confirm(QStringLiteral("Confirma exclusão do lançamento %1 ?").arg(lineCaption(row)), this))
        return;
    sheet_.DeleteLine(row);
    model_->refresh();
    updateTotals();
    // The cursor stays at the same row number, clamped to the new last row, in the same column.
    if (model_->rowCount() > 0)
        focusCell(std::min(row, model_->rowCount() - 1), grid_->currentIndex().column());
}

void TfrmLancFolha::runCalculation(const QString& caption)
{
    if (!sheet_.isOpen())
        return;
    if (!handle([&] { CalculationCommands::Run(sheet_, caption); }))
        return;
    model_->refresh();
    updateTotals();
}

bool TfrmLancFolha::gravar()
{
    if (!refusal_->commitCell())
        return false;
    // A date that does not exist (31/02) must not be stored as no date.
    const QDate start = core::BrFormat::parseDate(periodoIni_->text());
    const QDate end = core::BrFormat::parseDate(periodoFim_->text());
    if (!start.isValid() || !end.isValid() || start > end) {
        core::Dialogs::Warning(QStringLiteral("Período inválido."), this);
        (start.isValid() ? periodoFim_ : periodoIni_)->setFocus();
        return false;
    }
    sheet_.SetPeriod(start, end);
    if (!handle([&] { sheet_.Save(); }))
        return false;
    // Save closes the sheet, so the window returns to its closed state only after a successful
    // save.
    setOpenState(false);
    return true;
}

void TfrmLancFolha::desistir()
{
    // A queued refusal would otherwise try to move focus into a sheet that is gone.
    refusal_->drop();  // nothing left to correct
    sheet_.Cancel();
    setOpenState(false);
}

void TfrmLancFolha::excluir()
{
    if (!core::Dialogs::Confirm(QStringLiteral("Tem certeza que deseja excluir essa Folha de Pagamento?"), this))
        return;
    if (!handle([&] { sheet_.DeleteSheet(); }))
        return;
    setOpenState(false);
    // Clearing the code also runs employeeChanged, which sets employee 0 on the sheet.
    funcionario_->clear();
    nome_->clear();
    competencia_->clear();
}

void TfrmLancFolha::imprimir(bool dotMatrix)
{
    // Built before gravar, because a successful save closes the sheet; printing happens only if
    // saving worked and a print callback is set.
    const PayslipRequest request{sheet_.competence(), sheet_.employee().code, sheet_.order(), dotMatrix};
    if (!gravar())
        return;
    if (printPayslip_)
        printPayslip_(request);
}

void TfrmLancFolha::escapeInGrid()
{
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : sheet_.editingRow();
    // Only a blank line added on screen is dropped; on any other row Escape does nothing.
    if (!sheet_.DropBlankLine(row))
        return;
    model_->refresh();
    updateTotals();
    if (model_->rowCount() > 0)
        focusCell(std::min(row, model_->rowCount() - 1), EntryGridModel::Tipo);
}

void TfrmLancFolha::enterInGrid()
{
    // The open cell editor's text goes into the line before anything moves
    // or a new line starts; a refused value keeps the cursor on its cell.
    if (!refusal_->commitCell())
        return;
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid() || !sheet_.isOpen())
        return;
    const int row = current.row();
    switch (current.column()) {
    // From the date, Enter goes to the amount column on the type's side: Debito when the type is
    // "D", Credito otherwise. A row past the lines is looked up as type 0.
    case EntryGridModel::Data: {
        const int type = row < int(sheet_.lines().size()) ? sheet_.lines()[size_t(row)].type : 0;
        focusCell(row, sheet_.isDebitType(type) ? EntryGridModel::Debito : EntryGridModel::Credito);
        break;
    }
    case EntryGridModel::Credito:
        focusCell(row, EntryGridModel::Desc);
        break;
    // Enter on the description starts a new line with the last date and puts the cursor on its
    // type.
    case EntryGridModel::Desc: {
        int added = -1;
        if (!handle([&] { added = sheet_.AddLine(); }))
            return;
        model_->refresh();
        focusCell(added, EntryGridModel::Tipo);
        break;
    }
    default:
        // Other columns move one step right, clamped at the last column.
        focusCell(row, std::min(current.column() + 1, EntryGridModel::ColumnCount - 1));
        break;
    }
}

bool TfrmLancFolha::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter on the grid is always consumed, including when it comes from an open editor, so
        // the default editor handling never sees it.
        if (watched == grid_ && enter) {
            enterInGrid();
            return true;
        }
        // Escape is taken only when no cell is being edited, so the editor still uses its own
        // Escape to drop the edit.
        if (watched == grid_ && key->key() == Qt::Key_Escape && !grid_->isEditing()) {
            escapeInGrid();
            return true;
        }
        if (watched == funcionario_ && key->key() == Qt::Key_F1) {
            pesquisarFuncionario();
            return true;
        }
    }
    return core::TfrmBase::eventFilter(watched, event);
}

}  // namespace month
