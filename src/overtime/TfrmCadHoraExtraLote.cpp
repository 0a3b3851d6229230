/*
 * Builds and runs the batch overtime window, where one date, percentage, credit or debit text and
 * note are applied to every employee listed in a two-column grid. Employees come in through the
 * picker dialog, which calls back into addEmployees, and duplicates are dropped there. Leaving a
 * start or end time box, or picking a type, recomputes the worked period into either the credit or
 * the debit box. gerar gathers the fields and the grid into one TFiltrosLoteHoraExtra, hands it to
 * the form's TdmHoraExtra, shows any refused names in a non-modal window and then clears the
 * inputs.
 */
#include "overtime/TfrmCadHoraExtraLote.h"

#include "core/BrFormat.h"
#include "core/Dialogs.h"
#include "core/Widgets.h"
#include "overtime/OvertimeMath.h"
#include "overtime/TfrmPesqFuncHoraExtra.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace overtime {

namespace {

// Builds a named line edit; the input mask is set only when one is given, so percentage and note
// boxes stay free text.
QLineEdit* lineEdit(QWidget* parent, const QString& name, const QString& mask = QString())
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (!mask.isEmpty())
        e->setInputMask(mask);
    return e;
}

}  // namespace

TfrmCadHoraExtraLote::TfrmCadHoraExtraLote(core::TdmPrinc& dm, QWidget* parent)
    : core::TfrmBase(parent), dm_(dm), data_(dm)
{
    setWindowTitle(QStringLiteral("Cadastro de Hora Extra por Lote"));
    setObjectName(QStringLiteral("frmCadHoraExtraLote"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    // The "00/00/0000" mask makes the text day/month/year with blanks shown as "_"; gerar parses
    // it through BrFormat::parseDate.
    data_he_ = lineEdit(this, QStringLiteral("edtData"), QStringLiteral("00/00/0000;_"));
    percentual_ = lineEdit(this, QStringLiteral("edtPercentual"));
    // Limits the percentage to 0..999; blank text still reaches gerar and becomes 0 through toInt.
    percentual_->setValidator(new QIntValidator(0, 999, percentual_));
    top->addWidget(new QLabel(QStringLiteral("Data:"), this));
    top->addWidget(data_he_);
    top->addWidget(new QLabel(QStringLiteral("Percentual:"), this));
    top->addWidget(percentual_);
    top->addStretch();
    layout->addLayout(top);

    auto* hours = new QGroupBox(QStringLiteral("Qtde de Horas Trabalhadas"), this);
    auto* hoursLayout = new QGridLayout(hours);
    // Three hour digits, so a credit or debit can be typed up to "999:59", unlike the two-digit
    // start and end times below.
    credito_ = lineEdit(hours, QStringLiteral("edtCredito"), QStringLiteral("000:00"));
    debito_ = lineEdit(hours, QStringLiteral("edtDebito"), QStringLiteral("000:00"));
    obs_ = lineEdit(hours, QStringLiteral("edtObservacao"));
    obs_->setMaxLength(100);
    hoursLayout->addWidget(new QLabel(QStringLiteral("Crédito:"), hours), 0, 0);
    hoursLayout->addWidget(credito_, 0, 1);
    hoursLayout->addWidget(new QLabel(QStringLiteral("Débito:"), hours), 0, 2);
    hoursLayout->addWidget(debito_, 0, 3);
    hoursLayout->addWidget(new QLabel(QStringLiteral("Observação:"), hours), 1, 0);
    hoursLayout->addWidget(obs_, 1, 1, 1, 3);
    layout->addWidget(hours);

    auto* calc = new QGroupBox(QStringLiteral("Calcular Qtde de Horas Trabalhadas"), this);
    auto* calcLayout = new QHBoxLayout(calc);
    horaIni_ = lineEdit(calc, QStringLiteral("edtHoraInicial"), QStringLiteral("00:00"));
    horaFim_ = lineEdit(calc, QStringLiteral("edtHoraFinal"), QStringLiteral("00:00"));
    tipo_ = new QComboBox(calc);
    tipo_->setObjectName(QStringLiteral("cbTipo"));
    // Index 0 is "Crédito" and index 1 is "Débito"; computePeriod relies on exactly index 1
    // meaning debit.
    tipo_->addItems({QStringLiteral("Crédito"), QStringLiteral("Débito")});
    core::TfrmBase::markDateField(tipo_);
    calcLayout->addWidget(new QLabel(QStringLiteral("Hora Inicial:"), calc));
    calcLayout->addWidget(horaIni_);
    calcLayout->addWidget(new QLabel(QStringLiteral("Hora Final:"), calc));
    calcLayout->addWidget(horaFim_);
    calcLayout->addWidget(new QLabel(QStringLiteral("Tipo:"), calc));
    calcLayout->addWidget(tipo_);
    layout->addWidget(calc);

    // Column 0 holds the employee code as an int in DisplayRole and column 1 the name; employees()
    // reads both back from here.
    model_ = new QStandardItemModel(0, 2, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome")});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdFuncionarios"));
    grid_->setModel(model_);
    // With sorting on, the grid order can differ from insertion order, and employees() returns
    // rows in the model's current order.
    grid_->setSortingEnabled(true);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_, 1);

    auto* listBar = new QHBoxLayout;
    QPushButton* add = core::AddButton(listBar, this, QStringLiteral("Adicionar Funcionários"), QStringLiteral("btnAdicionar"));
    QPushButton* removeOne =
        core::AddButton(listBar, this, QStringLiteral("Excluir Selecionado"), QStringLiteral("btnExcluirSelecionado"));
    QPushButton* removeAll = core::AddButton(listBar, this, QStringLiteral("Excluir Todos"), QStringLiteral("btnExcluirTodos"));
    listBar->addStretch();
    // When checked, reset keeps the employee list after a generation so the next record can reuse
    // it.
    manter_ = new QCheckBox(QStringLiteral("Manter funcionários para o proximo registro"), this);
    manter_->setObjectName(QStringLiteral("chkManter"));
    listBar->addWidget(manter_);
    layout->addLayout(listBar);

    auto* bar = new QHBoxLayout;
    QPushButton* gerarButton = core::AddButton(bar, this, QStringLiteral("&Gerar Horas Extras"), QStringLiteral("btnGerar"));
    QPushButton* desistirButton = core::AddButton(bar, this, QStringLiteral("&Desistir"), QStringLiteral("btnDesistir"));
    bar->addStretch();
    QPushButton* fechar = core::AddButton(bar, this, QStringLiteral("&Fechar"), QStringLiteral("btnFechar"));
    layout->addLayout(bar);

    // The picker is modal and shares this form's data module; each choice it reports goes through
    // addEmployees, so duplicates are filtered there.
    connect(add, &QPushButton::clicked, this, [this] {
        TfrmPesqFuncHoraExtra picker(data_, [this](const QList<EmployeeItem>& list) { addEmployees(list); }, this);
        picker.exec();
    });
    connect(removeOne, &QPushButton::clicked, this, &TfrmCadHoraExtraLote::excluirSelecionado);
    connect(removeAll, &QPushButton::clicked, this, &TfrmCadHoraExtraLote::excluirTodos);
    connect(gerarButton, &QPushButton::clicked, this, &TfrmCadHoraExtraLote::gerar);
    connect(desistirButton, &QPushButton::clicked, this, &TfrmCadHoraExtraLote::desistir);
    connect(fechar, &QPushButton::clicked, this, [this] { closeWindow(); });
    // editingFinished fires on Enter or focus loss, so leaving either time box both normalises
    // blanks and recomputes the period.
    connect(horaIni_, &QLineEdit::editingFinished, this, [this] { timeLeft(horaIni_); });
    connect(horaFim_, &QLineEdit::editingFinished, this, [this] { timeLeft(horaFim_); });
    // Choosing a type moves the computed period between the credit and debit boxes without
    // retyping the times.
    connect(tipo_, &QComboBox::activated, this, [this] { computePeriod(); });
    resize(640, 560);
}

// Appends each picked employee not already in the grid, comparing whole EmployeeItem values.
void TfrmCadHoraExtraLote::addEmployees(const QList<EmployeeItem>& list)
{
    // Snapshot taken before the loop; rereading employees() in the test below also catches an
    // employee repeated inside the incoming list, since the first copy is already appended by
    // then.
    const QList<EmployeeItem> present = employees();
    for (const EmployeeItem& e : list) {
        if (present.contains(e) || employees().contains(e))
            continue;
        auto* code = new QStandardItem;
        // Stored as an int in DisplayRole, not as text, so sorting the code column orders
        // numerically (2 before 10).
        code->setData(e.code, Qt::DisplayRole);
        model_->appendRow({code, new QStandardItem(e.name)});
    }
}

// Rebuilds the list from the model on every call; with no rows it returns an empty list.
QList<EmployeeItem> TfrmCadHoraExtraLote::employees() const
{
    QList<EmployeeItem> out;
    for (int row = 0; row < model_->rowCount(); ++row)
        out << EmployeeItem{model_->item(row, 0)->data(Qt::DisplayRole).toInt(), model_->item(row, 1)->text()};
    return out;
}

void TfrmCadHoraExtraLote::excluirSelecionado()
{
    // Acts on the current index rather than the selection; with no current row the call does
    // nothing and asks nothing.
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid())
        return;
    const QString name = model_->item(current.row(), 1)->text();
    if (!core::Dialogs::Confirm(
            QStringLiteral("Tem certeza que deseja excluir o funcionário \"%1\" ?").arg(name), this, true))
        return;
    // Only the grid row is removed; nothing is written to the database until gerar.
    model_->removeRow(current.row());
}

void TfrmCadHoraExtraLote::excluirTodos()
{
    // An empty grid returns before the confirmation, so the user is never asked to delete nothing.
    if (model_->rowCount() == 0)
        return;
    if (!core::Dialogs::Confirm(QStringLiteral("Tem certeza que deseja excluir todos os funcionários ?"), this, true))
        return;
    model_->removeRows(0, model_->rowCount());
}

void TfrmCadHoraExtraLote::timeLeft(QLineEdit* box)
{
    // A blank box is reset to "00:00" and the period is not recomputed, so an empty entry never
    // overwrites credit or debit.
    if (IsEmptyHourText(box->text())) {
        box->setText(QStringLiteral("00:00"));
        return;
    }
    computePeriod();
}

// Converts both times with TimeOfDayMinutes, which may reject a value by throwing a RuleError
// naming the offending field; that field gets focus after the warning.
void TfrmCadHoraExtraLote::computePeriod()
{
    std::optional<int> start, end;
    try {
        start = TimeOfDayMinutes(horaIni_->text(), QStringLiteral("HORA_INICIAL"));
        end = TimeOfDayMinutes(horaFim_->text(), QStringLiteral("HORA_FINAL"));
    } catch (const payroll::RuleError& e) {
        core::Dialogs::Warning(e.text(), this);
        focusField(e.field());
        return;
    }
    // Either time being nullopt leaves the credit and debit boxes untouched.
    if (!start || !end)
        return;
    // Any index other than 1 counts as credit, including -1 when nothing is selected. With
    // "Débito" (index 1), the period text goes into the debit box and credit is cleared, so only
    // one of the two is ever filled by this method.
    const bool credit = tipo_->currentIndex() != 1;
    (credit ? credito_ : debito_)->setText(WorkedPeriodText(*start, *end));
    (credit ? debito_ : credito_)->clear();
}

// Maps a field name carried by a RuleError to its widget; "FUNCIONARIOS" focuses the grid, and an
// unknown name leaves focus where it is.
void TfrmCadHoraExtraLote::focusField(const QString& field)
{
    if (field == QLatin1String("PERCENTUAL"))
        percentual_->setFocus();
    else if (field == QLatin1String("DATA"))
        data_he_->setFocus();
    else if (field == QLatin1String("CREDITO"))
        credito_->setFocus();
    else if (field == QLatin1String("DEBITO"))
        debito_->setFocus();
    else if (field == QLatin1String("FUNCIONARIOS"))
        grid_->setFocus();
    else if (field == QLatin1String("HORA_INICIAL"))
        horaIni_->setFocus();
    else if (field == QLatin1String("HORA_FINAL"))
        horaFim_->setFocus();
}

// Collects every input as raw text and the grid's employees and leaves all validation to
// GenerateBatch.
void TfrmCadHoraExtraLote::gerar()
{
    TFiltrosLoteHoraExtra batch;
    batch.date = core::BrFormat::parseDate(data_he_->text());
    batch.percentage = percentual_->text().toInt();
    batch.creditText = credito_->text();
    batch.debitText = debito_->text();
    batch.note = obs_->text();
    batch.employees = employees();
    try {
        // refused_ is replaced only when GenerateBatch returns; on either exception the old list
        // stays, the inputs are kept for correction, and reset is skipped.
        refused_ = data_.GenerateBatch(batch);
    } catch (const payroll::RuleError& e) {
        core::Dialogs::Error(e.text(), this);
        focusField(e.field());
        return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    // Opens a window listing the refused names only when there are any.
    if (!refused_.isEmpty()) {
        auto* message = new QDialog(this);
        message->setObjectName(QStringLiteral("frmMensagem"));
        message->setWindowTitle(QStringLiteral("Mensagem"));
        // The window deletes itself when closed, so no pointer to it is kept.
        message->setAttribute(Qt::WA_DeleteOnClose);
        auto* l = new QVBoxLayout(message);
        l->addWidget(new QLabel(QStringLiteral("Não foi possivel gravar as horas extras para os funcionários abaixo,\n"
                                               " porque já existe hora extra cadastrada para eles."),
                                message));
        l->addWidget(new QLabel(QStringLiteral("Funcionários"), message));
        auto* names = new QListWidget(message);
        names->setObjectName(QStringLiteral("lstFuncionarios"));
        names->addItems(refused_);
        l->addWidget(names);
        auto* close = new QPushButton(QStringLiteral("&Fechar"), message);
        close->setObjectName(QStringLiteral("btnFechar"));
        connect(close, &QPushButton::clicked, message, &QDialog::accept);
        l->addWidget(close, 0, Qt::AlignRight);
        // open() shows the window without blocking, so reset below runs while it is still on
        // screen.
        message->open();
    }
    // Reached after every successful run, refused names or not.
    reset();
}

void TfrmCadHoraExtraLote::reset()
{
    // The grid is emptied unless "Manter funcionários" is checked; the type combo is left as it
    // was in both cases.
    if (!manter_->isChecked())
        model_->removeRows(0, model_->rowCount());
    // Same fields as desistir; only reset touches the employee list.
    for (QLineEdit* e : {obs_, percentual_, data_he_, credito_, debito_, horaIni_, horaFim_})
        e->clear();
}

// Clears the typed values but keeps the employee grid regardless of the checkbox, and leaves
// refused_ from the last run.
void TfrmCadHoraExtraLote::desistir()
{
    for (QLineEdit* e : {obs_, percentual_, data_he_, credito_, debito_, horaIni_, horaFim_})
        e->clear();
}

}  // namespace overtime
