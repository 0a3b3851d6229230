/*
 * Runs the overtime payment window: filters pick an employee, overtime and payment periods and
 * whether open or settled records show, and pesquisar loads the matching PaymentRecord list into
 * rows_ and a parallel grid with a tick column. setListState swaps between filter mode and list
 * mode, so only one group of controls is usable at a time. Paying asks for a date through
 * askDate_, while cancelling uses the server's date; both pass every row with its tick to the data
 * module and return to filter mode on success or on a PaymentConflict.
 */
#include "overtime/TfrmPagtoHoraExtra.h"

#include "calculation/HourText.h"
#include "core/BrFormat.h"
#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "core/Widgets.h"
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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace overtime {

namespace {

// Background painted on every cell of a row whose record is already paid.
const QColor kSettled(128, 255, 128);

// Day/month/year mask shared by all date boxes here; BrFormat::parseDate reads their text.
QLineEdit* dateEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setInputMask(QStringLiteral("00/00/0000;_"));
    return e;
}

}  // namespace

// Modal prompt prefilled with today; returns nullopt when cancelled or closed, otherwise a date
// already checked to be valid.
std::optional<QDate> AskPaymentDate(const QDate& today, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Data do Pagamento"));
    dialog.setObjectName(QStringLiteral("frmDataPagto"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* box = new QGroupBox(QStringLiteral("Informa a Data do Pagamento"), &dialog);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->addWidget(new QLabel(QStringLiteral("Data Pagamento:"), box));
    QLineEdit* date = dateEdit(box, QStringLiteral("edtDataPagto"));
    date->setText(core::BrFormat::date(today));
    boxLayout->addWidget(date);
    layout->addWidget(box);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), &dialog);
    bar->addWidget(ok);
    bar->addWidget(cancel);
    layout->addLayout(bar);
    // OK keeps the dialog open while the text does not parse to a valid date, so an accepted
    // dialog always carries a valid date.
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
        if (!core::BrFormat::parseDate(date->text()).isValid()) {
            core::Dialogs::Warning(QStringLiteral("Data de pagamento inválida."), &dialog);
            date->setFocus();
            return;
        }
        dialog.accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Parses again after exec; the line edit is still alive because the dialog lives on this stack
    // frame.
    return core::BrFormat::parseDate(date->text());
}

TfrmPagtoHoraExtra::TfrmPagtoHoraExtra(core::TdmPrinc& dm, calculation::TFuncoes& funcoes, QWidget* parent)
    : core::TfrmBase(parent), dm_(dm), data_(dm, funcoes)
{
    setWindowTitle(QStringLiteral("Pagamento de Horas Extras"));
    setObjectName(QStringLiteral("frmPagtoHoraExtra"));
    // Kept in a member so gerarPagtos always obtains the date through it; the default prompt
    // starts on the server's date, not the local clock.
    askDate_ = [this] { return AskPaymentDate(dm_.ServerNow().date(), this); };
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    funcionario_ = new QLineEdit(this);
    funcionario_->setObjectName(QStringLiteral("edtFuncionario"));
    funcionario_->setValidator(new QIntValidator(0, 999999999, funcionario_));
    nome_ = new QComboBox(this);
    nome_->setObjectName(QStringLiteral("cbFuncionario"));
    // A blank first item with code 0 is what unknown codes and cleared boxes map to.
    nome_->addItem(QString(), 0);
    core::TfrmBase::markDateField(nome_);
    // Loads active employees ("A") of the current company, ordered by name, with the code as item
    // data; a database failure only shows the error and leaves just the blank item.
    try {
        for (const auto& r : dm.connection()
                                 .query(QStringLiteral("select CODIGO_FU, NOME_FU from funcionario where empresa_fu = "
                                                       ":empresa and status_fu = 'A' order by nome_fu"),
                                        {{QStringLiteral("empresa"), dm.CurrentCompany}})
                                 .rows)
            nome_->addItem(r[1].toString(), int(r[0].toInt()));
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
    }
    top->addWidget(new QLabel(QStringLiteral("Funcionário:"), this), 0, 0);
    top->addWidget(funcionario_, 0, 1);
    top->addWidget(nome_, 0, 2, 1, 3);

    auto* period = new QGroupBox(QStringLiteral("Periodo Hora Extra"), this);
    auto* periodLayout = new QHBoxLayout(period);
    periodoIni_ = dateEdit(period, QStringLiteral("edtPeriodoIni"));
    periodoFim_ = dateEdit(period, QStringLiteral("edtPeriodoFim"));
    periodLayout->addWidget(new QLabel(QStringLiteral("Inicial"), period));
    periodLayout->addWidget(periodoIni_);
    periodLayout->addWidget(new QLabel(QStringLiteral("Final"), period));
    periodLayout->addWidget(periodoFim_);
    auto* pay = new QGroupBox(QStringLiteral("Periodo Pagamento"), this);
    auto* payLayout = new QHBoxLayout(pay);
    pagtoIni_ = dateEdit(pay, QStringLiteral("edtPagtoIni"));
    pagtoFim_ = dateEdit(pay, QStringLiteral("edtPagtoFim"));
    payLayout->addWidget(new QLabel(QStringLiteral("Inicial"), pay));
    payLayout->addWidget(pagtoIni_);
    payLayout->addWidget(new QLabel(QStringLiteral("Final"), pay));
    payLayout->addWidget(pagtoFim_);
    auto* show = new QGroupBox(QStringLiteral("Exibir"), this);
    auto* showLayout = new QHBoxLayout(show);
    emAberto_ = new QCheckBox(QStringLiteral("Em Aberto"), show);
    emAberto_->setObjectName(QStringLiteral("chkEmAberto"));
    emAberto_->setChecked(true);
    quitadas_ = new QCheckBox(QStringLiteral("Quitadas"), show);
    quitadas_->setObjectName(QStringLiteral("chkQuitadas"));
    showLayout->addWidget(emAberto_);
    showLayout->addWidget(quitadas_);
    auto* search = new QPushButton(QStringLiteral("Pesquisar"), this);
    search->setObjectName(QStringLiteral("btnPesquisar"));
    search->setAutoDefault(false);
    // Every button, the search one included, goes into buttons_ so button() can find it by
    // caption.
    buttons_ << search;
    top->addWidget(period, 1, 0, 1, 2);
    top->addWidget(pay, 1, 2);
    top->addWidget(show, 1, 3);
    top->addWidget(search, 1, 4);
    layout->addLayout(top);

    model_ = new QStandardItemModel(0, 6, this);
    model_->setHorizontalHeaderLabels({QStringLiteral(" "), QStringLiteral("Data"), QStringLiteral("Crédito"),
                                       QStringLiteral("Débito"), QStringLiteral("%"), QStringLiteral("Dt. Pagto")});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdHoras"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_, 1);
    auto* obsBox = new QGroupBox(QStringLiteral("Observação"), this);
    auto* obsLayout = new QVBoxLayout(obsBox);
    obs_ = new QPlainTextEdit(obsBox);
    obs_->setObjectName(QStringLiteral("memObservacao"));
    obs_->setReadOnly(true);
    obs_->setMaximumHeight(60);
    obsLayout->addWidget(obs_);
    layout->addWidget(obsBox);

    auto* bar = new QHBoxLayout;
    // Each bottom button is created and also registered in buttons_.
    auto add = [&](const QString& caption, const QString& name) {
        QPushButton* b = core::AddButton(bar, this, caption, name);
        buttons_ << b;
        return b;
    };
    QPushButton* fechar = add(QStringLiteral("Fechar"), QStringLiteral("btnFechar"));
    QPushButton* all = add(QStringLiteral("Marcar todos"), QStringLiteral("btnMarcar"));
    QPushButton* none = add(QStringLiteral("Desmarcar todos"), QStringLiteral("btnDesmarcar"));
    QPushButton* back = add(QStringLiteral("Desistir"), QStringLiteral("btnDesistir"));
    bar->addStretch();
    QPushButton* payButton = add(QStringLiteral("Gerar Pagtos"), QStringLiteral("btnGerar"));
    QPushButton* cancelButton = add(QStringLiteral("Canc. Pagtos"), QStringLiteral("btnCancelar"));
    layout->addLayout(bar);

    // Typing a code selects its name; a code not in the combo, or blank text, selects the blank
    // item.
    connect(funcionario_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const int index = nome_->findData(text.toInt());
        nome_->setCurrentIndex(index < 0 ? 0 : index);
    });
    // activated fires only on a user choice, so setting the code here cannot loop back through the
    // combo's own index change; the blank item clears the code.
    connect(nome_, &QComboBox::activated, this, [this](int index) {
        const int code = nome_->itemData(index).toInt();
        funcionario_->setText(code > 0 ? QString::number(code) : QString());
    });
    connect(search, &QPushButton::clicked, this, &TfrmPagtoHoraExtra::pesquisar);
    connect(fechar, &QPushButton::clicked, this, [this] { closeWindow(); });
    connect(all, &QPushButton::clicked, this, [this] { setAllTicked(true); });
    connect(none, &QPushButton::clicked, this, [this] { setAllTicked(false); });
    connect(back, &QPushButton::clicked, this, &TfrmPagtoHoraExtra::desistir);
    connect(payButton, &QPushButton::clicked, this, &TfrmPagtoHoraExtra::gerarPagtos);
    connect(cancelButton, &QPushButton::clicked, this, &TfrmPagtoHoraExtra::cancelarPagtos);
    // Clicks in column 0 flip the tick; clicks elsewhere only move the current row.
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == 0)
            toggle(index.row());
    });
    // Shows the note of the current record; the bounds check keeps a stale index from reading past
    // rows_ after the list is cleared.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                obs_->setPlainText(current.isValid() && current.row() < rows_.size() ? rows_[current.row()].note
                                                                                     : QString());
            });

    // Both lists drive setListState; the search button belongs to the filter group, so it is
    // disabled while a list is shown.
    filterControls_ = {funcionario_, nome_, periodoIni_, periodoFim_, pagtoIni_, pagtoFim_, emAberto_, quitadas_, search};
    listControls_ = {grid_, all, none, back, payButton, cancelButton};
    // Starts in filter mode with the grid and its buttons disabled.
    setListState(false);
    resize(760, 520);
}

// Exact caption match; captions here carry no "&", so the visible text is matched as written, and
// an unknown caption gives nullptr.
QPushButton* TfrmPagtoHoraExtra::button(const QString& caption) const
{
    for (QPushButton* b : buttons_)
        if (b->text() == caption)
            return b;
    return nullptr;
}

// true enables only the list controls, false only the filters.
void TfrmPagtoHoraExtra::setListState(bool list)
{
    for (QWidget* w : filterControls_)
        w->setEnabled(!list);
    for (QWidget* w : listControls_)
        w->setEnabled(list);
}

// Raw filter values go to Search, which does the validation; blank dates become whatever parseDate
// returns for blank text.
void TfrmPagtoHoraExtra::pesquisar()
{
    TFiltrosPagtoHoraExtra f;
    f.employee = funcionario_->text().toInt();
    f.start = core::BrFormat::parseDate(periodoIni_->text());
    f.end = core::BrFormat::parseDate(periodoFim_->text());
    f.payStart = core::BrFormat::parseDate(pagtoIni_->text());
    f.payEnd = core::BrFormat::parseDate(pagtoFim_->text());
    f.open = emAberto_->isChecked();
    f.paid = quitadas_->isChecked();
    try {
        rows_ = data_.Search(f);
    } catch (const payroll::RuleError& e) {
        core::Dialogs::Error(e.text(), this);
        // "FUNCIONARIO" and "DATAINI" have their own boxes; any other field name focuses the final
        // overtime date.
        if (e.field() == QLatin1String("FUNCIONARIO"))
            funcionario_->setFocus();
        else if (e.field() == QLatin1String("DATAINI"))
            periodoIni_->setFocus();
        else
            periodoFim_->setFocus();
        return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    // The grid is rebuilt in the same order as rows_ and sorting is not enabled, so model row i
    // always stays paired with rows_[i]; rowsWithTicks and the note display depend on that.
    model_->removeRows(0, model_->rowCount());
    for (const PaymentRecord& r : rows_) {
        auto* tick = new QStandardItem;
        // Every row starts unticked, paid ones too.
        tick->setData(Qt::Unchecked, Qt::CheckStateRole);
        QList<QStandardItem*> items{tick,
                                    new QStandardItem(core::BrFormat::date(r.date)),
                                    new QStandardItem(calculation::SecondsToText(r.credit)),
                                    new QStandardItem(calculation::SecondsToText(r.debit)),
                                    new QStandardItem(QString::number(r.percentage)),
                                    new QStandardItem(r.isPaid() ? core::BrFormat::date(r.paid.date()) : QString())};
        // A paid record is painted on all six cells and shows its payment date in the last column;
        // an open one leaves that column blank.
        if (r.isPaid())
            for (QStandardItem* item : items)
                item->setBackground(kSettled);
        model_->appendRow(items);
    }
    // Switches to list mode even when nothing matched, so Desistir is needed to search again.
    setListState(true);
    // Selecting column 1 of the first row also fires currentRowChanged, which fills the note box.
    if (!rows_.isEmpty())
        grid_->setCurrentIndex(model_->index(0, 1));
}

void TfrmPagtoHoraExtra::toggle(int row)
{
    QStandardItem* item = model_->item(row, 0);
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TfrmPagtoHoraExtra::setAllTicked(bool ticked)
{
    for (int row = 0; row < model_->rowCount(); ++row)
        model_->item(row, 0)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Returns every row, ticked or not, with selected copied from the tick; picking which rows to act
// on is left to the data module.
QList<PaymentRecord> TfrmPagtoHoraExtra::rowsWithTicks() const
{
    QList<PaymentRecord> out = rows_;
    for (int row = 0; row < out.size(); ++row)
        out[row].selected = model_->item(row, 0)->checkState() == Qt::Checked;
    return out;
}

// Drops the loaded rows and returns to filter mode; the filter values stay as typed.
void TfrmPagtoHoraExtra::desistir()
{
    rows_.clear();
    model_->removeRows(0, model_->rowCount());
    obs_->clear();
    setListState(false);
}

// A cancelled date prompt returns before anything is sent.
void TfrmPagtoHoraExtra::gerarPagtos()
{
    const std::optional<QDate> date = askDate_();
    if (!date)
        return;
    try {
        data_.Pay(rowsWithTicks(), *date);
    } catch (const PaymentConflict& e) {
        // A PaymentConflict discards the list so the user must search again and see current data.
        core::Dialogs::Warning(e.text(), this);
        desistir();
        return;
    } catch (const fb::Error& e) {
        // A database error keeps the list and ticks as they are, so the action can be retried.
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    // After a successful payment the list is cleared and must be searched again to show the new
    // payment dates.
    desistir();
}

void TfrmPagtoHoraExtra::cancelarPagtos()
{
    // Asks before anything else; declining sends nothing.
    if (!core::Dialogs::Confirm(QStringLiteral("Tem certeza que deseja cancelar os pagamentos selecionados?"), this, true))
        return;
    try {
        // The cancellation is stamped with the server's current date, not one chosen by the user.
        data_.CancelPayments(rowsWithTicks(), dm_.ServerNow().date());
    } catch (const PaymentConflict& e) {
        core::Dialogs::Warning(e.text(), this);
        desistir();
        return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    desistir();
}

}  // namespace overtime
