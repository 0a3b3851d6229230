/*
 * Builds the "Resumo da Folha" screen and prints it in one of two ways. buildUi creates a
 * competence field, an order combo filled from the shared orders set, a report-kind combo, four
 * include/exclude filter groups with picker buttons, and option checkboxes. imprimir reads the
 * widgets into a TFiltrosResumoFunc, rereads the settings, and sends the kind "Resumo no Laser" to
 * printLaser and every other kind to printDotMatrix. Both paths ask data_ for rows and show
 * kNothingToPrint when there are none. A ResumoFilterError carries a field name, which picks the
 * widget that gets focus after the warning.
 */
#include "listings/TfrmResumoFolha.h"

#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPesquisa.h"
#include "employees/TfrmPesqFuncionario.h"
#include "listings/ResumoQuery.h"
#include "reports/TdmFastReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace listings {

namespace {

using K = ResumoMatricial::Kind;

// Shown by both print paths when the filters match no rows; in that case nothing is opened or
// printed.
const QString kNothingToPrint = QStringLiteral("Nenhum lançamento encontrado para os filtros informados.");

// Positions in the kind combo, in the same order as kindCaptions(); the two lists must stay
// aligned. Laser has no dot-matrix counterpart.
enum KindIndex { PorFuncionario, PorTipo, Sintetico, Geral, ContaCorrente, Laser };

// Turns a combo index into the dot-matrix report kind. Laser and any unknown index fall to
// PorFuncionario, but imprimir never passes Laser here.
K dotMatrixKind(int index)
{
    switch (index) {
    case PorTipo:
        return K::PorTipo;
    case Sintetico:
        return K::Sintetico;
    case Geral:
        return K::Geral;
    case ContaCorrente:
        return K::ContaCorrente;
    default:
        return K::PorFuncionario;
    }
}

// The widgets of one include/exclude group. Each one is parented to the group box, so Qt deletes
// them with it.
struct FilterBox {
    QGroupBox* box;
    QRadioButton* only;
    QRadioButton* except;
    QLineEdit* list;
    QPushButton* pick;
};

// Lays out the two radio buttons on the first row and the list, spanning two columns, plus the
// narrow "..." button on the second. "Only" starts checked, so an untouched group means "include
// these codes". The caller connects the button.
FilterBox filterBox(QWidget* parent, const QString& title, const QString& only, const QString& except)
{
    FilterBox f;
    f.box = new QGroupBox(title, parent);
    f.only = new QRadioButton(only, f.box);
    f.except = new QRadioButton(except, f.box);
    f.only->setChecked(true);
    f.list = new QLineEdit(f.box);
    f.pick = new QPushButton(QStringLiteral("..."), f.box);
    f.pick->setMaximumWidth(32);
    auto* grid = new QGridLayout(f.box);
    grid->addWidget(f.only, 0, 0);
    grid->addWidget(f.except, 0, 1);
    grid->addWidget(f.list, 1, 0, 1, 2);
    grid->addWidget(f.pick, 1, 2);
    return f;
}

// "Apenas Tipo: 1, 4": the include/exclude choice and the list as typed.
QString listCaption(const QRadioButton* only, const QRadioButton* except, const QLineEdit* list)
{
    // Strips any '&' mnemonic marker from the radio text so it does not show in the printed
    // caption.
    return (only->isChecked() ? only->text() : except->text()).remove(u'&') + QStringLiteral(": ") + list->text().trimmed();
}

}  // namespace

// The order of the captions is the KindIndex order, so the combo's current index can be compared
// straight to that enum.
QStringList TfrmResumoFolha::kindCaptions()
{
    return {QStringLiteral("Resumo por Funcionário"),          QStringLiteral("Resumo por Tipo"),
            QStringLiteral("Resumo por Funcionário Sintético"), QStringLiteral("Resumo Geral"),
            QStringLiteral("Resumo por Funcionário / Conta Corrente"), QStringLiteral("Resumo no Laser")};
}

// clock_ defaults to the system time; tests or callers can swap it through setClock.
TfrmResumoFolha::TfrmResumoFolha(core::TdmPrinc& dm, QWidget* parent)
    : core::TfrmBase(parent), dm_(dm), data_(dm, QString()), clock_([] { return QDateTime::currentDateTime(); })
{
    setObjectName(TdmResumoFolha::kScreenKey);
    setWindowTitle(QStringLiteral("Resumo da Folha"));
    // The settings must be read before buildUi, because the initial state of the "totalize
    // negatives" box comes from settings_.dontTotalizeNegatives.
    settings_ = data_.readSettings();
    buildUi();
}

TfrmResumoFolha::~TfrmResumoFolha() = default;

// buildUi already filled the competence from the old clock, so a new clock rewrites it as
// "MM/yyyy": a two-digit month, a slash and a four-digit year.
void TfrmResumoFolha::setClock(Clock clock)
{
    clock_ = std::move(clock);
    competencia_->setText(clock_().date().toString(QStringLiteral("MM/yyyy")));
}

// An empty programFolder_ means nobody has set one; the executable's directory is used then.
QString TfrmResumoFolha::programFolder() const
{
    return programFolder_.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder_;
}

void TfrmResumoFolha::buildUi()
{
    competencia_ = new QLineEdit(clock_().date().toString(QStringLiteral("MM/yyyy")), this);
    // The mask accepts only digits in the "MM/yyyy" shape, with '_' for unfilled places; a value
    // that is not a valid month is left for the data module to reject.
    competencia_->setInputMask(QStringLiteral("99/9999;_"));
    competencia_->setMaximumWidth(90);
    core::TfrmBase::markDateField(competencia_);

    ordem_ = new QComboBox(this);
    // The first entry is blank with empty data, so "no order" reaches the filters as an empty
    // string.
    ordem_->addItem(QString(), QString());
    core::RecordSet& orders = dm_.orders();
    // The shared orders set is opened on demand before it is read. Column 0 is the code kept as
    // item data, and column 1 is the description shown after " - ".
    if (!orders.isActive())
        dm_.openShared(core::SharedSet::Orders);
    for (int row = 0; row < orders.rowCount(); ++row) {
        const QString code = orders.valueAt(row, 0).toString();
        ordem_->addItem(code + QStringLiteral(" - ") + orders.valueAt(row, 1).toString(), code);
    }
    ordem_->setCurrentIndex(0);
    core::TfrmBase::markDateField(ordem_);

    tipoRelatorio_ = new QComboBox(this);
    tipoRelatorio_->addItems(kindCaptions());
    tipoRelatorio_->setCurrentIndex(0);
    core::TfrmBase::markDateField(tipoRelatorio_);
    // kindChanged is not called for the initial index 0. Index 0 is per-employee, so the default
    // enabled state already matches.
    connect(tipoRelatorio_, &QComboBox::currentIndexChanged, this, &TfrmResumoFolha::kindChanged);

    const FilterBox employees = filterBox(this, QStringLiteral("Funcionários"), QStringLiteral("Apenas Funcionários"),
                                          QStringLiteral("Exceto Funcionários"));
    apenasFuncionarios_ = employees.only;
    excetoFuncionarios_ = employees.except;
    funcionarios_ = employees.list;
    // The chosen employee code is appended to whatever list is already typed. A cancelled pick
    // leaves the text as it was.
    connect(employees.pick, &QPushButton::clicked, this, [this] {
        if (const std::optional<int> code =
                employees::TfrmPesqFuncionario::PickEmployee(dm_.connection(), dm_.CurrentCompany, this))
            funcionarios_->setText(core::TPesquisas::appendCode(funcionarios_->text().trimmed(), QString::number(*code)));
    });

    const FilterBox types = filterBox(this, QStringLiteral("Tipos"), QStringLiteral("Apenas Tipo"), QStringLiteral("Exceto Tipo"));
    apenasTipos_ = types.only;
    excetoTipos_ = types.except;
    tipos_ = types.list;
    // Opens a search over TIPOLANC by description. Only an accepted dialog with a chosen row
    // appends its CODIGO_TL to the types list.
    connect(types.pick, &QPushButton::clicked, this, [this] {
        core::SearchRequest request;
        request.title = QStringLiteral("Selecionar Tipos");
        request.table = QStringLiteral("TIPOLANC");
        request.columns = {QStringLiteral("CODIGO_TL"), QStringLiteral("DESC_TL")};
        request.searchColumn = QStringLiteral("DESC_TL");
        core::TfrmPesquisa dialog(dm_.connection(), request, 0, this);
        if (dialog.exec() == QDialog::Accepted && dialog.hasChoice())
            tipos_->setText(core::TPesquisas::appendCode(tipos_->text().trimmed(),
                                                         dialog.chosen(QStringLiteral("CODIGO_TL")).toString()));
    });

    const FilterBox departments = filterBox(this, QStringLiteral("Departamentos"), QStringLiteral("Apenas Departamentos"),
                                            QStringLiteral("Exceto Departamentos"));
    apenasDepartamentos_ = departments.only;
    excetoDepartamentos_ = departments.except;
    departamentos_ = departments.list;
    // PickTableCode receives the current list and its result replaces the field. Departments use
    // table code "02"; banks, below, use "09".
    connect(departments.pick, &QPushButton::clicked, this, [this] {
        departamentos_->setText(core::TPesquisas::PickTableCode(dm_.connection(), departamentos_->text().trimmed(),
                                                                QStringLiteral("Departamentos"), QStringLiteral("02"), this));
    });

    const FilterBox banks = filterBox(this, QStringLiteral("Banco Conta"), QStringLiteral("Apenas Banco Conta"),
                                      QStringLiteral("Exceto Banco Conta"));
    apenasBancos_ = banks.only;
    excetoBancos_ = banks.except;
    bancos_ = banks.list;
    connect(banks.pick, &QPushButton::clicked, this, [this] {
        bancos_->setText(core::TPesquisas::PickTableCode(dm_.connection(), bancos_->text().trimmed(),
                                                         QStringLiteral("Banco Conta"), QStringLiteral("09"), this));
    });

    ordenarPorCodigo_ = new QCheckBox(QStringLiteral("Ordenar pelo Codigo do Funcionário"), this);
    apenasAtivos_ = new QCheckBox(QStringLiteral("Imprimir Apenas Funcionários Ativos"), this);
    apenasCobranca_ = new QCheckBox(QStringLiteral("Listar Apenas Funcionários Pagos com Cobrança Escritural"), this);
    totalizarNegativos_ = new QCheckBox(QStringLiteral("Totalizar Saldos Negativos"), this);
    // The box starts as the inverse of the stored "don't totalize" flag.
    totalizarNegativos_->setChecked(!settings_.dontTotalizeNegatives);

    auto* imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("btnImprimir"));
    connect(imprimir, &QPushButton::clicked, this, &TfrmResumoFolha::imprimir);
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    connect(fechar, &QPushButton::clicked, this, &core::TfrmBase::closeWindow);

    auto* form = new QGridLayout;
    auto* competenciaLabel = new QLabel(QStringLiteral("&Competencia"), this);
    competenciaLabel->setBuddy(competencia_);
    form->addWidget(competenciaLabel, 0, 0);
    form->addWidget(competencia_, 0, 1);
    auto* ordemLabel = new QLabel(QStringLiteral("&Ordem"), this);
    ordemLabel->setBuddy(ordem_);
    form->addWidget(ordemLabel, 1, 0);
    form->addWidget(ordem_, 1, 1);
    auto* tipoLabel = new QLabel(QStringLiteral("&Tipo Relatório"), this);
    tipoLabel->setBuddy(tipoRelatorio_);
    form->addWidget(tipoLabel, 2, 0);
    form->addWidget(tipoRelatorio_, 2, 1);
    // The stretch goes to an empty third column, which keeps the fields narrow beside their
    // labels.
    form->setColumnStretch(2, 1);  // the fields stay beside their labels

    auto* boxes = new QGridLayout;
    boxes->addWidget(employees.box, 0, 0);
    boxes->addWidget(types.box, 0, 1);
    boxes->addWidget(departments.box, 1, 0);
    boxes->addWidget(banks.box, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(imprimir);
    buttons->addWidget(fechar);

    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(boxes);
    for (QCheckBox* box : {ordenarPorCodigo_, apenasAtivos_, apenasCobranca_, totalizarNegativos_})
        main->addWidget(box);
    main->addLayout(buttons);
}

// PorTipo and Geral are not per-employee. For them, sorting by code and totalizing negatives are
// disabled and unchecked. The other kinds enable both again and restore the totalize box from the
// settings. Sort-by-code stays unchecked until the user ticks it.
void TfrmResumoFolha::kindChanged()
{
    const int index = tipoRelatorio_->currentIndex();
    const bool perEmployee = index != PorTipo && index != Geral;
    ordenarPorCodigo_->setEnabled(perEmployee);
    totalizarNegativos_->setEnabled(perEmployee);
    if (perEmployee) {
        totalizarNegativos_->setChecked(!settings_.dontTotalizeNegatives);
    } else {
        ordenarPorCodigo_->setChecked(false);
        totalizarNegativos_->setChecked(false);
    }
}

// Copies the raw widget state without validating it; the data module checks it later and throws
// ResumoFilterError. An "except" choice reaches the filters as the matching only* flag being
// false.
TFiltrosResumoFunc TfrmResumoFolha::filters() const
{
    TFiltrosResumoFunc f;
    f.competence = competencia_->text();
    f.order = ordem_->currentData().toString();
    f.types = tipos_->text();
    f.onlyTypes = apenasTipos_->isChecked();
    f.sortByCode = ordenarPorCodigo_->isChecked();
    f.employees = funcionarios_->text();
    f.onlyEmployees = apenasFuncionarios_->isChecked();
    f.departments = departamentos_->text();
    f.onlyDepartments = apenasDepartamentos_->isChecked();
    f.activeOnly = apenasAtivos_->isChecked();
    f.paidByBankFileOnly = apenasCobranca_->isChecked();
    f.banks = bancos_->text();
    f.onlyBanks = apenasBancos_->isChecked();
    return f;
}

void TfrmResumoFolha::imprimir()
{
    const TFiltrosResumoFunc f = filters();
    try {
        // The settings are reread on every print, so changes saved elsewhere since the screen
        // opened take effect.
        settings_ = data_.readSettings();
        if (tipoRelatorio_->currentIndex() == Laser)
            printLaser(f);
        else
            printDotMatrix(dotMatrixKind(tipoRelatorio_->currentIndex()), f);
    } catch (const ResumoFilterError& e) {
        core::Dialogs::Warning(e.message(), this);
        // "COMPETENCIA" focuses the competence field and "TIPOS" the types list. Any other field
        // name falls to the employees list.
        QWidget* field = e.field() == QLatin1String("COMPETENCIA") ? static_cast<QWidget*>(competencia_)
            : e.field() == QLatin1String("TIPOS")                   ? tipos_
                                                                    : funcionarios_;
        field->setFocus();
    } catch (const std::exception& e) {
        core::Dialogs::ShowError(QString::fromUtf8(e.what()), this);
    }
}

// Fetches the rows first and opens the printer only when there is something to print.
// ResumoMatricial then writes them through printer_.
void TfrmResumoFolha::printDotMatrix(ResumoMatricial::Kind kind, const TFiltrosResumoFunc& f)
{
    data_.setProgramFolder(programFolder());
    const fb::ResultSet rows = data_.rows(f, kind);
    if (rows.rows.empty()) {
        core::Dialogs::Information(kNothingToPrint, this);
        return;
    }
    ResumoMatricial::Options o;
    o.companyName = dm_.CompanyName();
    o.competence = f.competence;
    o.order = f.order;
    o.now = clock_();
    o.totalizeNegatives = totalizarNegativos_->isChecked();
    o.twoHundredNote = settings_.twoHundredNote;
    o.basketType = settings_.basketType;
    // The basket type is copied into a local so the per-sheet callback captures a value and not
    // settings_.
    const int basket = settings_.basketType;
    ResumoMatricial::configure(printer_, kind);
    // With no output set, the text printer shows a preview. Otherwise it writes to output_.
    printer_.setPreview(!output_);
    printer_.setOutput(output_);
    printer_.open();
    try {
        // For each sheet, the report asks data_ whether that sheet has the configured basket type.
        ResumoMatricial(printer_, kind, o, [this, basket](int sheet) { return data_.hasBasket(sheet, basket); })
            .print(rows);
        printer_.close();
    } catch (...) {
        // On any failure the open print job is aborted, so no half document is closed normally.
        // The exception then goes back to imprimir.
        if (printer_.isOpen())
            printer_.abort();
        throw;
    }
}

void TfrmResumoFolha::printLaser(const TFiltrosResumoFunc& f)
{
    // The captions repeat the filters as the user sees them, for the report's header. For example,
    // a checked "Exceto Tipo" with "3, 7" typed gives "Exceto Tipo: 3, 7".
    TdmResumoFolha::Captions c;
    c.order = ordem_->currentText();
    c.types = listCaption(apenasTipos_, excetoTipos_, tipos_);
    c.employees = listCaption(apenasFuncionarios_, excetoFuncionarios_, funcionarios_);
    c.departments = listCaption(apenasDepartamentos_, excetoDepartamentos_, departamentos_);
    c.sortByCode = ordenarPorCodigo_->isChecked();
    c.totalizeNegatives = totalizarNegativos_->isChecked();
    c.activeOnly = apenasAtivos_->isChecked();
    c.paidByBankFileOnly = apenasCobranca_->isChecked();
    data_.setProgramFolder(programFolder());
    data_.buildLaser(f, settings_, c);
    // buildLaser fills data_.detail(); an empty detail set stops before a report object is
    // created.
    if (data_.detail().rowCount() == 0) {
        core::Dialogs::Information(kNothingToPrint, this);
        return;
    }
    // A report object is created for each print. reportUi_ is passed as set, and it may still be
    // null.
    reports::TdmFastReport report(dm_, reportUi_, this);
    data_.feedReport(report, totalizarNegativos_->isChecked());
    report.Print();
}

}  // namespace listings
