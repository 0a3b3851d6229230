/*
 * Provides the employee listing window and its print choices. `buildUi` lays out the list filters,
 * status checks, report kind, sorting, agenda fields, date ranges and print layout. `imprimir`
 * reads these into a `TFiltrosRelFuncionarios`, where an invalid date stops the run. It then takes
 * one path: the agenda report, a report whose employees carry their fixed entries as nested lists,
 * a hand-over to an external form program with a chosen layout, or a summary or complete
 * dot-matrix listing. The layout code box and layout combo mirror each other, and `kindChanged`
 * turns the agenda controls and the print menu on or off together.
 */
#include "listings/TfrmRelFuncionarios.h"

#include "core/BrFormat.h"
#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPesquisa.h"
#include "employees/TfrmPesqFuncionario.h"
#include "listings/ListagemCompleta.h"
#include "listings/ListagemResumida.h"
#include "listings/ResumoQuery.h"
#include "reports/TLayoutFormularios.h"
#include "reports/TdmFastReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace listings {

namespace {

const QString kNothing = QStringLiteral("Nenhum funcionário encontrado para os filtros informados.");
const QString kBadDate = QStringLiteral("Data inválida. Informe a data no formato dd/mm/aaaa.");

// Every "9" in the mask accepts a digit but does not require one, so an untouched field reads back
// as just its slashes; `readDate` treats that as blank.
QLineEdit* dateField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setInputMask(QStringLiteral("99/99/9999;_"));
    field->setMaximumWidth(100);
    return field;
}

struct ListFilter {
    QGroupBox* box;
    QRadioButton* only;
    QLineEdit* list;
    QPushButton* pick;
};

// Only the "only" radio is returned; it starts checked, and the "except" choice is read as that
// radio being unchecked.
ListFilter listFilter(QWidget* parent, const QString& title, const QString& only, const QString& except)
{
    ListFilter f;
    f.box = new QGroupBox(title, parent);
    f.only = new QRadioButton(only, f.box);
    auto* exceptButton = new QRadioButton(except, f.box);
    f.only->setChecked(true);
    f.list = new QLineEdit(f.box);
    f.pick = new QPushButton(QStringLiteral("..."), f.box);
    f.pick->setMaximumWidth(32);
    auto* grid = new QGridLayout(f.box);
    grid->addWidget(f.only, 0, 0);
    grid->addWidget(exceptButton, 0, 1);
    grid->addWidget(f.list, 1, 0, 1, 2);
    grid->addWidget(f.pick, 1, 2);
    return f;
}

}  // namespace

// The order matters: `loadLayouts` needs the layout widgets from `buildUi`, and `kindChanged` then
// disables the agenda controls, since "Listagem Resumida" starts checked.
TfrmRelFuncionarios::TfrmRelFuncionarios(core::TdmPrinc& dm, QWidget* parent)
    : core::TfrmBase(parent), dm_(dm), data_(dm), clock_([] { return QDateTime::currentDateTime(); })
{
    setObjectName(TdmRelFuncionarios::kScreenKey);
    setWindowTitle(QStringLiteral("Listagem dos Funcionários"));
    buildUi();
    loadLayouts();
    kindChanged();
}

TfrmRelFuncionarios::~TfrmRelFuncionarios() = default;

// With no folder set, the application's own folder is used.
QString TfrmRelFuncionarios::programFolder() const
{
    return programFolder_.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder_;
}

void TfrmRelFuncionarios::buildUi()
{
    const ListFilter employees = listFilter(this, QStringLiteral(" Funcionários "), QStringLiteral("Apenas Funcionários"),
                                            QStringLiteral("Exceto Funcionários"));
    apenasFuncionarios_ = employees.only;
    funcionarios_ = employees.list;
    // The picked code is appended to the list already typed, not put in its place.
    connect(employees.pick, &QPushButton::clicked, this, [this] {
        if (const std::optional<int> code =
                employees::TfrmPesqFuncionario::PickEmployee(dm_.connection(), dm_.CurrentCompany, this))
            funcionarios_->setText(core::TPesquisas::appendCode(funcionarios_->text().trimmed(), QString::number(*code)));
    });
    const ListFilter functions = listFilter(this, QStringLiteral(" Funções "), QStringLiteral("Apenas Funções"), QStringLiteral("Exceto Funções"));
    apenasFuncoes_ = functions.only;
    funcoes_ = functions.list;
    connect(functions.pick, &QPushButton::clicked, this, [this] {
        funcoes_->setText(core::TPesquisas::PickTableCode(dm_.connection(), funcoes_->text().trimmed(),
                                                          QStringLiteral("Funções"), QStringLiteral("03"), this));
    });
    const ListFilter departments =
        listFilter(this, QStringLiteral(" Departamentos "), QStringLiteral("Apenas Departamentos"),
                   QStringLiteral("Exceto Departamentos"));
    apenasDepartamentos_ = departments.only;
    departamentos_ = departments.list;
    connect(departments.pick, &QPushButton::clicked, this, [this] {
        departamentos_->setText(core::TPesquisas::PickTableCode(dm_.connection(), departamentos_->text().trimmed(),
                                                                QStringLiteral("Departamentos"), QStringLiteral("02"), this));
    });

    auto* statusBox = new QGroupBox(QStringLiteral(" Status "), this);
    auto* statusLayout = new QHBoxLayout(statusBox);
    // The captions' order matches the status letters in `readFilters`; only "Ativo" starts
    // checked.
    for (const char* caption : {"Ativo", "Afastado", "Demitido", "Transferido", "Bloqueado"}) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), statusBox);
        status_.push_back(box);
        statusLayout->addWidget(box);
    }
    status_[0]->setChecked(true);

    auto* kindBox = new QGroupBox(QStringLiteral(" Tipo de Relatório "), this);
    resumida_ = new QRadioButton(QStringLiteral("Listagem Resumida"), kindBox);
    completa_ = new QRadioButton(QStringLiteral("Listagem Completa"), kindBox);
    agendamento_ = new QRadioButton(QStringLiteral("Agendamento"), kindBox);
    resumida_->setChecked(true);
    auto* kindLayout = new QVBoxLayout(kindBox);
    for (QRadioButton* b : {resumida_, completa_, agendamento_}) {
        kindLayout->addWidget(b);
        // `toggled` fires on the button being left as well as the one being chosen; acting only on
        // `on` runs `kindChanged` once per change.
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                kindChanged();
        });
    }
    auto* sortBox = new QGroupBox(QStringLiteral(" Classificar Por "), this);
    auto* porCodigo = new QRadioButton(QStringLiteral("Codigo"), sortBox);
    porNome_ = new QRadioButton(QStringLiteral("Nome do Funcionário"), sortBox);
    porCodigo->setChecked(true);
    auto* sortLayout = new QVBoxLayout(sortBox);
    sortLayout->addWidget(porCodigo);
    sortLayout->addWidget(porNome_);

    auto* agendaBox = new QGroupBox(QStringLiteral(" Agendamento "), this);
    agendaInicial_ = dateField(agendaBox);
    agendaFinal_ = dateField(agendaBox);
    apenasTipoAgenda_ = new QRadioButton(QStringLiteral("Apenas Tipo Agendamento"), agendaBox);
    auto* excetoTipoAgenda = excetoTipoAgenda_ = new QRadioButton(QStringLiteral("Exceto Tipo Agendamento"), agendaBox);
    apenasTipoAgenda_->setChecked(true);
    tiposAgenda_ = new QLineEdit(agendaBox);
    pickAgendaType_ = new QPushButton(QStringLiteral("..."), agendaBox);
    pickAgendaType_->setMaximumWidth(32);
    connect(pickAgendaType_, &QPushButton::clicked, this, [this] {
        tiposAgenda_->setText(core::TPesquisas::PickTableCode(dm_.connection(), tiposAgenda_->text().trimmed(),
                                                              QStringLiteral("Tipo Agendamento"), QStringLiteral("FA"), this));
    });
    auto* agendaLayout = new QGridLayout(agendaBox);
    agendaLayout->addWidget(new QLabel(QStringLiteral("Data Inicial:"), agendaBox), 0, 0);
    agendaLayout->addWidget(agendaInicial_, 0, 1);
    agendaLayout->addWidget(new QLabel(QStringLiteral("Final:"), agendaBox), 0, 2);
    agendaLayout->addWidget(agendaFinal_, 0, 3);
    agendaLayout->addWidget(apenasTipoAgenda_, 1, 0, 1, 2);
    agendaLayout->addWidget(excetoTipoAgenda, 1, 2, 1, 2);
    auto* agendaTypes = new QHBoxLayout;
    agendaTypes->addWidget(tiposAgenda_, 1);
    agendaTypes->addWidget(pickAgendaType_);
    agendaLayout->addLayout(agendaTypes, 2, 0, 1, 5);
    agendaLayout->setColumnStretch(4, 1);

    layoutCodigo_ = new QLineEdit(QStringLiteral("0"), this);
    layoutCodigo_->setMaximumWidth(60);
    core::TfrmBase::markDateField(layoutCodigo_);
    layout_ = new QComboBox(this);
    core::TfrmBase::markDateField(layout_);
    // Typing a code selects its layout; leaving the box empty selects the
    // system's own listing.
    connect(layoutCodigo_, &QLineEdit::textEdited, this, [this](const QString& text) {
        layout_->setCurrentIndex(layout_->findData(text.trimmed().toInt()));
    });
    // An empty box turns back into "0", so the code read in `imprimir` is always a number.
    connect(layoutCodigo_, &QLineEdit::editingFinished, this, [this] {
        if (layoutCodigo_->text().trimmed().isEmpty())
            layoutCodigo_->setText(QStringLiteral("0"));
        layout_->setCurrentIndex(layout_->findData(layoutCodigo_->text().trimmed().toInt()));
    });
    // `activated` fires only when the user picks an item, and writes that item's code into the
    // box.
    connect(layout_, &QComboBox::activated, this,
            [this](int index) { layoutCodigo_->setText(QString::number(layout_->itemData(index).toInt())); });

    naoExibirSalario_ = new QCheckBox(QStringLiteral("Não exibir o Salario"), this);
    mesAniversario_ = new QComboBox(this);
    // The blank first item makes the index the month number: 0 means no month, 1 to 12 are January
    // to December, as `readFilters` stores it.
    mesAniversario_->addItem(QString());
    for (const char* m : {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO", "AGOSTO", "SETEMBRO",
                          "OUTUBRO", "NOVEMBRO", "DEZEMBRO"})
        mesAniversario_->addItem(QString::fromUtf8(m));
    core::TfrmBase::markDateField(mesAniversario_);
    admissaoIni_ = dateField(this);
    admissaoFim_ = dateField(this);
    demissaoIni_ = dateField(this);
    demissaoFim_ = dateField(this);
    fichamentoIni_ = dateField(this);
    fichamentoFim_ = dateField(this);
    resumoFuncoes_ = new QCheckBox(QStringLiteral("Imprimir Resumo das Funções"), this);
    contratoVencido_ = new QCheckBox(QStringLiteral("Exibir Apenas Funcionários com Contrato de Experiência Vencido"), this);

    imprimir_ = new QPushButton(QStringLiteral("&Imprimir"), this);
    auto* menu = new QMenu(imprimir_);
    connect(menu->addAction(QStringLiteral("&Matricial")), &QAction::triggered, this, [this] { imprimir(true); });
    connect(menu->addAction(QStringLiteral("&Laser")), &QAction::triggered, this, [this] { imprimir(false); });
    imprimir_->setMenu(menu);
    // A plain click prints only in agenda mode, where `kindChanged` has removed the menu; the
    // agenda always goes to the report.
    connect(imprimir_, &QPushButton::clicked, this, [this] {
        if (agendamento_->isChecked())
            imprimir(false);
    });
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    connect(fechar, &QPushButton::clicked, this, &core::TfrmBase::closeWindow);

    auto* grid = new QGridLayout;
    grid->addWidget(employees.box, 0, 0);
    grid->addWidget(functions.box, 0, 1);
    grid->addWidget(departments.box, 1, 0);
    grid->addWidget(statusBox, 1, 1);
    grid->addWidget(kindBox, 2, 0);
    grid->addWidget(sortBox, 2, 1);
    grid->addWidget(agendaBox, 3, 0, 1, 2);
    auto* dates = new QGridLayout;
    // Each pair becomes one row: the label, the start field, "Final:" and the end field.
    const QList<QPair<QString, QPair<QLineEdit*, QLineEdit*>>> ranges = {
        {QStringLiteral("Admissão Inicial:"), {admissaoIni_, admissaoFim_}},
        {QStringLiteral("Demissão Inicial:"), {demissaoIni_, demissaoFim_}},
        {QStringLiteral("Fichamento Inicial:"), {fichamentoIni_, fichamentoFim_}}};
    for (int i = 0; i < ranges.size(); ++i) {
        dates->addWidget(new QLabel(ranges[i].first, this), i, 0);
        dates->addWidget(ranges[i].second.first, i, 1);
        dates->addWidget(new QLabel(QStringLiteral("Final:"), this), i, 2);
        dates->addWidget(ranges[i].second.second, i, 3);
    }
    dates->setColumnStretch(4, 1);
    auto* layoutRow = new QHBoxLayout;
    layoutRow->addWidget(new QLabel(QStringLiteral("Layout de Impressão"), this));
    layoutRow->addWidget(layoutCodigo_);
    layoutRow->addWidget(layout_, 1);
    auto* summaryBox = new QGroupBox(QStringLiteral(" Relatório Resumido "), this);
    (new QHBoxLayout(summaryBox))->addWidget(naoExibirSalario_);
    auto* birthdayBox = new QGroupBox(QStringLiteral(" Aniversariantes do Mês "), this);
    auto* birthdayLayout = new QHBoxLayout(birthdayBox);
    birthdayLayout->addWidget(new QLabel(QStringLiteral("Mês Aniversário:"), birthdayBox));
    birthdayLayout->addWidget(mesAniversario_);
    auto* groupedBox = new QGroupBox(QStringLiteral(" Resumo Agrupado "), this);
    (new QHBoxLayout(groupedBox))->addWidget(resumoFuncoes_);
    auto* monthRow = new QHBoxLayout;
    monthRow->addWidget(summaryBox);
    monthRow->addWidget(birthdayBox);
    monthRow->addWidget(groupedBox);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(imprimir_);
    buttons->addWidget(fechar);

    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(layoutRow);
    main->addLayout(monthRow);
    main->addLayout(dates);
    main->addWidget(contratoVencido_);
    main->addLayout(buttons);
}

// Index 0, with code 0, is the system's own listing. Then come the company's layouts that are
// either not bound to a form or bound to this screen's key in uppercase, sorted by description.
// The code box is reset to match.
void TfrmRelFuncionarios::loadLayouts()
{
    layout_->clear();
    layout_->addItem(QStringLiteral("Relatório do Sistema"), 0);
    const fb::ResultSet rs = dm_.connection().query(
        QStringLiteral("select CODIGO_LF, DESCRICAO_LF from layout_formularios where empresa_lf = :EMPRESA "
                       "and ((formulario_lf is null) or (UPPER(formulario_lf) = :FORMULARIO)) order by descricao_lf"),
        {{QStringLiteral("EMPRESA"), dm_.CurrentCompany}, {QStringLiteral("FORMULARIO"), TdmRelFuncionarios::kScreenKey.toUpper()}});
    for (const auto& row : rs.rows)
        layout_->addItem(row[1].toString(), int(row[0].toInt()));
    layout_->setCurrentIndex(0);
    layoutCodigo_->setText(QStringLiteral("0"));
}

// Agenda dates and types are cleared on every kind change. Leaving agenda mode rebuilds the print
// menu only if it was removed, so the one from `buildUi` is kept at start-up.
void TfrmRelFuncionarios::kindChanged()
{
    const bool agenda = agendamento_->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(agendaInicial_), static_cast<QWidget*>(agendaFinal_),
                       static_cast<QWidget*>(apenasTipoAgenda_), static_cast<QWidget*>(excetoTipoAgenda_),
                       static_cast<QWidget*>(tiposAgenda_),
                       static_cast<QWidget*>(pickAgendaType_)})
        w->setEnabled(agenda);
    agendaInicial_->clear();
    agendaFinal_->clear();
    tiposAgenda_->clear();
    if (agenda)
        imprimir_->setMenu(nullptr);
    else if (!imprimir_->menu()) {
        auto* menu = new QMenu(imprimir_);
        connect(menu->addAction(QStringLiteral("&Matricial")), &QAction::triggered, this, [this] { imprimir(true); });
        connect(menu->addAction(QStringLiteral("&Laser")), &QAction::triggered, this, [this] { imprimir(false); });
        imprimir_->setMenu(menu);
    }
}

// Returns true with an invalid `out` for a blank field, meaning no filter. It returns true for a
// valid date. An unreadable date such as "99/99/9999" warns, focuses the field and returns false.
bool TfrmRelFuncionarios::readDate(QLineEdit* field, QDate& out)
{
    QString text = field->text();
    out = QDate();
    if (text.remove(u'/').trimmed().isEmpty())
        return true;
    out = core::BrFormat::parseDate(field->text());
    if (out.isValid())
        return true;
    core::Dialogs::Warning(kBadDate, this);
    field->setFocus();
    return false;
}

bool TfrmRelFuncionarios::readFilters(TFiltrosRelFuncionarios& f)
{
    f.employees = funcionarios_->text();
    f.onlyEmployees = apenasFuncionarios_->isChecked();
    f.functions = funcoes_->text();
    f.onlyFunctions = apenasFuncoes_->isChecked();
    f.departments = departamentos_->text();
    f.onlyDepartments = apenasDepartamentos_->isChecked();
    // Letter i goes with status box i, in caption order.
    const char* codes[] = {"A", "F", "D", "T", "B"};
    for (size_t i = 0; i < status_.size(); ++i)
        if (status_[i]->isChecked())
            f.statuses << QLatin1String(codes[i]);
    f.sortByName = porNome_->isChecked();
    f.birthMonth = mesAniversario_->currentIndex();
    f.expiredContractsOnly = contratoVencido_->isChecked();
    // The `&&` chain stops at the first bad date, so at most one warning is shown and the fields
    // after it are not read.
    return readDate(admissaoIni_, f.admissionFrom) && readDate(admissaoFim_, f.admissionTo)
        && readDate(demissaoIni_, f.dismissalFrom) && readDate(demissaoFim_, f.dismissalTo)
        && readDate(fichamentoIni_, f.registrationFrom) && readDate(fichamentoFim_, f.registrationTo);
}

void TfrmRelFuncionarios::imprimir(bool dotMatrix)
{
    TFiltrosRelFuncionarios f;
    if (!readFilters(f))
        return;
    // The folder is passed on each print, so a later `setProgramFolder` takes effect on the next
    // run.
    data_.setProgramFolder(programFolder());
    try {
        if (agendamento_->isChecked()) {
            printAgenda(f);
            return;
        }
        const fb::ResultSet rows = data_.employees(f, clock_().date());
        if (rows.rows.empty()) {
            core::Dialogs::Information(kNothing, this);
            return;
        }
        const int layoutCode = layoutCodigo_->text().trimmed().toInt();
        printer_.setPreview(!output_);
        printer_.setOutput(output_);
        // `entries_` is rebuilt with one record set per employee row, in row order, so the
        // nested-list callback maps a report row index straight to its entries; an index out of
        // range gives null. Both are members so they outlive `report`, and the same callback is
        // registered under two names.
        if (!dotMatrix) {
            employees_.load(rows);
            entries_.clear();
            const int code = rows.columnIndex(QStringLiteral("CODIGO_FU"));
            for (const auto& row : rows.rows)
                entries_.emplace_back(data_.fixedEntries(int(row[size_t(code)].toInt())));
            reports::TdmFastReport report(dm_, reportUi_, this);
            report.setDataSet(&employees_);
            report.setTitle(QStringLiteral("LISTAGEM DOS FUNCIONÁRIOS"));
            report.setScreenKey(TdmRelFuncionarios::kScreenKey);
            auto nested = [this](int row) -> const core::RecordSet* {
                return row >= 0 && size_t(row) < entries_.size() ? &entries_[size_t(row)] : nullptr;
            };
            report.addNestedList(QStringLiteral("DADOS_LANCTO_FOLHA"), nested);
            report.addNestedList(QStringLiteral("frxFuncLancFolha"), nested);
            report.Print();
        } else if (layoutCode != 0) {
            handOver(rows, layoutCode);
        } else if (resumida_->isChecked()) {
            // Any exception aborts a print job still open and is rethrown to the handlers below,
            // so no half-written job stays open.
            ListagemResumida::configure(printer_);
            printer_.open();
            try {
                ListagemResumida(printer_, clock_(), naoExibirSalario_->isChecked(), resumoFuncoes_->isChecked(),
                                 data_.info())
                    .print(rows);
                printer_.close();
            } catch (...) {
                if (printer_.isOpen())
                    printer_.abort();
                throw;
            }
        } else {
            // The complete listing is configured with the same printer settings as the summary.
            ListagemResumida::configure(printer_);
            printer_.open();
            try {
                ListagemCompleta(printer_, clock_(), resumoFuncoes_->isChecked(), data_.info()).print(rows);
                printer_.close();
            } catch (...) {
                if (printer_.isOpen())
                    printer_.abort();
                throw;
            }
        }
    } catch (const ResumoFilterError& e) {
        core::Dialogs::Warning(e.message(), this);
        funcionarios_->setFocus();
    } catch (const std::exception& e) {
        core::Dialogs::ShowError(QString::fromUtf8(e.what()), this);
    }
}

void TfrmRelFuncionarios::printAgenda(const TFiltrosRelFuncionarios& f)
{
    TFiltrosAgenda a;
    // An invalid agenda date ends the print after `readDate`'s warning.
    if (!readDate(agendaInicial_, a.from) || !readDate(agendaFinal_, a.to))
        return;
    a.types = tiposAgenda_->text();
    a.onlyTypes = apenasTipoAgenda_->isChecked();
    agenda_.load(data_.agenda(f, a, clock_().date()));
    reports::TdmFastReport report(dm_, reportUi_, this);
    report.setDataSet(&agenda_);
    report.setTitle(QStringLiteral("LISTAGEM DOS AGENDAMENTOS"));
    report.setScreenKey(TdmRelFuncionarios::kAgendaKey);
    report.Print();
}

// Writes the data files, then finds the form program; if there is none, it tells the user and
// stops. A layout with no form yet is bound to this screen, and the layout file is written before
// the program starts from the program folder.
void TfrmRelFuncionarios::handOver(const fb::ResultSet& rows, int layoutCode)
{
    const QString folder = programFolder();
    data_.writeDataFiles(rows, folder);
    const QString program = TdmRelFuncionarios::formPrinter(folder);
    if (program.isEmpty()) {
        core::Dialogs::Information(TdmRelFuncionarios::kNoFormPrinter, this);
        return;
    }
    const fb::ResultSet bound = dm_.connection().query(
        QStringLiteral("select FORMULARIO_LF from LAYOUT_FORMULARIOS where CODIGO_LF = :C"), {{QStringLiteral("C"), layoutCode}});
    // An unknown layout code returns no row and binds nothing; `WriteLayout` then decides whether
    // the layout is usable.
    if (!bound.rows.empty() && bound.rows[0][0].toString().trimmed().isEmpty())
        reports::TLayoutFormularios::UpdateFormLayout(dm_.connection(), layoutCode, TdmRelFuncionarios::kScreenKey);
    reports::TLayoutFormularios layouts(dm_.connection(), folder);
    if (!layouts.WriteLayout(layoutCode)) {
        core::Dialogs::Error(QStringLiteral("Arquivo de layout inválido!"), this);
        return;
    }
    // Arguments are passed as a list: folders with spaces reach the program whole.
    if (!QProcess::startDetached(program, {layouts.layoutPath(layoutCode), QStringLiteral("N")}, folder))
        core::Dialogs::Error(QStringLiteral("Não foi possível iniciar o programa %1.").arg(program), this);
}

}  // namespace listings
