/*
 * Main form for contract terminations. The employee header, the "initial information" tab, the
 * item grid and the bottom totals all display state held in dm_, and showHeader() repaints them
 * from it. The form is either in browse mode (setBrowse) or in edit mode (setEditing). Edit mode
 * has two phases: Information enables the notice and absence fields, and Items enables the grid. A
 * new termination starts in Information; gerarCalculos() writes the fields, checks the notice,
 * calculates and moves to Items; gravar() saves and returns to browse. Data-module calls go
 * through guarded(), which turns rule, database and printer errors into dialogs.
 */
#include "termination/TfrmRescisao.h"

#include "core/BrFormat.h"
#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "payroll/CodeComboDelegate.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"
#include "termination/WorkingWindow.h"
#include "reports/TdmFastReport.h"
#include "termination/DotMatrixTerm.h"
#include "termination/ItemGridModel.h"
#include "termination/TfrmNovaRescisao.h"
#include "termination/TfrmPesqRescisao.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace termination {

namespace {

// NoFocus keeps Tab from stopping on display-only fields.
QLineEdit* readOnly(QWidget* parent, const QString& name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

// Day counts are limited to 0 to 999 by the validator.
QLineEdit* daysField(QWidget* parent, const QString& name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setValidator(new QIntValidator(0, 999, field));
    field->setMaximumWidth(70);
    return field;
}

// A blank first entry with empty data stands for "no code". selectCode() falls back to it.
void fillCodes(QComboBox* combo, const QList<CodeText>& codes)
{
    combo->addItem(QString(), QString());
    for (const CodeText& code : codes)
        combo->addItem(code.text, code.code);
}

// A code that is not found (findData returns -1) selects index 0, the blank entry.
void selectCode(QComboBox* combo, const QString& code) { combo->setCurrentIndex(std::max(0, combo->findData(code))); }

// A typed number of days: empty is 0; ok=false for anything else not a number.
int daysOf(const QLineEdit* field, bool* ok)
{
    // *ok is set first because the empty-text branch never calls toInt. For example, "" gives 0
    // with ok true, and "7" gives 7.
    const QString text = field->text().trimmed();
    *ok = true;
    return text.isEmpty() ? 0 : text.toInt(ok);
}

}  // namespace

TfrmRescisao::TfrmRescisao(core::TdmPrinc& dm, TdmRescisao::Clock clock, QWidget* parent)
    : core::TfrmBase(parent), dm_(dm, std::move(clock)), main_(dm)
{
    setWindowTitle(QStringLiteral("Rescisão Contratual"));
    setObjectName(QStringLiteral("frmRescisao"));
    // novo() and pesquisar() reach the two modal dialogs only through these members. Both dialogs
    // are given main_ rather than dm_.
    pickEmployee_ = [this] { return TfrmNovaRescisao::Pick(main_, this); };
    pickTermination_ = [this](int employee) { return TfrmPesqRescisao::Pick(main_, employee, this); };

    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    layout->addLayout(top);
    funcionario_ = readOnly(this, QStringLiteral("edtFuncionario"));
    funcionario_->setMaximumWidth(90);
    nome_ = readOnly(this, QStringLiteral("edtNome"));
    funcao_ = readOnly(this, QStringLiteral("edtFuncao"));
    departamento_ = readOnly(this, QStringLiteral("edtDepartamento"));
    top->addWidget(new QLabel(QStringLiteral("Funcionário"), this), 0, 0);
    top->addWidget(funcionario_, 0, 1);
    top->addWidget(nome_, 0, 2, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Função"), this), 1, 0);
    top->addWidget(funcao_, 1, 1, 1, 2);
    top->addWidget(new QLabel(QStringLiteral("Departamento"), this), 1, 3);
    top->addWidget(departamento_, 1, 4);
    top->setColumnStretch(2, 1);
    top->setColumnStretch(4, 1);

    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("Informações Ini&ciais"));
    layout->addWidget(tabs);
    auto* pageLayout = new QGridLayout(page);

    auto* noticeGroup = new QGroupBox(QStringLiteral("Motivo Rescição/Tipo de Aviso"), page);
    auto* noticeLayout = new QGridLayout(noticeGroup);
    motivo_ = new QComboBox(noticeGroup);
    motivo_->setObjectName(QStringLiteral("cbMotivo"));
    fillCodes(motivo_, dm_.motives());
    tipoAviso_ = new QComboBox(noticeGroup);
    tipoAviso_->setObjectName(QStringLiteral("cbTipoAviso"));
    fillCodes(tipoAviso_, dm_.noticeTypes());
    dataAvisoLabel_ = new QLabel(QStringLiteral("Data Termino Aviso"), noticeGroup);
    dataAviso_ = new QLineEdit(noticeGroup);
    dataAviso_->setObjectName(QStringLiteral("edtDataAviso"));
    // With this mask an untouched field reads back as "//". That is why the code below strips '/'
    // and trims before deciding a date is blank.
    dataAviso_->setInputMask(QStringLiteral("99/99/9999;_"));
    dataAviso_->setMaximumWidth(110);
    core::TfrmBase::markDateField(dataAviso_);
    dataAvisoLabel_->setBuddy(dataAviso_);
    faltasAviso_ = daysField(noticeGroup, QStringLiteral("edtFaltasAviso"));
    auto* motivoLabel = new QLabel(QStringLiteral("&Motivo Rescição"), noticeGroup);
    motivoLabel->setBuddy(motivo_);
    auto* tipoLabel = new QLabel(QStringLiteral("&Tipo de Aviso"), noticeGroup);
    tipoLabel->setBuddy(tipoAviso_);
    auto* faltasLabel = new QLabel(QStringLiteral("Nº Faltas Aviso"), noticeGroup);
    faltasLabel->setBuddy(faltasAviso_);
    noticeLayout->addWidget(motivoLabel, 0, 0);
    noticeLayout->addWidget(motivo_, 0, 1, 1, 3);
    noticeLayout->addWidget(tipoLabel, 1, 0);
    noticeLayout->addWidget(tipoAviso_, 1, 1, 1, 3);
    noticeLayout->addWidget(dataAvisoLabel_, 2, 0);
    noticeLayout->addWidget(dataAviso_, 2, 1);
    noticeLayout->addWidget(faltasLabel, 2, 2);
    noticeLayout->addWidget(faltasAviso_, 2, 3);
    pageLayout->addWidget(noticeGroup, 0, 0, 2, 1);

    auto* vacationGroup = new QGroupBox(QStringLiteral("Férias Proporcionais"), page);
    auto* vacationLayout = new QHBoxLayout(vacationGroup);
    faltasFerias_ = daysField(vacationGroup, QStringLiteral("edtFaltasFerias"));
    auto* feriasLabel = new QLabel(QStringLiteral("Nº Faltas"), vacationGroup);
    feriasLabel->setBuddy(faltasFerias_);
    vacationLayout->addWidget(feriasLabel);
    vacationLayout->addWidget(faltasFerias_);
    vacationLayout->addStretch();
    pageLayout->addWidget(vacationGroup, 0, 1);
    gerar_ = new QPushButton(QStringLiteral("Ge&rar Cálculos Rescisórios"), page);
    gerar_->setObjectName(QStringLiteral("btnGerarCalculos"));
    gerar_->setAutoDefault(false);
    pageLayout->addWidget(gerar_, 1, 1);

    auto* valuesGroup = new QGroupBox(QStringLiteral("Valores Calculados"), page);
    auto* valuesLayout = new QGridLayout(valuesGroup);
    salarioBase_ = readOnly(valuesGroup, QStringLiteral("edtSalarioBase"));
    admissao_ = readOnly(valuesGroup, QStringLiteral("edtAdmissao"));
    afastamento_ = readOnly(valuesGroup, QStringLiteral("edtAfastamento"));
    valuesLayout->addWidget(new QLabel(QStringLiteral("Salario Base"), valuesGroup), 0, 0);
    valuesLayout->addWidget(salarioBase_, 0, 1);
    valuesLayout->addWidget(new QLabel(QStringLiteral("Dt. Admissão"), valuesGroup), 1, 0);
    valuesLayout->addWidget(admissao_, 1, 1);
    valuesLayout->addWidget(new QLabel(QStringLiteral("Dt. Afastamento"), valuesGroup), 2, 0);
    valuesLayout->addWidget(afastamento_, 2, 1);
    pageLayout->addWidget(valuesGroup, 0, 2, 2, 1);
    alterarInfo_ = new QPushButton(QStringLiteral("Alterar Inf&ormações"), page);
    alterarInfo_->setObjectName(QStringLiteral("btnAlterarInformacoes"));
    alterarInfo_->setAutoDefault(false);
    pageLayout->addWidget(alterarInfo_, 2, 2);

    model_ = new ItemGridModel(dm_, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdItens"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing any key on a cell also starts editing, so a value can be typed in directly.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(ItemGridModel::Descricao, QHeaderView::Stretch);
    // Created with no items; the item types are loaded into it a few lines below.
    auto* typeDelegate = new payroll::CodeComboDelegate({}, this);
    grid_->setItemDelegateForColumn(ItemGridModel::Descricao, typeDelegate);
    grid_->setItemDelegateForColumn(
        ItemGridModel::DC,
        new payroll::CodeComboDelegate({{QStringLiteral("C"), QStringLiteral("C")}, {QStringLiteral("D"), QStringLiteral("D")}},
                                       this));
    // Each item type's id becomes its decimal string code for the Descricao column editor.
    QList<QPair<QString, QString>> typeItems;
    for (const ItemType& type : dm_.types())
        typeItems.append({QString::number(type.id), type.description});
    typeDelegate->setItems(typeItems);
    layout->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    inserir_ = new QPushButton(QStringLiteral("In&serir Lançamento"), this);
    inserir_->setObjectName(QStringLiteral("btnInserirLancamento"));
    excluirItem_ = new QPushButton(QStringLiteral("Excl&uir Lançamento"), this);
    excluirItem_->setObjectName(QStringLiteral("btnExcluirLancamento"));
    recalcular_ = new QPushButton(this);
    recalcular_->setObjectName(QStringLiteral("btnRecalcularTotal"));
    recalcular_->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    recalcular_->setToolTip(QStringLiteral("Recalcula o total da rescisão"));
    total_ = readOnly(this, QStringLiteral("edtTotal"));
    total_->setAlignment(Qt::AlignRight);
    total_->setMaximumWidth(140);
    for (QPushButton* b : {inserir_, excluirItem_, recalcular_})
        b->setAutoDefault(false);
    bottom->addWidget(inserir_);
    bottom->addWidget(excluirItem_);
    bottom->addStretch();
    bottom->addWidget(new QLabel(QStringLiteral("Total Rescisão:"), this));
    bottom->addWidget(total_);
    bottom->addWidget(recalcular_);
    layout->addLayout(bottom);

    auto* bar = new QHBoxLayout;
    // Each button is also appended to buttons_ in creation order.
    auto add = [&](const QString& caption, const QString& name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        bar->addWidget(b);
        buttons_ << b;
        return b;
    };
    novo_ = add(QStringLiteral("&Novo"), QStringLiteral("btnNovo"));
    alterar_ = add(QStringLiteral("A&lterar"), QStringLiteral("btnAlterar"));
    gravar_ = add(QStringLiteral("&Gravar"), QStringLiteral("btnGravar"));
    excluir_ = add(QStringLiteral("E&xcluir"), QStringLiteral("btnExcluir"));
    desistir_ = add(QStringLiteral("&Desistir"), QStringLiteral("btnDesistir"));
    pesquisar_ = add(QStringLiteral("&Pesquisar"), QStringLiteral("btnPesquisar"));
    imprimir_ = add(QStringLiteral("&Imprimir"), QStringLiteral("btnImprimir"));
    bar->addStretch();
    fechar_ = add(QStringLiteral("&Fechar"), QStringLiteral("btnFechar"));
    layout->addLayout(bar);
    // Imprimir opens a menu: Matricial prints to the text printer and Laser builds the report.
    auto* menu = new QMenu(imprimir_);
    connect(menu->addAction(QStringLiteral("&Matricial")), &QAction::triggered, this, [this] { imprimir(true); });
    connect(menu->addAction(QStringLiteral("&Laser")), &QAction::triggered, this, [this] { imprimir(false); });
    imprimir_->setMenu(menu);

    // These widgets are enabled only in the Information phase of editing.
    information_ = {motivo_, tipoAviso_, dataAviso_, faltasAviso_, faltasFerias_, gerar_};

    connect(novo_, &QPushButton::clicked, this, &TfrmRescisao::novo);
    connect(alterar_, &QPushButton::clicked, this, &TfrmRescisao::alterar);
    connect(gravar_, &QPushButton::clicked, this, [this] { gravar(); });
    connect(excluir_, &QPushButton::clicked, this, &TfrmRescisao::excluir);
    connect(desistir_, &QPushButton::clicked, this, &TfrmRescisao::desistir);
    connect(pesquisar_, &QPushButton::clicked, this, &TfrmRescisao::pesquisar);
    connect(fechar_, &QPushButton::clicked, this, [this] { closeWorkingWindow(this); });
    connect(gerar_, &QPushButton::clicked, this, &TfrmRescisao::gerarCalculos);
    connect(alterarInfo_, &QPushButton::clicked, this, &TfrmRescisao::alterarInformacoes);
    connect(inserir_, &QPushButton::clicked, this, &TfrmRescisao::inserirLancamento);
    connect(excluirItem_, &QPushButton::clicked, this, &TfrmRescisao::excluirLancamento);
    connect(recalcular_, &QPushButton::clicked, this, &TfrmRescisao::recalcularTotal);
    connect(model_, &ItemGridModel::totalChanged, this, &TfrmRescisao::updateTotal);
    // The motive is sent to dm_ as soon as it is chosen. A notice type change also repaints,
    // because it can change the label and enabled state of the notice fields.
    connect(motivo_, &QComboBox::activated, this,
            [this] { guarded([this] { dm_.SetMotive(motivo_->currentData().toString()); }); });
    connect(tipoAviso_, &QComboBox::activated, this, [this] {
        guarded([this] { dm_.SetNoticeType(tipoAviso_->currentData().toString()); });
        showHeader();
        updateNoticeControls();
    });
    connect(dataAviso_, &QLineEdit::editingFinished, this, [this] {
        const QDate date = core::BrFormat::parseDate(dataAviso_->text());
        // The date is pushed only while editing, and only when it is valid or blank; a blank date
        // is stored as an invalid QDate. A partly typed date is ignored here and rejected later by
        // commitFields().
        if (dm_.isEditing() && (date.isValid() || dataAviso_->text().remove(u'/').trimmed().isEmpty()))
            guarded([&] { dm_.SetNoticeDateValue(date); });
    });

    // The form opens in browse mode with nothing loaded.
    setBrowse();
    resize(860, 600);
}

QPushButton* TfrmRescisao::button(const QString& caption) const
{
    // Mnemonic ampersands are ignored on both sides, so "Gravar" matches "&Gravar". The first
    // child button found with that text is returned, or nullptr if there is none.
    const QString wanted = QString(caption).remove(u'&');
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text().remove(u'&') == wanted)
            return b;
    return nullptr;
}

// Returns true only when work finishes without throwing. The three listed error types become
// dialogs and make it return false; any other exception passes through.
bool TfrmRescisao::guarded(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const payroll::RuleError& e) {
        showRuleError(e);
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
    } catch (const textprinter::TextPrinterError& e) {
        core::Dialogs::ShowError(e.message(), this);
    }
    return false;
}

void TfrmRescisao::showRuleError(const payroll::RuleError& error)
{
    core::Dialogs::Error(error.text(), this);
    // After the message, focus moves to the field the error names, but only if that field is
    // currently enabled.
    if (error.field() == QLatin1String("DTAVISO_RE") && dataAviso_->isEnabled())
        dataAviso_->setFocus();
    else if (error.field() == QLatin1String("IDTIPOAVISO_RE") && tipoAviso_->isEnabled())
        tipoAviso_->setFocus();
}

void TfrmRescisao::setBrowse()
{
    // Alterar and Excluir need a loaded termination. Every editing control is disabled and the
    // model is made read-only.
    const bool loaded = dm_.isLoaded();
    novo_->setEnabled(true);
    pesquisar_->setEnabled(true);
    imprimir_->setEnabled(true);
    fechar_->setEnabled(true);
    alterar_->setEnabled(loaded);
    excluir_->setEnabled(loaded);
    gravar_->setEnabled(false);
    desistir_->setEnabled(false);
    for (QWidget* w : information_)
        w->setEnabled(false);
    alterarInfo_->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(grid_), static_cast<QWidget*>(inserir_),
                       static_cast<QWidget*>(excluirItem_), static_cast<QWidget*>(recalcular_)})
        w->setEnabled(false);
    model_->setEditable(false);
    showHeader();
}

void TfrmRescisao::setEditing(Phase phase)
{
    phase_ = phase;
    // Information enables the notice fields and disables the grid; Items does the reverse. Alterar
    // Informações is enabled only in Items, to switch back.
    const bool info = phase == Phase::Information;
    for (QPushButton* b : {novo_, alterar_, excluir_, pesquisar_, imprimir_, fechar_})
        b->setEnabled(false);
    gravar_->setEnabled(true);
    desistir_->setEnabled(true);
    for (QWidget* w : information_)
        w->setEnabled(info);
    alterarInfo_->setEnabled(!info);
    for (QWidget* w : {static_cast<QWidget*>(grid_), static_cast<QWidget*>(inserir_),
                       static_cast<QWidget*>(excluirItem_), static_cast<QWidget*>(recalcular_)})
        w->setEnabled(!info);
    model_->setEditable(!info);
    showHeader();
    if (info)
        updateNoticeControls();
}

void TfrmRescisao::updateNoticeControls()
{
    // An empty type returns early and leaves the label and the absences field as they were.
    const QString type = dm_.textOf(QStringLiteral("IDTIPOAVISO_RE"));
    if (type.isEmpty())
        return;
    // Types "01" and "02" change the date caption and keep the notice absences field disabled.
    // Every other type enables that field, but only while editing in the Information phase.
    const bool dismissal = type == QLatin1String("01") || type == QLatin1String("02");
    dataAvisoLabel_->setText(dismissal ? QStringLiteral("Data Demissao") : QStringLiteral("Data Inicio Aviso"));
    faltasAviso_->setEnabled(phase_ == Phase::Information && dm_.isEditing() && !dismissal);
}

void TfrmRescisao::showHeader()
{
    const core::TRegDadosFunc& employee = dm_.employee();
    const bool loaded = dm_.isLoaded();
    // With nothing loaded the code is 0 and the field is left blank.
    const int code = loaded ? int(dm_.header().value(QStringLiteral("IDFUNCIONARIO_RE")).toInt()) : 0;
    funcionario_->setText(code > 0 ? QString::number(code) : QString());
    nome_->setText(employee.name);
    funcao_->setText(employee.functionDescription);
    departamento_->setText(employee.departmentDescription);
    selectCode(motivo_, dm_.textOf(QStringLiteral("IDMOTIVO_RE")));
    selectCode(tipoAviso_, dm_.textOf(QStringLiteral("IDTIPOAVISO_RE")));
    const QDate notice = dm_.dateOf(QStringLiteral("DTAVISO_RE"));
    dataAviso_->setText(notice.isValid() ? core::BrFormat::date(notice) : QString());
    auto days = [&](const QString& field) {
        // A day count shows blank when nothing is loaded or the column is null. Otherwise it shows
        // the integer, so a stored 0 appears as "0".
        return loaded && !dm_.header().value(field).isNull() ? QString::number(dm_.header().value(field).toInt())
                                                              : QString();
    };
    faltasAviso_->setText(days(QStringLiteral("NUMFALTASAVISO_RE")));
    faltasFerias_->setText(days(QStringLiteral("NUMFALTASFERIASPROP_RE")));
    salarioBase_->setText(loaded ? core::BrFormat::money(dm_.header().value(QStringLiteral("VRMAIORSALARIO_RE")))
                                 : QString());
    const QDate admission = dm_.dateOf(QStringLiteral("DTADMISSAO_RE"));
    admissao_->setText(admission.isValid() ? core::BrFormat::date(admission) : QString());
    const QDate separation = dm_.dateOf(QStringLiteral("DTAFASTAMENTO_RE"));
    afastamento_->setText(separation.isValid() ? core::BrFormat::date(separation) : QString());
    // The default caption is restored only when nothing is loaded. For a loaded record
    // updateNoticeControls() sets it instead.
    if (!loaded)
        dataAvisoLabel_->setText(QStringLiteral("Data Termino Aviso"));
    model_->refresh();
    updateTotal();
}

void TfrmRescisao::updateTotal() { total_->setText(core::BrFormat::money(dm_.total().toValue())); }

bool TfrmRescisao::commitFields()
{
    if (!dm_.isEditing())
        return true;
    // Every check runs before anything is written, so a bad date or count leaves dm_ unchanged and
    // puts focus on the field at fault. The notice type is not written here because its combo
    // handler already sends it.
    const QString typed = dataAviso_->text();
    const QDate date = core::BrFormat::parseDate(typed);
    if (!date.isValid() && !QString(typed).remove(u'/').trimmed().isEmpty()) {
        core::Dialogs::Warning(QStringLiteral("Data do aviso prévio inválida!"), this);
        dataAviso_->setFocus();
        return false;
    }
    bool ok = false;
    const int noticeAbsences = daysOf(faltasAviso_, &ok);
    if (!ok) {
        core::Dialogs::Warning(QStringLiteral("Número de faltas inválido!"), this);
        faltasAviso_->setFocus();
        return false;
    }
    const int vacationAbsences = daysOf(faltasFerias_, &ok);
    if (!ok) {
        core::Dialogs::Warning(QStringLiteral("Número de faltas inválido!"), this);
        faltasFerias_->setFocus();
        return false;
    }
    // Motive, notice date and both absence counts are written in one guarded block. A rule error
    // stops the block partway and makes this return false.
    return guarded([&] {
        dm_.SetMotive(motivo_->currentData().toString());
        dm_.SetNoticeDateValue(date);
        dm_.SetNoticeAbsences(noticeAbsences);
        dm_.SetVacationAbsences(vacationAbsences);
    });
}

void TfrmRescisao::novo()
{
    // Any open termination is discarded before picking. Cancelling the picker then leaves the form
    // empty in browse mode.
    dm_.CancelTermination();
    setBrowse();
    const std::optional<int> employee = pickEmployee_();
    if (!employee || *employee <= 0)
        return;
    guarded([&] {
        // If the employee already has a termination, the search dialog opens filtered to that
        // employee instead of creating a new one. The chosen record is loaded; cancelling leaves
        // nothing loaded.
        if (dm_.FindTermination(*employee)) {
            const int id = pickTermination_(*employee);
            if (id > 0)
                load(id);
            return;
        }
        // The termination is created first, then given its employee, and only then are the
        // information fields enabled.
        dm_.NewTermination();
        dm_.SetEmployee(*employee);
        setEditing(Phase::Information);
        dataAviso_->setFocus();
    });
}

void TfrmRescisao::load(int id)
{
    // Called inside guarded(); if OpenTermination throws, setBrowse is skipped.
    dm_.OpenTermination(id);
    setBrowse();
}

void TfrmRescisao::pesquisar()
{
    const int id = pickTermination_(0);
    if (id > 0)
        guarded([&] { load(id); });
}

void TfrmRescisao::alterar()
{
    if (!dm_.isLoaded())
        return;
    // Alterar goes straight to the Items phase. Alterar Informações is the way back to the notice
    // fields.
    dm_.EditTermination();
    setEditing(Phase::Items);
}

void TfrmRescisao::gerarCalculos()
{
    // Each step runs only if the one before it succeeded: write the fields, check the notice, then
    // calculate. A calculation error repaints from dm_ and stays in the Information phase.
    if (!commitFields())
        return;
    if (!guarded([this] { dm_.CheckNotice(); }))
        return;
    if (!guarded([this] { dm_.CalculateTermination(); })) {
        showHeader();
        return;
    }
    // Success switches to Items so the calculated entries can be edited.
    setEditing(Phase::Items);
    grid_->setFocus();
}

void TfrmRescisao::alterarInformacoes() { setEditing(Phase::Information); }

bool TfrmRescisao::gravar()
{
    // Moving the current cell away and back commits an open cell editor.
    const QModelIndex current = grid_->currentIndex();
    grid_->setCurrentIndex(QModelIndex());
    grid_->setCurrentIndex(current);
    // Fields are written only in the Information phase; in Items those widgets are disabled.
    if (phase_ == Phase::Information && !commitFields())
        return false;
    if (!guarded([this] { dm_.CheckNotice(); }))
        return false;
    // If the save fails the form repaints but stays in edit mode, so nothing typed is lost.
    if (!guarded([this] { dm_.SaveTermination(); })) {
        showHeader();
        return false;
    }
    setBrowse();
    return true;
}

void TfrmRescisao::excluir()
{
    if (!dm_.isLoaded())
        return;
    // Third argument is passed as true to the confirmation helper.
    if (!core::Dialogs::Confirm(QStringLiteral("Tem certeza que deseja excluir essa rescisão?"), this, true))
        return;
    guarded([this] { dm_.DeleteTermination(); });
    // Browse mode is restored whether or not the delete succeeded.
    setBrowse();
}

void TfrmRescisao::desistir()
{
    dm_.CancelTermination();
    setBrowse();
}

void TfrmRescisao::inserirLancamento()
{
    int row = -1;
    // A negative row from AppendItem is treated as nothing appended.
    if (!guarded([&] { row = dm_.AppendItem(); }) || row < 0)
        return;
    model_->refresh();
    grid_->setFocus();
    // The new row opens straight into its Descricao editor.
    const QModelIndex index = model_->index(row, ItemGridModel::Descricao);
    grid_->setCurrentIndex(index);
    grid_->edit(index);
}

void TfrmRescisao::excluirLancamento()
{
    // With no current cell, row is -1 and the method returns.
    const int row = grid_->currentIndex().row();
    if (row < 0 || row >= model_->rowCount())
        return;
    if (!core::Dialogs::Confirm(QStringLiteral("Confirma a exclusão do Lançamento selecionado?"), this, true))
        return;
    guarded([&] { dm_.DeleteItem(row); });
    model_->refresh();
    updateTotal();
}

void TfrmRescisao::recalcularTotal()
{
    guarded([this] { dm_.RecalculateTotal(); });
    updateTotal();
}

void TfrmRescisao::imprimir(bool dotMatrix)
{
    // Printing needs a loaded termination that has no unsaved edits. The ID printed is the one dm_
    // currently holds.
    if (!dm_.isLoaded()) {
        core::Dialogs::Error(QStringLiteral("Não existe nenhuma rescisão para imprimir!"), this);
        return;
    }
    if (dm_.isEditing()) {
        core::Dialogs::Error(QStringLiteral("É necessário gravar os dados antes de imprimir!"), this);
        return;
    }
    const int id = dm_.terminationId();
    if (dotMatrix)
        printDotMatrix(id);
    else
        printReport(id);
}

void TfrmRescisao::printDotMatrix(int id)
{
    DotMatrixTerm::configure(printer_);
    // A preview is shown only when output_ is not set.
    printer_.setPreview(!output_);
    printer_.setOutput(output_);
    try {
        const TermData data = dm_.ReadTermData(id);
        printer_.open();
        DotMatrixTerm::print(printer_, data);
        printer_.close();
    } catch (const textprinter::TextPrinterError& e) {
        // abort() is called only on a job that was opened, in case the error came before open().
        if (printer_.isOpen())
            printer_.abort();
        core::Dialogs::ShowError(e.message(), this);
    } catch (const fb::Error& e) {
        if (printer_.isOpen())
            printer_.abort();
        core::Dialogs::ShowError(e.message(), this);
    }
}

void TfrmRescisao::printReport(int id)
{
    try {
        const core::RecordSet record = dm_.ReportRecord(id);
        const core::RecordSet items = dm_.ReportItems(id);
        // record and items live on the stack until Print() returns. The ITENS lambda gives back
        // the same items set whatever argument it gets.
        reports::TdmFastReport report(main_, reportUi_, this);
        report.setDataSet(&record);
        report.setTitle(QStringLiteral("Termo de Rescisão do Contrato de Trabalho"));
        report.setScreenKey(TdmRescisao::kScreenKey);
        report.addNestedList(QStringLiteral("ITENS"), [&items](int) { return &items; });
        report.Print();
    } catch (const std::exception& e) {
        // Database errors show their own message; any other std::exception shows what().
        const auto* db = dynamic_cast<const fb::Error*>(&e);
        core::Dialogs::ShowError(db ? db->message() : QString::fromUtf8(e.what()), this);
    }
}

void TfrmRescisao::closeEvent(QCloseEvent* event)
{
    // Closing with unsaved edits asks first, and refusing keeps the form open. Otherwise the
    // termination in dm_ is cancelled even if it was not being edited.
    if (dm_.isEditing()
        && !core::Dialogs::Confirm(QStringLiteral("As modificações não foram gravadas. Sair assim mesmo ?"), this,
                                   true)) {
        event->ignore();
        return;
    }
    dm_.CancelTermination();
    event->accept();
}

}  // namespace termination
