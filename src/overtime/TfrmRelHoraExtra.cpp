/*
 * Builds the "Listagem das Horas Extras" window. filters() turns its fields into a
 * TFiltrosRelHoraExtra, and imprimir() prints from it. The filters cover the employee code list
 * with an only/except choice, entry and payment date ranges, open/paid/value/notes flags, employee
 * status and one of four listing kinds. imprimir() reads the rows once. The "Sem Agrupamento" kind
 * goes to the FastReport wrapper as a flat record set, and every other kind is printed as text by
 * TdmRelHoraExtra::PrintListing, with previous balances when the filters call for them.
 */
#include "overtime/TfrmRelHoraExtra.h"

#include "core/BrFormat.h"
#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPesquisa.h"
#include "core/Widgets.h"
#include "employees/TfrmPesqFuncionario.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"
#include "platform/textprinter/TextOutput.h"
#include "reports/TdmFastReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace overtime {

namespace {

QLineEdit* dateEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setInputMask(QStringLiteral("00/00/0000;_"));
    return e;
}

// Returns the typed text only when it parses as a date, so an untouched "__/__/____" or a partial
// date gives an empty string for display in the report.
QString dateText(const QLineEdit* e)
{
    return core::BrFormat::parseDate(e->text()).isValid() ? e->text() : QString();
}

}  // namespace

TfrmRelHoraExtra::TfrmRelHoraExtra(core::TdmPrinc& dm, const QString& programFolder, QWidget* parent)
    : core::TfrmBase(parent), dm_(dm), data_(dm, programFolder)
{
    setWindowTitle(QStringLiteral("Listagem das Horas Extras"));
    setObjectName(QStringLiteral("frmRelHoraExtra"));
    auto* layout = new QVBoxLayout(this);

    auto* employees = new QGroupBox(QStringLiteral("Funcionários"), this);
    auto* empLayout = new QHBoxLayout(employees);
    filtro_ = new QComboBox(employees);
    filtro_->setObjectName(QStringLiteral("cbFuncionarios"));
    filtro_->addItems({QStringLiteral("Apenas Funcionários"), QStringLiteral("Exceto Funcionários")});
    // Index 1 of this combo means "except" in filters().
    core::TfrmBase::markDateField(filtro_);
    funcionarios_ = new QLineEdit(employees);
    funcionarios_->setObjectName(QStringLiteral("edtFuncionarios"));
    auto* pick = new QPushButton(QStringLiteral("..."), employees);
    pick->setObjectName(QStringLiteral("btnFuncionarios"));
    pick->setAutoDefault(false);
    empLayout->addWidget(filtro_);
    empLayout->addWidget(funcionarios_, 1);
    empLayout->addWidget(pick);
    layout->addWidget(employees);

    auto* dates = new QGridLayout;
    dataIni_ = dateEdit(this, QStringLiteral("edtDataInicial"));
    dataFim_ = dateEdit(this, QStringLiteral("edtDataFinal"));
    pagtoIni_ = dateEdit(this, QStringLiteral("edtPagtoInicial"));
    pagtoFim_ = dateEdit(this, QStringLiteral("edtPagtoFinal"));
    dates->addWidget(new QLabel(QStringLiteral("Data Inicial:"), this), 0, 0);
    dates->addWidget(dataIni_, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("Final:"), this), 0, 2);
    dates->addWidget(dataFim_, 0, 3);
    dates->addWidget(new QLabel(QStringLiteral("Dt Pagto Inicial:"), this), 1, 0);
    dates->addWidget(pagtoIni_, 1, 1);
    dates->addWidget(new QLabel(QStringLiteral("Final:"), this), 1, 2);
    dates->addWidget(pagtoFim_, 1, 3);
    layout->addLayout(dates);

    auto* show = new QGroupBox(QStringLiteral("Exibir "), this);
    auto* showLayout = new QGridLayout(show);
    emAberto_ = new QCheckBox(QStringLiteral("Em Aberto"), show);
    emAberto_->setObjectName(QStringLiteral("chkEmAberto"));
    pagos_ = new QCheckBox(QStringLiteral("Pagos"), show);
    pagos_->setObjectName(QStringLiteral("chkPagos"));
    valor_ = new QCheckBox(QStringLiteral("Valor"), show);
    valor_->setObjectName(QStringLiteral("chkValor"));
    comObs_ = new QCheckBox(QStringLiteral("Somente Lançamentos com Observação"), show);
    comObs_->setObjectName(QStringLiteral("chkObservacao"));
    showLayout->addWidget(emAberto_, 0, 0);
    showLayout->addWidget(pagos_, 0, 1);
    showLayout->addWidget(valor_, 0, 2);
    showLayout->addWidget(comObs_, 1, 0, 1, 3);
    layout->addWidget(show);

    auto* kinds = new QHBoxLayout;
    situacao_ = new QComboBox(this);
    situacao_->setObjectName(QStringLiteral("cbSituacao"));
    situacao_->addItems({QStringLiteral("Todos"), QStringLiteral("Ativos"), QStringLiteral("Inativos")});
    tipo_ = new QComboBox(this);
    tipo_->setObjectName(QStringLiteral("cbTipoRelatorio"));
    // The order of these items must match TFiltrosRelHoraExtra::Kind, because filters() casts the
    // index straight to it. Index 3, "Sem Agrupamento", is the one imprimir() sends to FastReport.
    tipo_->addItems({QStringLiteral("Por Funcionário"), QStringLiteral("Por Data"), QStringLiteral("Resumo por Funcionário"),
                     QStringLiteral("Sem Agrupamento")});
    for (QComboBox* c : {situacao_, tipo_})
        core::TfrmBase::markDateField(c);
    kinds->addWidget(new QLabel(QStringLiteral("Funcionários"), this));
    kinds->addWidget(situacao_);
    kinds->addWidget(new QLabel(QStringLiteral("Tipo de Relatório"), this));
    kinds->addWidget(tipo_);
    kinds->addStretch();
    layout->addLayout(kinds);
    layout->addStretch();

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    QPushButton* print = core::AddButton(bar, this, QStringLiteral("&Imprimir"), QStringLiteral("btnImprimir"));
    QPushButton* fechar = core::AddButton(bar, this, QStringLiteral("&Fechar"), QStringLiteral("btnFechar"));
    layout->addLayout(bar);

    connect(pick, &QPushButton::clicked, this, [this] {
        if (const auto code = employees::TfrmPesqFuncionario::PickEmployee(dm_.connection(), dm_.CurrentCompany, this))
            funcionarios_->setText(core::TPesquisas::appendCode(funcionarios_->text(), QString::number(*code)));
    });
    // The value column is not offered for "Por Data" (index 1). Choosing it clears and disables
    // the box, and any other kind enables it again without ticking it.
    connect(tipo_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index == 1)
            valor_->setChecked(false);
        valor_->setEnabled(index != 1);
    });
    connect(print, &QPushButton::clicked, this, &TfrmRelHoraExtra::imprimir);
    connect(fechar, &QPushButton::clicked, this, [this] { closeWindow(); });
    resize(560, 380);
}

TFiltrosRelHoraExtra TfrmRelHoraExtra::filters() const
{
    TFiltrosRelHoraExtra f;
    f.employees = funcionarios_->text();
    f.exceptEmployees = filtro_->currentIndex() == 1;
    // The parsed dates feed the query, and the *Text copies below keep the user's text for
    // headings.
    f.start = core::BrFormat::parseDate(dataIni_->text());
    f.end = core::BrFormat::parseDate(dataFim_->text());
    f.payStart = core::BrFormat::parseDate(pagtoIni_->text());
    f.payEnd = core::BrFormat::parseDate(pagtoFim_->text());
    f.startText = dateText(dataIni_);
    f.endText = dateText(dataFim_);
    f.payStartText = dateText(pagtoIni_);
    f.payEndText = dateText(pagtoFim_);
    f.open = emAberto_->isChecked();
    f.paid = pagos_->isChecked();
    f.showValue = valor_->isChecked();
    f.onlyWithNote = comObs_->isChecked();
    // std::max turns the -1 index of a combo with no current item into 0, so the cast never gets a
    // negative value.
    f.status = TFiltrosRelHoraExtra::Status(std::max(0, situacao_->currentIndex()));
    f.kind = TFiltrosRelHoraExtra::Kind(std::max(0, tipo_->currentIndex()));
    return f;
}

void TfrmRelHoraExtra::imprimir()
{
    const TFiltrosRelHoraExtra f = filters();
    try {
        ListingQuery query;
        // ReadListing also fills query, whose info is passed to PrintListing later.
        const fb::ResultSet rows = data_.ReadListing(f, query);
        if (f.kind == TFiltrosRelHoraExtra::Kind::Ungrouped) {
            // The record set is a local that outlives report, because report is destroyed first at
            // the end of this block.
            const core::RecordSet records = TdmRelHoraExtra::UngroupedRecords(rows);
            reports::TdmFastReport report(dm_, reportUi_, this);
            report.setDataSet(&records);
            report.setTitle(TdmRelHoraExtra::kListingTitle);
            report.setScreenKey(TdmRelHoraExtra::kListingKey);
            report.Print();
            return;
        }
        // Previous balances are keyed by int and read for the start date only when
        // UsesPreviousBalance says the filters need them. Otherwise an empty hash is passed.
        const QHash<int, qint64> previous =
            TdmRelHoraExtra::UsesPreviousBalance(f) ? data_.PreviousBalances(f.start) : QHash<int, qint64>();
        // Preview is the default. An output injected through output_ replaces it with direct
        // output.
        printer_.setPreview(true);
        printer_.setOutput(nullptr);
        if (output_) {
            printer_.setPreview(false);
            printer_.setOutput(output_);
        }
        data_.PrintListing(printer_, f, rows, previous, query.info, dm_.ServerNow());
        printer_.close();
    } catch (const payroll::RuleError& e) {
        if (printer_.isOpen())
            printer_.abort();
        core::Dialogs::Warning(e.text(), this);
        funcionarios_->setFocus();
    } catch (const std::exception& e) {
        if (printer_.isOpen())
            printer_.abort();
        const auto* fbError = dynamic_cast<const fb::Error*>(&e);
        core::Dialogs::ShowError(fbError ? fbError->message() : QString::fromUtf8(e.what()), this);
    }
}

}  // namespace overtime
