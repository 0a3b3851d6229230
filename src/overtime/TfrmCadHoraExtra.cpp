/*
 * A form for entering one overtime record (employee, date, percentage and credit or debit hours)
 * on top of data_, the data module holding the current record set. The register button bar drives
 * a browse, insert or edit state. Key fields (employee, picker, date, percentage) are enabled only
 * when inserting; body fields are enabled when inserting or editing. Leaving a field pushes its
 * value into data_ and refreshes the computed value box, while the loading_ flag mutes those
 * handlers whenever showRecord or clearFields fill the boxes from code. gravar writes every box
 * again before saving and sends rule errors back to the offending field.
 */
#include "overtime/TfrmCadHoraExtra.h"

#include "calculation/HourText.h"
#include "core/BrFormat.h"
#include "core/Dialogs.h"
#include "core/RegisterButtonBar.h"
#include "core/TdmPrinc.h"
#include "employees/TfrmPesqFuncionario.h"
#include "overtime/OvertimeMath.h"
#include "overtime/TfrmPesqHoras.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace overtime {

namespace {

// Creates a named line edit and applies the input mask only when one is given, so boxes without a
// mask accept free text.
QLineEdit* lineEdit(QWidget* parent, const QString& name, const QString& mask = QString())
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (!mask.isEmpty())
        e->setInputMask(mask);
    return e;
}

}  // namespace

TfrmCadHoraExtra::TfrmCadHoraExtra(core::TdmPrinc& dm, QWidget* parent)
    : core::TfrmBase(parent), dm_(dm), data_(dm)
{
    setWindowTitle(QStringLiteral("Cadastro de Hora Extra"));
    setObjectName(QStringLiteral("frmCadHoraExtra"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QGridLayout;
    funcionario_ = lineEdit(this, QStringLiteral("edtFuncionario"));
    // The upper bound of 999999999 keeps any typed code inside int range, so the later toInt calls
    // succeed on whatever the validator lets through.
    funcionario_->setValidator(new QIntValidator(0, 999999999, funcionario_));
    auto* pick = new QPushButton(QStringLiteral("..."), this);
    pick->setObjectName(QStringLiteral("btnPesqFuncionario"));
    pick->setAutoDefault(false);
    pickEmployee_ = pick;
    nome_ = lineEdit(this, QStringLiteral("edtNome"));
    nome_->setReadOnly(true);
    nome_->setFocusPolicy(Qt::NoFocus);
    data_he_ = lineEdit(this, QStringLiteral("edtData"), QStringLiteral("00/00/0000;_"));
    percentual_ = lineEdit(this, QStringLiteral("edtPercentual"));
    percentual_->setValidator(new QIntValidator(0, 999, percentual_));
    top->addWidget(new QLabel(QStringLiteral("Funcionário:"), this), 0, 0);
    top->addWidget(funcionario_, 0, 1);
    top->addWidget(pick, 0, 2);
    top->addWidget(nome_, 0, 3, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Data:"), this), 1, 0);
    top->addWidget(data_he_, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Percentual:"), this), 1, 2);
    top->addWidget(percentual_, 1, 3);
    layout->addLayout(top);

    auto* calc = new QGroupBox(QStringLiteral("Calcular Qtde de Horas Trabalhadas"), this);
    auto* calcLayout = new QGridLayout(calc);
    horaIni_ = lineEdit(calc, QStringLiteral("edtHoraInicial"), QStringLiteral("00:00"));
    horaFim_ = lineEdit(calc, QStringLiteral("edtHoraFinal"), QStringLiteral("00:00"));
    tipo_ = new QComboBox(calc);
    tipo_->setObjectName(QStringLiteral("cbTipo"));
    tipo_->addItems({QStringLiteral("Crédito"), QStringLiteral("Débito")});
    core::TfrmBase::markDateField(tipo_);
    calcLayout->addWidget(new QLabel(QStringLiteral("Hora Inicial:"), calc), 0, 0);
    calcLayout->addWidget(horaIni_, 0, 1);
    calcLayout->addWidget(new QLabel(QStringLiteral("Hora Final:"), calc), 0, 2);
    calcLayout->addWidget(horaFim_, 0, 3);
    calcLayout->addWidget(new QLabel(QStringLiteral("Tipo:"), calc), 0, 4);
    calcLayout->addWidget(tipo_, 0, 5);
    layout->addWidget(calc);

    auto* hours = new QGroupBox(QStringLiteral("Qtde de Horas Trabalhadas"), this);
    auto* hoursLayout = new QGridLayout(hours);
    // Three hour digits in the mask allow entries up to 999:59 in the credit and debit boxes.
    credito_ = lineEdit(hours, QStringLiteral("edtCredito"), QStringLiteral("000:00"));
    debito_ = lineEdit(hours, QStringLiteral("edtDebito"), QStringLiteral("000:00"));
    obs_ = lineEdit(hours, QStringLiteral("edtObservacao"));
    obs_->setMaxLength(100);
    valor_ = lineEdit(hours, QStringLiteral("edtValor"));
    valor_->setReadOnly(true);
    valor_->setFocusPolicy(Qt::NoFocus);
    valor_->setAlignment(Qt::AlignRight);
    hoursLayout->addWidget(new QLabel(QStringLiteral("Crédito:"), hours), 0, 0);
    hoursLayout->addWidget(credito_, 0, 1);
    hoursLayout->addWidget(new QLabel(QStringLiteral("Débito:"), hours), 0, 2);
    hoursLayout->addWidget(debito_, 0, 3);
    hoursLayout->addWidget(new QLabel(QStringLiteral("Observação:"), hours), 1, 0);
    hoursLayout->addWidget(obs_, 1, 1, 1, 3);
    hoursLayout->addWidget(new QLabel(QStringLiteral("Valor:"), hours), 2, 0);
    hoursLayout->addWidget(valor_, 2, 1);
    layout->addWidget(hours);
    layout->addStretch();

    buttons_ = new core::RegisterButtonBar(this);
    layout->addWidget(buttons_);

    // These two groups let setBrowse and setEditing switch whole sets of widgets together; the
    // picker button sits with the key fields so it is locked with them.
    topFields_ = {funcionario_, pick, data_he_, percentual_};
    bodyFields_ = {horaIni_, horaFim_, tipo_, credito_, debito_, obs_};

    connect(buttons_, &core::RegisterButtonBar::novoClicked, this, &TfrmCadHoraExtra::novo);
    connect(buttons_, &core::RegisterButtonBar::alterarClicked, this, &TfrmCadHoraExtra::alterar);
    connect(buttons_, &core::RegisterButtonBar::gravarClicked, this, [this] { gravar(); });
    connect(buttons_, &core::RegisterButtonBar::excluirClicked, this, &TfrmCadHoraExtra::excluir);
    connect(buttons_, &core::RegisterButtonBar::desistirClicked, this, &TfrmCadHoraExtra::desistir);
    connect(buttons_, &core::RegisterButtonBar::pesquisarClicked, this, &TfrmCadHoraExtra::pesquisar);
    connect(buttons_, &core::RegisterButtonBar::fecharClicked, this, [this] { closeWindow(); });
    connect(pick, &QPushButton::clicked, this, [this] {
        // Setting text from code does not emit editingFinished, so employeeLeft is called directly
        // to apply the picked code just as if the user had left the box.
        if (const auto code = employees::TfrmPesqFuncionario::PickEmployee(dm_.connection(), dm_.CurrentCompany, this)) {
            funcionario_->setText(QString::number(*code));
            employeeLeft();
        }
    });
    // textChanged fires on every keystroke and also on setText, so the name follows the code even
    // while a record is loading; a zero or non-numeric code clears the name, and lookup errors are
    // shown rather than thrown.
    connect(funcionario_, &QLineEdit::textChanged, this, [this](const QString& text) {
        bool ok = false;
        const int code = text.toInt(&ok);
        try {
            nome_->setText(ok && code > 0 ? data_.employee(code).name : QString());
        } catch (const fb::Error& e) {
            core::Dialogs::ShowError(e.message(), this);
        }
    });
    connect(funcionario_, &QLineEdit::editingFinished, this, &TfrmCadHoraExtra::employeeLeft);
    connect(data_he_, &QLineEdit::editingFinished, this, &TfrmCadHoraExtra::dateLeft);
    connect(percentual_, &QLineEdit::editingFinished, this, &TfrmCadHoraExtra::percentageLeft);
    connect(horaIni_, &QLineEdit::editingFinished, this, [this] { timeLeft(horaIni_); });
    connect(horaFim_, &QLineEdit::editingFinished, this, [this] { timeLeft(horaFim_); });
    connect(tipo_, &QComboBox::activated, this, [this] { computePeriod(); });
    connect(credito_, &QLineEdit::editingFinished, this, [this] { hoursLeft(credito_); });
    connect(debito_, &QLineEdit::editingFinished, this, [this] { hoursLeft(debito_); });
    // textEdited fires only for user typing, never for setText, so showRecord filling the box does
    // not write the note back into data_.
    connect(obs_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (inEdit())
            data_.setNote(text);
    });
    // The form opens in browse state with every input disabled until a button starts an insert or
    // edit.
    setBrowse();
    resize(640, 360);
}

// True in both Insert and Edit; only Browse counts as not editing.
bool TfrmCadHoraExtra::inEdit() const { return buttons_->state() != core::RegisterButtonBar::State::Browse; }

void TfrmCadHoraExtra::setBrowse()
{
    for (QWidget* w : topFields_ + bodyFields_)
        w->setEnabled(false);
    buttons_->setState(core::RegisterButtonBar::State::Browse);
}

// keyEditable is true for a new record and false for an existing one, so editing can change hours
// and note but never the employee, date or percentage key.
void TfrmCadHoraExtra::setEditing(bool keyEditable)
{
    for (QWidget* w : topFields_)
        w->setEnabled(keyEditable);
    for (QWidget* w : bodyFields_)
        w->setEnabled(true);
    buttons_->setState(keyEditable ? core::RegisterButtonBar::State::Insert : core::RegisterButtonBar::State::Edit);
}

void TfrmCadHoraExtra::clearFields()
{
    // Raised while clearing so the textChanged and editingFinished handlers triggered by clear()
    // do not write empty values into data_.
    loading_ = true;
    for (QLineEdit* e : {funcionario_, nome_, data_he_, percentual_, horaIni_, horaFim_, credito_, debito_, obs_, valor_})
        e->clear();
    tipo_->setCurrentIndex(0);
    loading_ = false;
}

void TfrmCadHoraExtra::showValue()
{
    const core::RecordSet& r = data_.records();
    // The value is shown when the record set is open and either has a row or data_ reports an edit
    // in progress, which covers a new row inserted into an empty set.
    const bool any = r.isActive() && (!r.isEmpty() || data_.editing());
    valor_->setText(any ? core::BrFormat::money(r.value(QStringLiteral("VALOR_HE"))) : QString());
}

void TfrmCadHoraExtra::showRecord()
{
    const core::RecordSet& r = data_.records();
    if (!r.isActive() || r.isEmpty()) {
        clearFields();
        return;
    }
    loading_ = true;
    funcionario_->setText(r.value(QStringLiteral("FUNCIONARIO_HE")).toString());
    const QDate date = r.value(QStringLiteral("DATA_HE")).toDate();
    data_he_->setText(date.isValid() ? core::BrFormat::date(date) : QString());
    percentual_->setText(r.value(QStringLiteral("PERCENTUAL_HE")).toString());
    // Credit and debit are stored as seconds and converted to the box text; start and end times
    // are not stored, so those boxes are cleared.
    credito_->setText(SecondsToEntryText(r.value(QStringLiteral("CREDITO_HE")).toInt()));
    debito_->setText(SecondsToEntryText(r.value(QStringLiteral("DEBITO_HE")).toInt()));
    obs_->setText(r.value(QStringLiteral("OBS_HE")).toString());
    horaIni_->clear();
    horaFim_->clear();
    loading_ = false;
    showValue();
}

// Maps the field name carried by a RuleError to its box; an unknown name leaves focus where it
// was.
void TfrmCadHoraExtra::focusField(const QString& field)
{
    if (field == QLatin1String("FUNCIONARIO_HE"))
        funcionario_->setFocus();
    else if (field == QLatin1String("PERCENTUAL_HE"))
        percentual_->setFocus();
    else if (field == QLatin1String("DATA_HE"))
        data_he_->setFocus();
    else if (field == QLatin1String("DEBITO_HE"))
        debito_->setFocus();
    else if (field == QLatin1String("CREDITO_HE"))
        credito_->setFocus();
    else if (field == QLatin1String("HORA_INICIAL"))
        horaIni_->setFocus();
    else if (field == QLatin1String("HORA_FINAL"))
        horaFim_->setFocus();
}

void TfrmCadHoraExtra::novo()
{
    try {
        // The row is created in data_ first; if that fails the boxes and button state are left
        // untouched.
        data_.NewOvertime();
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    clearFields();
    setEditing(true);
    showValue();
    funcionario_->setFocus();
}

void TfrmCadHoraExtra::alterar()
{
    // If data_ refuses the edit, the form stays in browse without any message.
    if (!data_.EditOvertime())
        return;
    setEditing(false);
    credito_->setFocus();
}

bool TfrmCadHoraExtra::gravar()
{
    // Nothing is pending in browse, so there is nothing to save and false is returned.
    if (buttons_->state() == core::RegisterButtonBar::State::Browse)
        return false;
    try {
        // The boxes as they stand now, also when a field was not left.
        if (buttons_->state() == core::RegisterButtonBar::State::Insert) {
            data_.setEmployee(funcionario_->text().toInt());
            data_.setDate(core::BrFormat::parseDate(data_he_->text()));
            // An empty percentage is stored as a null value, not as 0.
            if (percentual_->text().trimmed().isEmpty())
                data_.records().setValue(QStringLiteral("PERCENTUAL_HE"), fb::Value());
            else
                data_.setPercentage(percentual_->text().toInt());
        }
        // EntryTextToSeconds can throw a RuleError naming CREDITO_HE or DEBITO_HE, which the
        // handler below turns into focus on that box.
        data_.setCredit(EntryTextToSeconds(credito_->text(), QStringLiteral("CREDITO_HE")));
        data_.setDebit(EntryTextToSeconds(debito_->text(), QStringLiteral("DEBITO_HE")));
        data_.setNote(obs_->text());
        // The save comes last; if any step throws, the form stays in insert or edit with the boxes
        // intact so the user can correct and retry.
        data_.SaveOvertime();
    } catch (const payroll::RuleError& e) {
        core::Dialogs::Warning(e.text(), this);
        focusField(e.field());
        return false;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return false;
    }
    // The boxes are refilled from the saved row before the fields are locked again.
    showRecord();
    setBrowse();
    return true;
}

void TfrmCadHoraExtra::excluir()
{
    if (!core::Dialogs::Confirm(QStringLiteral("Tem certeza que deseja excluir essa Hora Extra?"), this, true))
        return;
    try {
        data_.DeleteOvertime();
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    clearFields();
    setBrowse();
}

void TfrmCadHoraExtra::desistir()
{
    data_.CancelOvertime();
    // showRecord sets the employee code, whose textChanged handler may fill the name; the name is
    // cleared after that.
    showRecord();
    nome_->clear();
    setBrowse();
}

void TfrmCadHoraExtra::pesquisar()
{
    // The search dialog works on the same data_ instance, so its choice refers to records that
    // data_ can open.
    TfrmPesqHoras search(data_, this);
    if (search.exec() != QDialog::Accepted || !search.hasChoice())
        return;
    const auto choice = search.choice();
    loadChoice(choice.employee, choice.percentage, choice.date);
}

// Opens the chosen record and goes straight into edit mode through alterar; when OpenOvertime
// returns false the form keeps its current state.
void TfrmCadHoraExtra::loadChoice(int employee, int percentage, const QDate& date)
{
    try {
        if (!data_.OpenOvertime(employee, percentage, date))
            return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    showRecord();
    setBrowse();
    alterar();
}

void TfrmCadHoraExtra::employeeLeft()
{
    // Only an insert may change the employee, and loading_ keeps programmatic fills from
    // re-entering here.
    if (loading_ || buttons_->state() != core::RegisterButtonBar::State::Insert)
        return;
    const int code = funcionario_->text().toInt();
    try {
        if (code > 0) {
            const TdmHoraExtra::Employee e = data_.employee(code);
            // An empty name means no employee was found, and that code still goes to data_. Only
            // an existing employee whose status is not "A" is refused: for example, code 12 with
            // status "I" clears the box, zeroes the employee in data_ and refocuses.
            if (!e.name.isEmpty() && e.status != QLatin1String("A")) {
                core::Dialogs::Warning(QStringLiteral("Esse funcionário não está ativo! Não é possível cadastrar horas "
                                                      "extra para ele."),
                                       this);
                funcionario_->clear();
                nome_->clear();
                data_.setEmployee(0);
                funcionario_->setFocus();
                return;
            }
        }
        data_.setEmployee(code);
        showValue();
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
    }
}

void TfrmCadHoraExtra::dateLeft()
{
    if (loading_ || buttons_->state() != core::RegisterButtonBar::State::Insert)
        return;
    // parseDate may give an invalid date for an incomplete mask; it is handed to data_ as it is.
    const QDate date = core::BrFormat::parseDate(data_he_->text());
    try {
        data_.setDate(date);
        // A null percentage reads as 0 here, so the lookup below uses percentage 0.
        const int percentage = int(data_.records().value(QStringLiteral("PERCENTUAL_HE")).toInt());
        // If a record already exists for this employee, percentage and date, it is displayed in
        // browse mode instead of continuing the insert.
        if (data_.OpenOvertime(funcionario_->text().toInt(), percentage, date)) {
            showRecord();
            setBrowse();
        }
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
    }
}

void TfrmCadHoraExtra::percentageLeft()
{
    if (loading_ || buttons_->state() != core::RegisterButtonBar::State::Insert)
        return;
    try {
        // Mirrors gravar: an empty box stores null rather than 0.
        if (percentual_->text().trimmed().isEmpty())
            data_.records().setValue(QStringLiteral("PERCENTUAL_HE"), fb::Value());
        else
            data_.setPercentage(percentual_->text().toInt());
        showValue();
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
    }
}

void TfrmCadHoraExtra::timeLeft(QLineEdit* box)
{
    if (loading_)
        return;
    // An empty time box is filled with "00:00" and no period is computed from it.
    if (IsEmptyHourText(box->text())) {
        box->setText(QStringLiteral("00:00"));
        return;
    }
    computePeriod();
}

void TfrmCadHoraExtra::computePeriod()
{
    if (loading_)
        return;
    // TimeOfDayMinutes yields no value for a box it cannot read yet and throws a RuleError for an
    // invalid time; either way no period is written.
    std::optional<int> start, end;
    try {
        start = TimeOfDayMinutes(horaIni_->text(), QStringLiteral("HORA_INICIAL"));
        end = TimeOfDayMinutes(horaFim_->text(), QStringLiteral("HORA_FINAL"));
    } catch (const payroll::RuleError& e) {
        core::Dialogs::Warning(e.text(), this);
        focusField(e.field());
        return;
    }
    if (!start || !end)
        return;
    const QString text = WorkedPeriodText(*start, *end);
    // Only index 1 ("Débito") counts as a debit; any other index, including none selected, counts
    // as credit.
    const bool credit = tipo_->currentIndex() != 1;
    (credit ? credito_ : debito_)->setText(text);
    (credit ? debito_ : credito_)->clear();
    // Outside an edit only the boxes change; data_ is not touched.
    if (!inEdit())
        return;
    try {
        // WorkedPeriodText gives hours and minutes, so ":00" appends the seconds, e.g. "02:30"
        // becomes "02:30:00" before conversion.
        const qint64 seconds = calculation::TextToSeconds(text + QStringLiteral(":00"));
        if (credit) {
            data_.setCredit(seconds);
            // The opposite side is zeroed in data_ to match the box cleared above.
            data_.setDebit(0);
        } else {
            data_.setDebit(seconds);
            data_.setCredit(0);
        }
        showValue();
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
    }
}

void TfrmCadHoraExtra::hoursLeft(QLineEdit* box)
{
    if (loading_ || !inEdit())
        return;
    // The box itself decides the side, so both editingFinished handlers share this method.
    const bool credit = box == credito_;
    try {
        qint64 seconds = 0;
        // An empty box is reset to "000:00" and stores 0 seconds.
        if (IsEmptyHourText(box->text()))
            box->setText(QStringLiteral("000:00"));
        else
            seconds = EntryTextToSeconds(box->text(), credit ? QStringLiteral("CREDITO_HE") : QStringLiteral("DEBITO_HE"));
        // If EntryTextToSeconds throws, this line is skipped, so data_ keeps its previous value
        // and focus returns to the box.
        credit ? data_.setCredit(seconds) : data_.setDebit(seconds);
        showValue();
    } catch (const payroll::RuleError& e) {
        core::Dialogs::Warning(e.text(), this);
        box->setFocus();
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
    }
}

void TfrmCadHoraExtra::closeEvent(QCloseEvent* event)
{
    // The register button bar has already asked about unsaved changes.
    data_.CancelOvertime();
    // The close is never refused here; any pending edit in data_ is cancelled before the window
    // goes.
    event->accept();
}

}  // namespace overtime
