/*
 * Builds the agenda entry dialog over the agenda record set of the employee module. The
 * constructor fills the type list from the table rows of kind 'FA' and loads the current entry
 * into the boxes. A date typed in Data is written into the entry as soon as it is accepted, and it
 * is copied into day, month and year. Gravar checks the description, then checks day, month and
 * year together, writes every box into the entry and posts it. Fechar, Esc or closing the window
 * cancel the entry.
 */
#include "employees/TfrmAgendamento.h"

#include "core/BrFormat.h"
#include "core/Dialogs.h"
#include "core/FieldBinder.h"
#include "core/RecordSet.h"
#include "core/TdmPrinc.h"
#include "core/Widgets.h"
#include "employees/AgendaChecks.h"
#include "employees/TdmFuncionario.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace employees {

namespace {

QLineEdit* numberBox(int digits, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    // Accepts at most the given count of digits; with 2 digits the box is 40 pixels wide, and with
    // 4 digits it is 60.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), box));
    box->setMaxLength(digits);
    box->setFixedWidth(20 + 10 * digits);
    return box;
}

fb::Value numberOf(const QLineEdit* box)
{
    const QString text = box->text().trimmed();
    // An empty box gives a null value, so a blank month differs from a typed 0: "" is stored as
    // null and "0" as 0.
    return text.isEmpty() ? fb::Value() : fb::Value(text.toLongLong());
}

}  // namespace

TfrmAgendamento::TfrmAgendamento(TdmFuncionario& data, QWidget* parent) : QDialog(parent), data_(data)
{
    setWindowTitle(QStringLiteral("Agendamento"));
    setObjectName(QStringLiteral("frmAgendamento"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;

    date_ = core::NewDateField(this, QStringLiteral("edtData"));
    day_ = numberBox(2, this);
    day_->setObjectName(QStringLiteral("edtDia"));
    month_ = numberBox(2, this);
    month_->setObjectName(QStringLiteral("edtMes"));
    year_ = numberBox(4, this);
    year_->setObjectName(QStringLiteral("edtAno"));
    time_ = new QLineEdit(this);
    time_->setObjectName(QStringLiteral("edtHora"));
    time_->setInputMask(QStringLiteral("99:99;_"));
    time_->setFixedWidth(60);
    description_ = new QLineEdit(this);
    description_->setObjectName(QStringLiteral("edtDescricao"));
    description_->setMaxLength(200);
    type_ = new QComboBox(this);
    type_->setObjectName(QStringLiteral("cbTipo"));
    const fb::ResultSet types = data_.dm().connection().query(
        QStringLiteral("select COD_TA, DESC_TA from TABELA where NUM_TA = 'FA' order by DESC_TA"));
    // Each item shows the description and carries the code as item data, which loadEntry and
    // gravar look up and read.
    for (const auto& row : types.rows)
        type_->addItem(row[1].toString(), row[0].toString());

    auto* dayMonthYear = new QHBoxLayout;
    dayMonthYear->addWidget(new QLabel(QStringLiteral("Dia"), this));
    dayMonthYear->addWidget(day_);
    dayMonthYear->addWidget(new QLabel(QStringLiteral("Mês"), this));
    dayMonthYear->addWidget(month_);
    dayMonthYear->addWidget(new QLabel(QStringLiteral("Ano"), this));
    dayMonthYear->addWidget(year_);
    dayMonthYear->addWidget(new QLabel(QStringLiteral("Hora"), this));
    dayMonthYear->addWidget(time_);
    dayMonthYear->addStretch();

    grid->addWidget(new QLabel(QStringLiteral("Data"), this), 0, 0);
    grid->addWidget(date_, 0, 1, Qt::AlignLeft);
    grid->addLayout(dayMonthYear, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Descrição"), this), 2, 0);
    grid->addWidget(description_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Tipo"), this), 3, 0);
    grid->addWidget(type_, 3, 1);
    layout->addLayout(grid);
    auto* note = new QLabel(QStringLiteral("Obs.: Informe (0 - Zero) no Mês e/ou Ano para Datas recorrentes"), this);
    note->setObjectName(QStringLiteral("lblObs"));
    layout->addWidget(note);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* save = new QPushButton(QStringLiteral("Gravar"), this);
    save->setObjectName(QStringLiteral("btnGravar"));
    // With auto-default off, pressing Enter in a box does not press these buttons.
    save->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("Fechar"), this);
    close->setObjectName(QStringLiteral("btnFechar"));
    close->setAutoDefault(false);
    buttons->addWidget(save);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    setFixedSize(480, 220);

    connect(save, &QPushButton::clicked, this, &TfrmAgendamento::gravar);
    connect(close, &QPushButton::clicked, this, &TfrmAgendamento::reject);
    // editingFinished fires on Enter or when focus leaves the box, so the checks run as the
    // operator moves between boxes.
    connect(date_, &QLineEdit::editingFinished, this, &TfrmAgendamento::takeTypedDate);
    for (QLineEdit* box : {day_, month_, year_})
        connect(box, &QLineEdit::editingFinished, this, [this, box] { checkTyped(box); });

    loadEntry();
    date_->setFocus();
}

void TfrmAgendamento::loadEntry()
{
    const core::RecordSet& entry = data_.agenda();
    auto text = [&](const char* field) { return entry.value(QString::fromLatin1(field)).toString(); };
    day_->setText(text("DIA_FA"));
    month_->setText(text("MES_FA"));
    year_->setText(text("ANO_FA"));
    time_->setText(text("HORA_FA"));
    description_->setText(text("DESC_AGENDAMENTO_FA"));
    const QString type = text("TIPO_AGENDAMENTO_FA");
    // An empty type clears the selection; a code that is not in the list also leaves no selection,
    // since findData gives -1.
    type_->setCurrentIndex(type.isEmpty() ? -1 : type_->findData(type));
}

void TfrmAgendamento::chooseDate(const QDate& date)
{
    // The entry is written at once, before Gravar, and Fechar cancels it along with the rest.
    data_.SetAgendaDate(date);
    day_->setText(QString::number(date.day()));
    month_->setText(QString::number(date.month()));
    year_->setText(QString::number(date.year()));
    time_->setFocus();
}

void TfrmAgendamento::takeTypedDate()
{
    const QString typed = date_->text();
    // A date box holding only its mask has no digits and is left alone, so leaving the date blank
    // is not an error.
    if (core::DigitsOf(typed).isEmpty())
        return;
    const QDate date = core::BrFormat::parseDate(typed);
    if (!date.isValid()) {
        core::Dialogs::Error(core::InvalidDateMessage(typed), this);
        date_->selectAll();
        date_->setFocus();
        return;
    }
    chooseDate(date);
}

void TfrmAgendamento::checkTyped(QLineEdit* box)
{
    const QString text = box->text().trimmed();
    if (text.isEmpty())
        return;
    const int number = text.toInt();
    // The check chosen matches the box: day, month, and otherwise year.
    const std::optional<QString> problem = box == day_     ? AgendaChecks::typedDay(number)
                                           : box == month_ ? AgendaChecks::typedMonth(number)
                                                           : AgendaChecks::typedYear(number);
    if (!problem)
        return;
    core::Dialogs::Error(*problem, this);
    box->selectAll();
    box->setFocus();
}

void TfrmAgendamento::focusField(const QString& field)
{
    // Any field other than MES_FA or ANO_FA, DIA_FA included, sends focus to the day box.
    QLineEdit* box = field == QLatin1String("MES_FA") ? month_ : field == QLatin1String("ANO_FA") ? year_ : day_;
    box->selectAll();
    box->setFocus();
}

bool TfrmAgendamento::gravar()
{
    // The description is checked before anything else is read, so a missing one is reported even
    // when the date parts are also wrong.
    if (description_->text().trimmed().isEmpty()) {
        core::Dialogs::Warning(QStringLiteral("Informe uma Descrição."), this);
        description_->setFocus();
        return false;
    }
    core::RecordSet& entry = data_.agenda();
    const fb::Value day = numberOf(day_);
    const fb::Value month = numberOf(month_);
    const fb::Value year = numberOf(year_);
    // Day, month and year are checked together as typed; the failure names the field whose box
    // gets focus.
    if (const auto failure = AgendaChecks::beforePost(day, month, year)) {
        core::Dialogs::Error(failure->text, this);
        focusField(failure->field);
        return false;
    }
    entry.setValue(QStringLiteral("DIA_FA"), day);
    entry.setValue(QStringLiteral("MES_FA"), month);
    entry.setValue(QStringLiteral("ANO_FA"), year);
    const QString time = time_->text();
    // An untouched mask still holds its ':' literal, so the time is stored as null when the box
    // has no digits.
    entry.setValue(QStringLiteral("HORA_FA"), core::DigitsOf(time).isEmpty() ? fb::Value() : fb::Value(time));
    entry.setValue(QStringLiteral("DESC_AGENDAMENTO_FA"), description_->text().trimmed());
    const QString type = type_->currentData().toString();
    // When no type is selected, the field is set to null rather than to an empty code.
    entry.setValue(QStringLiteral("TIPO_AGENDAMENTO_FA"), type.isEmpty() ? fb::Value() : fb::Value(type));
    entry.post();
    // QDialog::accept is called directly and only after the post, so the window stays open
    // whenever a check fails.
    QDialog::accept();
    return true;
}

void TfrmAgendamento::reject()
{
    // Cancelling the agenda set drops the unposted entry, including a date already written by
    // chooseDate.
    data_.agenda().cancel();
    QDialog::reject();
}

}  // namespace employees
