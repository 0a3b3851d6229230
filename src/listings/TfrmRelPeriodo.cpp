/*
 * Builds the period report form and prints a summary of entries per employee and type. The
 * constructor fills the type list from TIPOLANC and the competence list from the shared orders
 * set, and links the type code field with its drop-down. imprimir reads every widget through
 * filters(), runs TdmRelPeriodo::Summarize, and then sends the rows either to a report template
 * ("Laser") or to the TextPrinter ("Matricial"). A RuleError moves focus to the field it names,
 * and any other exception is shown as an error message.
 */
#include "listings/TfrmRelPeriodo.h"

#include "core/BrFormat.h"
#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "core/Widgets.h"
#include "employees/TfrmPesqFuncionario.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"
#include "platform/textprinter/TextOutput.h"
#include "reports/TdmFastReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace listings {

namespace {

// The mask "00/00/0000;_" needs a digit at each position of a dd/mm/yyyy date and shows '_' where
// nothing has been typed.
QLineEdit* dateEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setInputMask(QStringLiteral("00/00/0000;_"));
    core::TfrmBase::markDateField(e);
    return e;
}

}  // namespace

TfrmRelPeriodo::TfrmRelPeriodo(core::TdmPrinc& dm, QWidget* parent) : core::TfrmBase(parent), dm_(dm)
{
    setWindowTitle(TdmRelPeriodo::kTitle);
    setObjectName(QStringLiteral("frmRelPeriodo"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;

    funcionario_ = new QLineEdit(this);
    funcionario_->setObjectName(QStringLiteral("edtFuncionario"));
    auto* pick = new QPushButton(QStringLiteral("..."), this);
    pick->setObjectName(QStringLiteral("btnFuncionario"));
    pick->setAutoDefault(false);
    nome_ = new QLabel(this);
    nome_->setObjectName(QStringLiteral("lblNome"));
    grid->addWidget(new QLabel(QStringLiteral("Funcionário"), this), 0, 0);
    grid->addWidget(funcionario_, 0, 1);
    grid->addWidget(pick, 0, 2);
    grid->addWidget(nome_, 0, 3);

    tipo_ = new QLineEdit(this);
    tipo_->setObjectName(QStringLiteral("edtTipo"));
    tipos_ = new QComboBox(this);
    tipos_->setObjectName(QStringLiteral("cbTipo"));
    // The blank first item carries code 0, meaning no type. The type field falls back to it, and
    // choosing it clears the type field.
    tipos_->addItem(QString(), 0);
    // Each row adds a TIPOLANC entry with DESC_TL as its text and CODIGO_TL as its data.
    for (const auto& row : dm_.connection().query(QStringLiteral("select CODIGO_TL, DESC_TL from TIPOLANC")).rows)
        tipos_->addItem(row[1].toString(), int(row[0].toInt()));
    grid->addWidget(new QLabel(QStringLiteral("Tipo de Lancto"), this), 1, 0);
    grid->addWidget(tipo_, 1, 1);
    grid->addWidget(tipos_, 1, 2, 1, 2);

    tipoRelatorio_ = new QComboBox(this);
    tipoRelatorio_->setObjectName(QStringLiteral("cbTipoRelatorio"));
    tipoRelatorio_->addItem(QStringLiteral("Resumo por Funcionário/Tipo"));
    grid->addWidget(new QLabel(QStringLiteral("Tipo Relatório"), this), 2, 0);
    grid->addWidget(tipoRelatorio_, 2, 1, 1, 3);

    periodoIni_ = dateEdit(this, QStringLiteral("edtPeriodoIni"));
    periodoFim_ = dateEdit(this, QStringLiteral("edtPeriodoFim"));
    grid->addWidget(new QLabel(QStringLiteral("Periodo Inicial"), this), 3, 0);
    grid->addWidget(periodoIni_, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Final"), this), 3, 2);
    grid->addWidget(periodoFim_, 3, 3);

    ordem_ = new QComboBox(this);
    ordem_->setObjectName(QStringLiteral("cbOrdem"));
    // The blank first item carries an empty string, so filters().order is empty when no competence
    // is chosen.
    ordem_->addItem(QString(), QString());
    core::RecordSet& orders = dm.orders();
    // The shared set is opened only when it is not already active, so an open set is reused.
    if (!orders.isActive())
        dm.openShared(core::SharedSet::Orders);
    for (int row = 0; row < orders.rowCount(); ++row) {
        const QString code = orders.valueAt(row, 0).toString();
        // Each item shows the code and the description, e.g. "A1 - Desc", and keeps the code alone
        // as its data.
        ordem_->addItem(QStringLiteral("%1 - %2").arg(code, orders.valueAt(row, 1).toString()), code);
    }
    grid->addWidget(new QLabel(QStringLiteral("Competência"), this), 4, 0);
    grid->addWidget(ordem_, 4, 1, 1, 3);
    layout->addLayout(grid);

    ativos_ = new QCheckBox(QStringLiteral("Listar Apenas Funcionários Ativos"), this);
    ativos_->setObjectName(QStringLiteral("chkAtivos"));
    totalizar_ = new QCheckBox(QStringLiteral("Totalizar Relatório"), this);
    totalizar_->setObjectName(QStringLiteral("chkTotalizar"));
    remessa_ = new QCheckBox(QStringLiteral("Listar Apenas Funcionários Pagos com Cobrança Escritural"), this);
    remessa_->setObjectName(QStringLiteral("chkRemessa"));
    layout->addWidget(ativos_);
    layout->addWidget(totalizar_);
    layout->addWidget(remessa_);

    auto* sortRow = new QHBoxLayout;
    classificar_ = new QComboBox(this);
    classificar_->setObjectName(QStringLiteral("cbClassificar"));
    classificar_->addItems({QStringLiteral("Padrão"), QStringLiteral("Qtde - Crescente"),
                            QStringLiteral("Qtde - Decrescente"), QStringLiteral("Total - Crescente"),
                            QStringLiteral("Total - Decrescente")});
    for (QComboBox* c : {tipos_, tipoRelatorio_, ordem_, classificar_})
        core::TfrmBase::markDateField(c);
    sortRow->addWidget(new QLabel(QStringLiteral("Classificar Tipo por"), this));
    sortRow->addWidget(classificar_);
    sortRow->addStretch();
    layout->addLayout(sortRow);

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    // The button opens a menu instead of printing directly. Each action picks one of the two print
    // paths.
    QPushButton* print = core::AddButton(bar, this, QStringLiteral("&Imprimir"), QStringLiteral("btnImprimir"));
    auto* menu = new QMenu(print);
    menu->addAction(QStringLiteral("&Matricial"), this, [this] { imprimir(true); });
    menu->addAction(QStringLiteral("&Laser"), this, [this] { imprimir(false); });
    print->setMenu(menu);
    QPushButton* fechar = core::AddButton(bar, this, QStringLiteral("&Fechar"), QStringLiteral("btnFechar"));
    layout->addLayout(bar);

    // textChanged also fires on setText, so a code filled in by the picker refreshes the name too.
    connect(funcionario_, &QLineEdit::textChanged, this, &TfrmRelPeriodo::refreshEmployeeName);
    connect(pick, &QPushButton::clicked, this, [this] {
        // The field changes only when the picker returns a code, so a cancelled search leaves it
        // as it was.
        if (const auto code = employees::TfrmPesqFuncionario::PickEmployee(dm_.connection(), dm_.CurrentCompany, this))
            funcionario_->setText(QString::number(*code));
    });
    // The type code and the drop-down follow each other.
    connect(tipo_, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const int code = text.trimmed().toInt(&ok);
        // Text that is not a number, or a code with no matching item, gives -1, which is clamped
        // to the blank item at index 0.
        const int index = ok ? tipos_->findData(code) : -1;
        // Signals from tipos_ are blocked while its index is set here, so this programmatic change
        // does not trigger them.
        const QSignalBlocker block(tipos_);
        tipos_->setCurrentIndex(std::max(0, index));
    });
    // activated fires only on user choice, so the programmatic change above never writes back into
    // tipo_.
    connect(tipos_, &QComboBox::activated, this, [this](int index) {
        const int code = tipos_->itemData(index).toInt();
        tipo_->setText(code > 0 ? QString::number(code) : QString());
    });
    connect(fechar, &QPushButton::clicked, this, &TfrmRelPeriodo::closeWindow);
}

// The name is looked up within the current company. A non-numeric, zero or negative code, or a
// code with no row, clears the label.
void TfrmRelPeriodo::refreshEmployeeName()
{
    bool ok = false;
    const int code = funcionario_->text().trimmed().toInt(&ok);
    QString name;
    if (ok && code > 0) {
        const fb::ResultSet rs = dm_.connection().query(
            QStringLiteral("select NOME_FU from FUNCIONARIO where EMPRESA_FU = :EMP and CODIGO_FU = :COD"),
            {{QStringLiteral("EMP"), dm_.CurrentCompany}, {QStringLiteral("COD"), code}});
        if (!rs.rows.empty())
            name = rs.rows[0][0].toString();
    }
    nome_->setText(name);
}

// The raw date texts are kept alongside the parsed dates because the template path passes them on
// as report variables.
TFiltrosRelPeriodo TfrmRelPeriodo::filters() const
{
    TFiltrosRelPeriodo f;
    f.start = core::BrFormat::parseDate(periodoIni_->text());
    f.end = core::BrFormat::parseDate(periodoFim_->text());
    f.startText = periodoIni_->text();
    f.endText = periodoFim_->text();
    f.employee = funcionario_->text();
    bool ok = false;
    const int type = tipo_->text().trimmed().toInt(&ok);
    // A non-numeric type gives 0, the same code the blank drop-down item stands for.
    f.entryType = ok ? type : 0;
    f.order = ordem_->currentData().toString();
    f.activeOnly = ativos_->isChecked();
    f.total = totalizar_->isChecked();
    f.remittanceOnly = remessa_->isChecked();
    // A currentIndex of -1 (no selection) is clamped to 0. The index maps to Sort in the order the
    // items were added.
    f.sort = TFiltrosRelPeriodo::Sort(std::max(0, classificar_->currentIndex()));
    return f;
}

void TfrmRelPeriodo::imprimir(bool dotMatrix)
{
    const TFiltrosRelPeriodo f = filters();
    try {
        double grandTotal = 0;
        // A fresh data module is created on each call, bound to the current company. Summarize
        // also writes the grand total into grandTotal.
        TdmRelPeriodo data(dm_.connection(), dm_.CurrentCompany);
        const std::vector<PeriodSummaryRow> rows = data.Summarize(f, grandTotal);
        if (!dotMatrix) {
            // records is a local that the report reads through a pointer, so it must stay alive
            // until Print returns.
            const core::RecordSet records = TdmRelPeriodo::Records(rows);
            reports::TdmFastReport report(dm_, reportUi_, this);
            report.setDataSet(&records);
            report.setTitle(TdmRelPeriodo::kTitle);
            // The key is the object name plus "_0", i.e. "frmRelPeriodo_0".
            report.setScreenKey(objectName() + QStringLiteral("_0"));
            report.addVariable(QStringLiteral("DATA_INICIAL"), f.startText);
            report.addVariable(QStringLiteral("DATA_FINAL"), f.endText);
            report.Print();
            return;
        }
        // With no output injected, the printer shows a preview. Otherwise it writes to output_.
        printer_.setPreview(!output_);
        printer_.setOutput(output_);
        printer_.setTitle(TdmRelPeriodo::kTitle);
        // The timestamp for the listing comes from clock_, which is replaceable through setClock.
        TdmRelPeriodo::PrintListing(printer_, f, rows, grandTotal, clock_());
        printer_.close();
    } catch (const payroll::RuleError& e) {
        // The exception can arise before the printer is opened (for example in Summarize), so
        // abort is called only when it is open.
        if (printer_.isOpen())
            printer_.abort();
        core::Dialogs::Error(e.text(), this);
        // Only PERIODO_INI and PERIODO_FIM are matched. Any other field name sends focus to the
        // type field.
        if (e.field() == u"PERIODO_INI")
            periodoIni_->setFocus();
        else if (e.field() == u"PERIODO_FIM")
            periodoFim_->setFocus();
        else
            tipo_->setFocus();
    } catch (const std::exception& e) {
        if (printer_.isOpen())
            printer_.abort();
        // Firebird errors show their own message, and any other exception shows what() decoded as
        // UTF-8.
        const auto* fbError = dynamic_cast<const fb::Error*>(&e);
        core::Dialogs::ShowError(fbError ? fbError->message() : QString::fromUtf8(e.what()), this);
    }
}

}  // namespace listings
