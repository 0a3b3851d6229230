/*
 * A Qt window for registering employees: a code box and a name box on top, then five tabs whose
 * fields come from the FieldDef tables below, each bound to a record column through binder_. Data
 * flows through data_: the employee record set feeds the bound fields, and the fixed-entry and
 * agenda record sets feed two grids through RecordSetModel and LookupColumnProxy. The window is
 * always in one of three modes (Browse, Edit, Insert); setMode enables controls to match, and the
 * button bar's slots move between modes. The constructor builds every tab before loadLookups runs,
 * because loadLookups fills the widgets, proxies and grid delegates those tabs create.
 */
#include "employees/TfrmCadFunc.h"

#include "core/DataGrid.h"
#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "core/Widgets.h"
#include "employees/EmployeeChecks.h"
#include "employees/LookupColumnProxy.h"
#include "employees/LookupField.h"
#include "employees/TfrmAgendamento.h"
#include "employees/TfrmCadDependentes.h"
#include "employees/TfrmPesqFuncionario.h"
#include "payroll/CodeComboDelegate.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace employees {

namespace {

using Kind = FormBinder::Kind;
using Items = QList<QPair<QString, QString>>;

// One field of the register. A null caption puts the field beside the
// previous one, under that one's caption.
struct FieldDef {
    // Database column name; makeWidget also makes it the widget's object name with an "edt"
    // prefix, so "CPF_FU" gives "edtCPF_FU".
    const char* column;
    // UTF-8 text of the label; null only joins the previous cell when there is one.
    const char* caption;
    // Chooses the widget makeWidget builds and how binder_ reads and writes it.
    Kind kind;
    // Max length for text and money boxes, the digit count for Integer boxes, and the value passed
    // to the LookupField constructor for Lookup fields; 0 where a mask or a list sets the size.
    int length = 0;
    // loadLookups reads this: "UFS" takes the states list, a Lookup field queries the general
    // table of this number through lookupSql, and any other name goes to fixedList.
    const char* source = nullptr;  // general-table number, "UFS", or a fixed list
};

// First tab, laid out three caption/field pairs to a row in this order. buildLaborTab puts the
// Dependentes button in the NUMDEPEND_FU cell, and the constructor hides TRIENIO_FU unless the
// EXIBIR_TRIENIO parameter is "S".
const FieldDef kLaborFields[] = {
    {"DEPTO_FU", "Departamento", Kind::Lookup, 2, "02"},
    {"FUNCAO_FU", "Função", Kind::Lookup, 2, "03"},
    {"CTPS_FU", "Nº CTPS", Kind::Text, 10},
    {"CTPSS_FU", "Série", Kind::Text, 10},
    {"CTPS_EMISSAO_FU", "Emissão", Kind::Date},
    {"REGLIVRO_FU", "Nº Reg. no Livro", Kind::Integer, 9},
    {"FOLHALIVRO_FU", "Folha", Kind::Integer, 9},
    {"FICHA_FU", "Ficha", Kind::Integer, 3},
    {"CPF_FU", "CPF", Kind::Text, 14},
    {"INSCPIS_FU", "PIS", Kind::Text, 15},
    {"DTPIS_FU", "Data PIS", Kind::Date},
    {"RG_FU", "RG", Kind::Text, 14},
    {"RG_ORG_EMISSOR_FU", "Emissor", Kind::Text, 10},
    {"RG_ORG_UF_FU", "UF", Kind::Choice, 0, "UFS"},
    {"RG_EMISSAO_FU", "Emissão", Kind::Date},
    {"CNH_FU", "CNH", Kind::Text, 14},
    {"CNH_UF_FU", "UF", Kind::Choice, 0, "UFS"},
    {"CNH_EMISSAO_FU", "Emissão", Kind::Date},
    {"SALARIO_FU", "Salário", Kind::Money, 18},
    {"NUMSALFAM_FU", "Nº Sal. Família", Kind::Integer, 3},
    {"TPSALARIOFAMILIA_FU", "Tp. Sal. Família", Kind::IntegerChoice, 0, "SALFAM"},
    {"TRIENIO_FU", "Triênio", Kind::Money, 18},
    {"NUMDEPEND_FU", "Nº Dependentes", Kind::Integer, 3},
    {"STATUS_FU", "Status", Kind::Choice, 0, "STATUS"},
    {"CONTRATOEXP_FU", "Contrato de Exp.", Kind::Integer, 3},
    {"PRORROGCONTRATOEXP_FU", "Prorrog. do Contrato de Exp.", Kind::Integer, 3},
    {"TP_RECISAO_FU", "Tipo Recisão", Kind::Lookup, 2, "TR"},
    {"NUM_CBO_FU", "Nº CBO", Kind::Text, 20},
    {"MATRICULA_ESOCIAL_FU", "Matricula ESocial", Kind::Text, 20},
    {"VR_BONUS_FU", "Bonificação", Kind::Money, 18},
    {"DT_AFASTAMENTO_SAIDA_FU", "Saída Afastamento", Kind::Date},
    {"DT_AFASTAMENTO_RETORNO_FU", "Retorno Afastamento", Kind::Date},
    {"DTNASCTO_FU", "Data Nascimento", Kind::Date},
    {"DTADMISSAO_FU", "Dt. Admissão", Kind::Date},
    {"DT_FICHAMENTO_FU", "Data Fichamento", Kind::Date},
    {"DTAVISOPREVIO_FU", "Dt. Aviso Prévio", Kind::Date},
    {"DTINICIO_AVISOPREVIO_FU", "Dt. Inicio Aviso Prévio", Kind::Date},
    {"DTDEMISSAO_FU", "Data Demissão", Kind::Date},
    {"TPAVISOPREVIO_FU", "Tipo Aviso Prévio", Kind::Choice, 0, "AVISO"},
};

// "Dados Pessoais" group of the second tab; each group numbers its rows from zero in its own grid.
const FieldDef kPersonalFields[] = {
    {"ENDERECO_FU", "Endereço", Kind::Text, 40},
    {"NUMERO_FU", "Número", Kind::Text, 10},
    {"COMPL_FU", "Complemento", Kind::Text, 20},
    {"BAIRRO_FU", "Bairro", Kind::Text, 30},
    {"CIDADE_FU", "Cidade", Kind::Text, 30},
    {"CEP_FU", "CEP", Kind::Digits},
    {"UF_FU", "UF", Kind::Choice, 0, "UFS"},
    {"FONE_FU", "Telefone", Kind::Text, 12},
    {"CELULAR_FU", "Celular", Kind::Text, 12},
    {"NATURALIDADE_FU", "Naturalidade", Kind::Text, 100},
    {"MAE_FU", "Mãe", Kind::Text, 100},
    {"PAI_FU", "Pai", Kind::Text, 100},
    {"SEXO_FU", "Sexo", Kind::Choice, 0, "SEXO"},
    {"ESTADOCIVIL_FU", "Estado Civil", Kind::Lookup, 1, "04"},
    {"GRAUINSTRUCAO_FU", "Grau de Instrução", Kind::Lookup, 2, "05"},
    {"CONJUGE_FU", "Cônjuge", Kind::Text, 50},
    {"CONJUGE_CPF_FU", "CPF do Cônjuge", Kind::Text, 14},
    {"EMAIL_FU", "E-mail", Kind::Text, 50},
    {"TAM_UNIFORME_FU", "Tam. Uniforme", Kind::Text, 5},
};

// The two null captions put the agency digit beside the agency box and the account digit beside
// the account box.
const FieldDef kBankFields[] = {
    {"BANCO_FU", "Banco", Kind::Lookup, 3, "09"},
    {"AGENCIA_FU", "Agência", Kind::Text, 15},
    {"DIGITO_AGENCIA_FU", nullptr, Kind::Text, 1},
    {"CONTA_FU", "Conta", Kind::Text, 20},
    {"DIGITOCONTA_FU", nullptr, Kind::Text, 1},
    {"DIGITO_AGENCIA_CONTA_FU", "Digito Ag/Conta", Kind::Text, 1},
    {"OPERACAO_FU", "Operação", Kind::Text, 10},
    {"TIPO_CONTA_FU", "Tipo Conta", Kind::Choice, 0, "CONTA"},
    {"TP_CHAVE_PIX_FU", "Tipo Chave PIX", Kind::IntegerChoice, 0, "PIX"},
    {"CHAVE_PIX_FU", "Chave PIX", Kind::Text, 40},
};

// The time box has no caption, so it sits in the cell of the last-exam date under that date's
// caption.
const FieldDef kExamFields[] = {
    {"VREXAME_FU", "Valor Exame", Kind::Money, 18},
    {"DTULTEXAME_FU", "Data / Hora Ultimo Exame", Kind::Date},
    {"HORA_ULT_EXAME_FU", nullptr, Kind::Masked},
    {"TP_EXAME_FU", "Tipo Exame", Kind::Lookup, 2, "TE"},
};

// The constructor paints the captions of these columns blue; NOME_FU's caption comes from
// buildHeader, the others from placeFields.
const char* const kRequired[] = {"NOME_FU", "FUNCAO_FU", "SALARIO_FU", "CPF_FU", "DTADMISSAO_FU", "DTNASCTO_FU"};

// Pairs are (stored code, shown text). An unknown name gives an empty list, which leaves the combo
// with no items.
Items fixedList(const QString& name)
{
    if (name == QLatin1String("STATUS"))
        return {{"A", "Ativo"}, {"F", "Afastado"}, {"D", "Demitido"}, {"T", "Transferido"}, {"B", "Bloqueado"}};
    if (name == QLatin1String("SEXO"))
        return {{"M", "MASCULINO"}, {"F", "FEMININO"}};
    if (name == QLatin1String("AVISO"))
        return {{"1", QStringLiteral("TRABALHAR 26 DIAS NO HORÁRIO INTEGRAL")},
                {"2", QStringLiteral("TRABALHAR 30 DIAS, 2 HORAS A MENOS POR DIA.")},
                {"3", QStringLiteral("INDENIZADO PELO FUNCIONÁRIO")}};
    if (name == QLatin1String("PIX"))
        return {{"1", "1 - Celular"}, {"2", "2 - CNPJ / CPF"}, {"3", "3 - Email"}, {"4", QStringLiteral("4 - Chave Aleatória")}};
    if (name == QLatin1String("CONTA"))
        return {{"1", QStringLiteral("POUPANÇA")}, {"2", "CONTA CORRENTE"}};
    if (name == QLatin1String("SALFAM"))
        return {{"1", "1"}, {"2", "2"}};
    return {};
}

// %1 takes a table number from the FieldDef sources, such as "02" for departments.
const QString kTableLookup = QStringLiteral("SELECT * FROM TABELA WHERE NUM_TA='%1' ORDER BY DESC_TA");

// Builds the SELECT for one general table; any number other than "09" goes through kTableLookup.
QString lookupSql(const QString& table)
{
    // The bank list is written with spaces around "=", as it always was.
    if (table == QLatin1String("09"))
        return QStringLiteral("SELECT * FROM TABELA WHERE NUM_TA = '09' ORDER BY DESC_TA");
    return kTableLookup.arg(table);
}

// Finds both column indexes once by name, then makes one (code, text) pair per row in result
// order. The states query passes the same column twice, so each state is its own code and text.
Items readItems(fb::Connection& connection, const QString& sql, const QString& codeColumn, const QString& textColumn)
{
    const fb::ResultSet rs = connection.query(sql);
    const int code = rs.columnIndex(codeColumn);
    const int text = rs.columnIndex(textColumn);
    Items items;
    for (const auto& row : rs.rows)
        items.append({row[size_t(code)].toString(), row[size_t(text)].toString()});
    return items;
}

// Builds the editor for one field without binding it; combo and lookup items are filled later by
// loadLookups.
QWidget* makeWidget(const FieldDef& def, QWidget* parent)
{
    const QString name = QStringLiteral("edt") + QString::fromLatin1(def.column);
    QWidget* widget = nullptr;
    switch (def.kind) {
    case Kind::Lookup:
        widget = new LookupField(def.length, parent);
        break;
    case Kind::Choice:
    case Kind::IntegerChoice:
        widget = new QComboBox(parent);
        break;
    case Kind::Memo:
        widget = new QPlainTextEdit(parent);
        break;
    default: {
        // Date fields get the shared date editor; every other plain kind is a QLineEdit, so both
        // go through the same settings below.
        auto* edit = def.kind == Kind::Date ? core::NewDateField(parent) : new QLineEdit(parent);
        switch (def.kind) {
        case Kind::Date:
            break;
        case Kind::Masked:
            // Hours and minutes, with "_" shown in empty places.
            edit->setInputMask(QStringLiteral("99:99;_"));
            edit->setFixedWidth(50);
            break;
        case Kind::Digits:
            // Postal code shape, five digits, a dash and three digits, e.g. "01310-100".
            edit->setInputMask(QStringLiteral("99999-999;_"));
            edit->setFixedWidth(90);
            break;
        case Kind::Integer:
            edit->setMaxLength(def.length);
            // Digits only, up to the field length: with length 3 the box takes "0" to "999", and
            // never a sign.
            edit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(def.length)), edit));
            break;
        case Kind::Money:
            edit->setAlignment(Qt::AlignRight);
            edit->setMaxLength(def.length);
            // Optional minus, up to 15 digits or dots, then an optional comma with up to two
            // decimals, so "1.234,56" and "-10,5" are accepted.
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("-?[0-9.]{0,15}(,[0-9]{0,2})?")), edit));
            break;
        default:
            // Plain text; only the length limit applies.
            edit->setMaxLength(def.length);
            break;
        }
        widget = edit;
        break;
    }
    }
    // The object name gives the widget an "edt" prefix plus its column name.
    widget->setObjectName(name);
    return widget;
}

// Sets the label text to blue, the mark the form's note gives to required fields.
void setBlue(QLabel* label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(palette);
}

}  // namespace

// Every dialog this window opens goes through runDialog_, which by default runs it modally with
// exec().
TfrmCadFunc::TfrmCadFunc(core::TdmPrinc& dm, QWidget* parent)
    : core::TfrmBase(parent), dm_(dm), data_(dm), runDialog_([](QDialog& dialog) { return dialog.exec(); })
{
    setWindowTitle(QStringLiteral("Cadastro de Funcionários"));
    setObjectName(QStringLiteral("frmCadFunc"));
    auto* layout = new QVBoxLayout(this);
    // The header comes first so NOME_FU's caption is in captions_ before the required captions are
    // painted.
    buildHeader(this, layout);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("pgcFuncionario"));
    tabs_->addTab(buildLaborTab(), QStringLiteral("Informações Trabalhistas"));
    tabs_->addTab(buildAdditionalTab(), QStringLiteral("Informações Adicionais"));
    tabs_->addTab(buildNotesTab(), QStringLiteral("Observação"));
    tabs_->addTab(buildFixedEntriesTab(), QStringLiteral("Beneficios\\Lançamento Calculados"));
    tabs_->addTab(buildAgendaTab(), QStringLiteral("Agendamento"));
    layout->addWidget(tabs_, 1);

    auto* note = new QLabel(QStringLiteral("Obs.: Os campos em Azul são de Preenchimento Obrigatório"), this);
    note->setObjectName(QStringLiteral("lblObs"));
    setBlue(note);
    layout->addWidget(note);
    buttons_ = new core::RegisterButtonBar(this);
    layout->addWidget(buttons_);

    // Columns with no caption in captions_ are skipped.
    for (const char* column : kRequired)
        if (QLabel* label = captions_.value(QString::fromLatin1(column)))
            setBlue(label);

    connect(buttons_, &core::RegisterButtonBar::novoClicked, this, &TfrmCadFunc::novo);
    connect(buttons_, &core::RegisterButtonBar::alterarClicked, this, &TfrmCadFunc::alterar);
    connect(buttons_, &core::RegisterButtonBar::gravarClicked, this, &TfrmCadFunc::gravar);
    connect(buttons_, &core::RegisterButtonBar::excluirClicked, this, &TfrmCadFunc::excluir);
    connect(buttons_, &core::RegisterButtonBar::desistirClicked, this, &TfrmCadFunc::desistir);
    connect(buttons_, &core::RegisterButtonBar::pesquisarClicked, this, &TfrmCadFunc::pesquisar);
    // Fechar goes through closeWindow rather than straight to close.
    connect(buttons_, &core::RegisterButtonBar::fecharClicked, this, [this] { closeWindow(); });

    // Runs after every tab exists, since it fills their combos, lookups, proxies and grid
    // delegates.
    loadLookups();
    const QString group = QStringLiteral("CAD_FUNCIONARIO");
    // Only the value "S" shows the triennium caption and field; any other value, empty included,
    // hides both.
    if (dm_.ReadParam(group, QStringLiteral("EXIBIR_TRIENIO")) != QLatin1String("S")) {
        captions_.value(QStringLiteral("TRIENIO_FU"))->hide();
        field(QStringLiteral("TRIENIO_FU"))->hide();
    }
    // CPF checking is on unless the parameter is exactly "N", so an unset parameter keeps it on.
    cpfCheck_ = dm_.ReadParam(group, QStringLiteral("VALIDAR_CPF")) != QLatin1String("N");
    tabs_->setCurrentIndex(0);
    // Browse mode locks the bound fields and leaves only the code box enabled.
    setMode(Mode::Browse);
    resize(980, 640);
}

// The code box is not bound to binder_: it holds the key the operator types to load an employee,
// and the event filter loads it on Enter. Enter in the name box moves into the open tab.
void TfrmCadFunc::buildHeader(QWidget* parent, QVBoxLayout* layout)
{
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Código"), parent));
    code_ = new QLineEdit(parent);
    code_->setObjectName(QStringLiteral("edtCODIGO_FU"));
    // Up to nine digits, no sign, matching what loadCode parses.
    code_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), code_));
    code_->setFixedWidth(80);
    code_->installEventFilter(this);
    top->addWidget(code_);
    auto* nameCaption = new QLabel(QStringLiteral("Nome"), parent);
    captions_.insert(QStringLiteral("NOME_FU"), nameCaption);
    top->addWidget(nameCaption);
    auto* name = new QLineEdit(parent);
    name->setObjectName(QStringLiteral("edtNOME_FU"));
    name->setMaxLength(40);
    binder_.bind(QStringLiteral("NOME_FU"), name, Kind::Text);
    name->installEventFilter(this);
    top->addWidget(name, 1);
    layout->addLayout(top);
}

namespace {

// Lays the fields out in rows of `perRow` caption/field pairs and binds them.
template <size_t N>
void placeFields(const FieldDef (&defs)[N], QWidget* parent, QGridLayout* grid, int perRow, FormBinder& binder,
                 QHash<QString, QLabel*>& captions, QHash<QString, QHBoxLayout*>& cells)
{
    // slot counts captioned fields only; joined fields reuse the last cell and take no slot.
    int slot = -1;
    QHBoxLayout* cell = nullptr;
    for (const FieldDef& def : defs) {
        const QString column = QString::fromLatin1(def.column);
        QWidget* widget = makeWidget(def, parent);
        binder.bind(column, widget, def.kind);
        // Goes in front of the cell's trailing stretch, so it sits right beside the previous
        // field.
        if (!def.caption && cell) {
            cell->insertWidget(cell->count() - 1, widget);
            // Joined fields map to the cell they share, so a later lookup by either column finds
            // the same layout.
            cells.insert(column, cell);
            continue;
        }
        ++slot;
        // Two grid columns per pair: with perRow 3, the fifth captioned field (slot 4) lands in
        // row 1, caption in column 2 and cell in column 3.
        const int row = slot / perRow;
        const int column0 = (slot % perRow) * 2;
        auto* label = new QLabel(QString::fromUtf8(def.caption), parent);
        label->setBuddy(widget);
        captions.insert(column, label);
        cell = new QHBoxLayout;
        cell->setContentsMargins(0, 0, 0, 0);
        cell->addWidget(widget);
        cell->addStretch();
        // These kinds get stretch factor 1 against the spacer's 0, so they take the spare width;
        // dates, masked and integer boxes keep their own width.
        if (def.kind == Kind::Lookup || def.kind == Kind::Text || def.kind == Kind::Money
            || def.kind == Kind::Choice || def.kind == Kind::IntegerChoice)
            cell->setStretch(0, 1);
        grid->addWidget(label, row, column0, Qt::AlignRight | Qt::AlignVCenter);
        grid->addLayout(cell, row, column0 + 1);
        cells.insert(column, cell);
    }
}

}  // namespace

// A grid of labor fields with the photo panel on its right.
QWidget* TfrmCadFunc::buildLaborTab()
{
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    auto* grid = new QGridLayout;
    QHash<QString, QHBoxLayout*> cells;
    placeFields(kLaborFields, page, grid, 3, binder_, captions_, cells);
    row->addLayout(grid, 1);

    dependentes_ = new QPushButton(QStringLiteral("Dependentes"), page);
    dependentes_->setObjectName(QStringLiteral("btnDependentes"));
    dependentes_->setAutoDefault(false);
    // Needs NUMDEPEND_FU with a caption in kLaborFields, or no cell would come back here; the
    // button goes before the stretch, right of the count box.
    QHBoxLayout* dependantsCell = cells.value(QStringLiteral("NUMDEPEND_FU"));
    dependantsCell->insertWidget(dependantsCell->count() - 1, dependentes_);
    connect(dependentes_, &QPushButton::clicked, this, &TfrmCadFunc::openDependants);

    // The photo: a chooser whose text is not typed and the picture it names.
    auto* photoBox = new QVBoxLayout;
    photoBox->addWidget(new QLabel(QStringLiteral("Foto"), page));
    auto* chooser = new QHBoxLayout;
    // Bound to FOTO_FU so the chosen path is saved with the employee; only browseForPhoto and
    // setPhotoFile change its text.
    photoPath_ = new QLineEdit(page);
    photoPath_->setObjectName(QStringLiteral("edtFOTO_FU"));
    photoPath_->setReadOnly(true);
    photoPath_->setMaxLength(255);
    binder_.bind(QStringLiteral("FOTO_FU"), photoPath_, Kind::Text);
    photoBrowse_ = new QPushButton(QStringLiteral("..."), page);
    photoBrowse_->setObjectName(QStringLiteral("btnFoto"));
    photoBrowse_->setAutoDefault(false);
    photoBrowse_->setFixedWidth(30);
    chooser->addWidget(photoPath_);
    chooser->addWidget(photoBrowse_);
    photoBox->addLayout(chooser);
    photo_ = new QLabel(page);
    photo_->setObjectName(QStringLiteral("imgFoto"));
    photo_->setScaledContents(true);
    photo_->setFixedSize(150, 180);
    photo_->setFrameShape(QFrame::Box);
    // Stays hidden until showPhoto finds a file at the stored path.
    photo_->hide();
    photoBox->addWidget(photo_);
    photoBox->addStretch();
    auto* photoPanel = new QWidget(page);
    photoPanel->setFixedWidth(170);
    photoPanel->setLayout(photoBox);
    row->addWidget(photoPanel);
    connect(photoBrowse_, &QPushButton::clicked, this, &TfrmCadFunc::browseForPhoto);
    return page;
}

// Three titled group boxes, each with its own grid, so each group's rows start at the top of its
// box.
QWidget* TfrmCadFunc::buildAdditionalTab()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    QHash<QString, QHBoxLayout*> cells;
    auto group = [&](const QString& title) {
        auto* box = new QGroupBox(title, page);
        auto* grid = new QGridLayout(box);
        layout->addWidget(box);
        return grid;
    };
    // The cells hash is shared across groups, but placeFields starts a fresh cell for each group.
    placeFields(kPersonalFields, page, group(QStringLiteral(" Dados Pessoais ")), 3, binder_, captions_, cells);
    placeFields(kBankFields, page, group(QStringLiteral(" Dados Bancários ")), 3, binder_, captions_, cells);
    placeFields(kExamFields, page, group(QStringLiteral(" Exames Periódicos ")), 3, binder_, captions_, cells);
    layout->addStretch();
    return page;
}

// One memo box bound to OBS_FU fills the tab.
QWidget* TfrmCadFunc::buildNotesTab()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* notes = new QPlainTextEdit(page);
    notes->setObjectName(QStringLiteral("edtOBS_FU"));
    binder_.bind(QStringLiteral("OBS_FU"), notes, Kind::Memo);
    layout->addWidget(notes);
    return page;
}

QWidget* TfrmCadFunc::buildFixedEntriesTab()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    // The model reads the fixed-entry record set directly; refresh() is called after each change
    // made through data_.
    fixedModel_.setRecordSet(&data_.fixedEntries());
    // Descrição has no database column and is not editable; its text comes through fixedProxy_.
    fixedModel_.setColumns({{QStringLiteral("TIPOLANC_FL"), QStringLiteral("Código"), true},
                            {QString(), QStringLiteral("Descrição"), false},
                            {QStringLiteral("QTDE_FL"), QStringLiteral("Quantidade"), true},
                            {QStringLiteral("VALOR_FL"), QStringLiteral("Valor"), true},
                            {QStringLiteral("COMPETENCIA_FL"), QStringLiteral("Ordem"), true}});
    // Built over the code column 0 and the Descrição column 1; loadLookups gives it the map from
    // entry-type code to description.
    fixedProxy_ = new LookupColumnProxy(0, 1, this);
    fixedProxy_->setSourceModel(&fixedModel_);
    auto* fixedGrid = new core::DataGrid(page);
    // Quantidade and Valor are the numeric columns.
    fixedGrid->setNumericColumns({2, 3});
    fixedGrid_ = fixedGrid;
    fixedGrid_->setObjectName(QStringLiteral("grdBeneficios"));
    fixedGrid_->setModel(fixedProxy_);
    fixedGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    fixedGrid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The type's cell editor lists the types by their texts, with its arrow.
    core::FitColumns(fixedGrid_, {{0, QStringLiteral("CALCULAR SALÁRIO FAMILIA")},
                                  {2, QStringLiteral("9.999,99")},
                                  {3, QStringLiteral("99.999,99")},
                                  {4, QStringLiteral("DECIMO TERCEIRO")}});
    fixedGrid_->verticalHeader()->hide();
    layout->addWidget(fixedGrid_, 1);
    auto* buttons = new QHBoxLayout;
    novoBeneficio_ = new QPushButton(QStringLiteral("&Novo Beneficio"), page);
    novoBeneficio_->setObjectName(QStringLiteral("btnNovoBeneficio"));
    excluirBeneficio_ = new QPushButton(QStringLiteral("Excluir Beneficio"), page);
    excluirBeneficio_->setObjectName(QStringLiteral("btnExcluirBeneficio"));
    for (QPushButton* b : {novoBeneficio_, excluirBeneficio_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(novoBeneficio_, &QPushButton::clicked, this, &TfrmCadFunc::novoBeneficio);
    connect(excluirBeneficio_, &QPushButton::clicked, this, &TfrmCadFunc::excluirBeneficio);
    return page;
}

// Read-only grid: entries are added and changed only through TfrmAgendamento.
QWidget* TfrmCadFunc::buildAgendaTab()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    agendaModel_.setRecordSet(&data_.agenda());
    agendaModel_.setColumns({{QStringLiteral("DIA_FA"), QStringLiteral("Dia"), false},
                             {QStringLiteral("MES_FA"), QStringLiteral("Mês"), false},
                             {QStringLiteral("ANO_FA"), QStringLiteral("Ano"), false},
                             {QStringLiteral("HORA_FA"), QStringLiteral("Hora"), false},
                             {QStringLiteral("DESC_AGENDAMENTO_FA"), QStringLiteral("Descrição"), false},
                             {QStringLiteral("TIPO_AGENDAMENTO_FA"), QStringLiteral("Tipo Agendamento"), false}});
    // Both arguments point at the Tipo Agendamento column; loadLookups gives it the map of the FA
    // table.
    agendaProxy_ = new LookupColumnProxy(5, 5, this);
    agendaProxy_->setSourceModel(&agendaModel_);
    agendaGrid_ = new QTableView(page);
    agendaGrid_->setObjectName(QStringLiteral("grdAgenda"));
    agendaGrid_->setModel(agendaProxy_);
    agendaGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    agendaGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    agendaGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    agendaGrid_->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    core::FitColumns(agendaGrid_, {{3, QStringLiteral("99:99")}, {5, QStringLiteral("EXAME PERIODICO")}});
    agendaGrid_->verticalHeader()->hide();
    layout->addWidget(agendaGrid_, 1);
    auto* buttons = new QHBoxLayout;
    novoAgendamento_ = new QPushButton(QStringLiteral("Novo Agendamento"), page);
    novoAgendamento_->setObjectName(QStringLiteral("btnNovoAgendamento"));
    excluirAgendamento_ = new QPushButton(QStringLiteral("Excluir Agendamento"), page);
    excluirAgendamento_->setObjectName(QStringLiteral("btnExcluirAgendamento"));
    for (QPushButton* b : {novoAgendamento_, excluirAgendamento_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(novoAgendamento_, &QPushButton::clicked, this, &TfrmCadFunc::novoAgendamento);
    connect(excluirAgendamento_, &QPushButton::clicked, this, &TfrmCadFunc::excluirAgendamento);
    // A double-click opens that row for editing; openAgenda ignores it in Browse mode.
    connect(agendaGrid_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { openAgenda(index.row()); });
    return page;
}

// Fills every list-backed field and the grid lookups from the database and the fixed lists.
void TfrmCadFunc::loadLookups()
{
    fb::Connection& connection = dm_.connection();
    const QString code = QStringLiteral("COD_TA");
    const QString text = QStringLiteral("DESC_TA");
    QHash<QString, Items> tables;
    // Queried once and given to every UFS field: RG, CNH and address states.
    const Items states = readItems(connection, QStringLiteral("select * from ufs order by uf_uf"),
                                   QStringLiteral("UF_UF"), QStringLiteral("UF_UF"));
    auto fill = [&](const FieldDef& def) {
        if (!def.source)
            return;
        const QString source = QString::fromLatin1(def.source);
        QWidget* widget = field(QString::fromLatin1(def.column));
        Items items;
        if (source == QLatin1String("UFS")) {
            items = states;
        } else if (def.kind == Kind::Lookup) {
            // Each general-table number is queried at most once, even if several fields named it.
            if (!tables.contains(source))
                tables.insert(source, readItems(connection, lookupSql(source), code, text));
            items = tables.value(source);
        } else {
            items = fixedList(source);
        }
        // A lookup takes the pairs as they are; a combo shows the text and keeps the code as item
        // data.
        if (auto* lookup = qobject_cast<LookupField*>(widget)) {
            lookup->setItems(items);
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            combo->clear();
            for (const auto& [itemCode, itemText] : items)
                combo->addItem(itemText, itemCode);
            // No item is chosen until a record is loaded, so an empty form shows no state or
            // status.
            combo->setCurrentIndex(-1);
        }
    };
    for (const FieldDef& def : kLaborFields)
        fill(def);
    for (const FieldDef& def : kPersonalFields)
        fill(def);
    for (const FieldDef& def : kBankFields)
        fill(def);
    for (const FieldDef& def : kExamFields)
        fill(def);
    if (auto* tr = field(QStringLiteral("TP_RECISAO_FU")))
        tr->setToolTip(QStringLiteral("Cadastro Tabela TR"));
    if (auto* te = field(QStringLiteral("TP_EXAME_FU")))
        te->setToolTip(QStringLiteral("Cadastro Tabela TE"));

    // Fixed entries: the type and order lists; agenda: the agenda types.
    payroll::TdmLancFixos& lists = data_.fixedEntryLists();
    Items types;
    QHash<QString, QString> typeNames;
    for (const payroll::EntryTypeChoice& type : lists.typeList()) {
        types.append({QString::number(type.code), type.description});
        typeNames.insert(QString::number(type.code), type.description);
    }
    fixedProxy_->setLookup(typeNames);
    fixedGrid_->setItemDelegateForColumn(0, new payroll::CodeComboDelegate(types, fixedGrid_));
    // The Ordem column offers the order list as its choices.
    fixedGrid_->setItemDelegateForColumn(4, new payroll::CodeComboDelegate(lists.orderList(), fixedGrid_));
    QHash<QString, QString> agendaTypes;
    for (const auto& [typeCode, typeText] :
         readItems(connection, QStringLiteral("select COD_TA, DESC_TA from TABELA where NUM_TA = 'FA' order by DESC_TA"),
                   code, text))
        agendaTypes.insert(typeCode, typeText);
    agendaProxy_->setLookup(agendaTypes);
}

// Sets the mode and makes the button bar, the fields and the tab buttons match it.
void TfrmCadFunc::setMode(Mode mode)
{
    mode_ = mode;
    buttons_->setState(mode == Mode::Browse  ? core::RegisterButtonBar::State::Browse
                       : mode == Mode::Edit ? core::RegisterButtonBar::State::Edit
                                            : core::RegisterButtonBar::State::Insert);
    const bool editing = mode != Mode::Browse;
    binder_.setEditable(editing);
    // Read-only in every mode, so the path changes only through the chooser.
    photoPath_->setReadOnly(true);
    photoBrowse_->setEnabled(editing);
    // The key box is locked while editing, so the typed code cannot drift from the record being
    // edited.
    code_->setEnabled(!editing);
    for (QPushButton* b : {dependentes_, novoBeneficio_, excluirBeneficio_, novoAgendamento_, excluirAgendamento_})
        b->setEnabled(editing);
    // The fixed-entry grid takes edits only while editing; the agenda grid never does.
    fixedGrid_->setEditTriggers(editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                              | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                                        : QAbstractItemView::NoEditTriggers);
}

void TfrmCadFunc::refreshLists()
{
    fixedModel_.refresh();
    agendaModel_.refresh();
}

// Loads the bound fields from the employee record, then the code box, the photo and both grids.
void TfrmCadFunc::showEmployee()
{
    core::RecordSet& employee = data_.employee();
    binder_.load(employee);
    // An empty set still counts as having a row while it is inserting, so a new employee shows its
    // code.
    const bool hasRow = employee.isActive() && (!employee.isEmpty() || employee.state() == core::RecordSet::State::Insert);
    // Five digits, zero padded: code 42 shows as "00042".
    code_->setText(hasRow ? QStringLiteral("%1").arg(employee.value(QStringLiteral("CODIGO_FU")).toInt(), 5, 10, QChar(u'0'))
                          : QString());
    showPhoto(photoPath_->text());
    refreshLists();
}

// A missing or non-file path clears and hides the picture instead of showing an empty frame.
void TfrmCadFunc::showPhoto(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        photo_->clear();
        photo_->hide();
        return;
    }
    photo_->setPixmap(QPixmap(path));
    photo_->show();
}

// Brings the field named by a failed check into view and gives it focus.
void TfrmCadFunc::focusField(const QString& column)
{
    QWidget* target = nullptr;
    // A fixed-entry type failure focuses the grid and selects the row the record set is on, when
    // it is on one.
    if (column == QLatin1String("TIPOLANC_FL")) {
        target = fixedGrid_;
        const int row = data_.fixedEntries().recNo();
        if (row >= 0)
            fixedGrid_->setCurrentIndex(fixedProxy_->index(row, 0));
    } else {
        target = field(column);
        // A lookup takes focus in its code box.
        if (auto* lookup = qobject_cast<LookupField*>(target))
            target = lookup->codeBox();
    }
    if (!target)
        return;
    // Switches to whichever tab holds the target, so focus lands on a visible widget.
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->widget(i)->isAncestorOf(target))
            tabs_->setCurrentIndex(i);
    target->setFocus();
}

void TfrmCadFunc::report(const CheckFailure& failure)
{
    // Errors and warnings differ only in the dialog shown; both then move focus to the field.
    if (failure.kind == CheckFailure::Kind::Error)
        core::Dialogs::Error(failure.text, this);
    else
        core::Dialogs::Warning(failure.text, this);
    focusField(failure.field);
}

// Opens the employee whose code is typed in the key box.
void TfrmCadFunc::loadCode()
{
    bool ok = false;
    const int code = code_->text().trimmed().toInt(&ok);
    // Blank text, letters, zero or negatives warn and keep focus in the key box.
    if (!ok || code <= 0) {
        core::Dialogs::Warning(QStringLiteral("Código inválido."), this);
        code_->setFocus();
        return;
    }
    try {
        data_.OpenEmployee(code);
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    showEmployee();
    // If OpenEmployee leaves the record set in Insert state, the form goes to Insert mode;
    // otherwise it stays in Browse.
    setMode(data_.employee().state() == core::RecordSet::State::Insert ? Mode::Insert : Mode::Browse);
    field(QStringLiteral("NOME_FU"))->setFocus();
}

// Writes the next free code into the key box and opens it like a typed code.
void TfrmCadFunc::novo()
{
    try {
        code_->setText(QString::number(data_.NextEmployeeCode()));
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    loadCode();
}

void TfrmCadFunc::alterar()
{
    core::RecordSet& employee = data_.employee();
    // Counts as loaded only when the open record matches the typed code; otherwise the typed code
    // is opened first.
    const bool loaded = employee.isActive() && !employee.isEmpty()
        && data_.currentEmployee() == code_->text().trimmed().toInt();
    if (!loaded) {
        loadCode();
        // Stops when that load went to Insert mode or found no row, so edit() runs only on an
        // existing employee.
        if (mode_ != Mode::Browse || !employee.isActive() || employee.isEmpty())
            return;
    }
    employee.edit();
    setMode(Mode::Edit);
    field(QStringLiteral("NOME_FU"))->setFocus();
}

// Stores the bound fields, runs the employee checks and saves.
void TfrmCadFunc::gravar()
{
    // Nothing to save; setting Browse again just brings the controls back to match.
    if (mode_ == Mode::Browse) {
        setMode(Mode::Browse);
        return;
    }
    core::RecordSet& employee = data_.employee();
    try {
        // Insert state is left alone; a browsing record is put into edit so store can write to it.
        if (employee.state() == core::RecordSet::State::Browse)
            employee.edit();
        if (const auto failure = binder_.store(employee)) {
            report(*failure);
            return;
        }
        const EmployeeChecks checks(dm_.connection(), dm_.CurrentCompany, cpfCheck_);
        // Checks take the company, the CPF setting and the number of dependant rows, which the
        // checks can compare with the declared count.
        if (const auto failure = checks.check(employee, data_.dependants().rowCount())) {
            report(*failure);
            return;
        }
        data_.SaveEmployee();
    } catch (const payroll::RuleError& e) {
        refreshLists();
        report({e.field(), e.text(), CheckFailure::Kind::Error, -1});
        return;
    } catch (const fb::Error& e) {
        refreshLists();
        core::Dialogs::ShowError(e.message(), this);
        return;
    } catch (const std::exception& e) {
        refreshLists();
        core::Dialogs::ShowError(QString::fromUtf8(e.what()), this);
        return;
    }
    setMode(Mode::Browse);
    showEmployee();
}

// Deletes only from Edit mode and only after the operator confirms.
void TfrmCadFunc::excluir()
{
    if (mode_ != Mode::Edit)
        return;
    if (!core::Dialogs::Confirm(QStringLiteral("Confirma exclusão do funcionário ?"), this))
        return;
    try {
        const int code = int(data_.employee().value(QStringLiteral("CODIGO_FU")).toInt());
        // An employee with sheet entries cannot be deleted.
        if (data_.CountEmployeeSheets(code) > 0) {
            core::Dialogs::Warning(
                QStringLiteral("Exclusão não permitida. Já existem lançamentos para este funcionário."), this);
            return;
        }
        data_.DeleteEmployee();
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    // The form is emptied after deletion, since there is no longer an employee to show.
    binder_.clear();
    code_->clear();
    showPhoto(QString());
    refreshLists();
    setMode(Mode::Browse);
}

// Drops pending changes and shows the record as it now stands.
void TfrmCadFunc::desistir()
{
    data_.CancelEmployee();
    showEmployee();
    setMode(Mode::Browse);
}

void TfrmCadFunc::pesquisar()
{
    TfrmPesqFuncionario dialog(dm_.connection(), dm_.CurrentCompany, this);
    if (runDialog_(dialog) != QDialog::Accepted)
        return;
    // An accepted search without a chosen code changes nothing.
    const std::optional<int> code = dialog.chosenCode();
    if (!code)
        return;
    code_->setText(QString::number(*code));
    loadCode();
}

void TfrmCadFunc::openDependants()
{
    if (mode_ == Mode::Browse)
        return;
    // Non-numeric text in the count box counts as 0 dependants.
    const int declared = static_cast<QLineEdit*>(field(QStringLiteral("NUMDEPEND_FU")))->text().trimmed().toInt();
    const QString name = static_cast<QLineEdit*>(field(QStringLiteral("NOME_FU")))->text();
    TfrmCadDependentes dialog(data_, name, declared, this);
    runDialog_(dialog);
}

// Adds a fixed entry, posts it at once, and opens the type editor on the last grid row.
void TfrmCadFunc::novoBeneficio()
{
    if (mode_ == Mode::Browse)
        return;
    data_.NewFixedEntry();
    data_.fixedEntries().post();
    fixedModel_.refresh();
    // Expects the new entry to appear as the last row after refresh.
    const QModelIndex type = fixedProxy_->index(fixedProxy_->rowCount() - 1, 0);
    fixedGrid_->setCurrentIndex(type);
    fixedGrid_->setFocus();
    fixedGrid_->edit(type);
}

void TfrmCadFunc::excluirBeneficio()
{
    core::RecordSet& entries = data_.fixedEntries();
    if (mode_ == Mode::Browse || entries.isEmpty())
        return;
    if (!core::Dialogs::Confirm(QStringLiteral("Confirma a Exclusão do Lançamento Selecionado?"), this))
        return;
    // With no current cell the first entry is deleted.
    const QModelIndex current = fixedGrid_->currentIndex();
    entries.moveTo(current.isValid() ? current.row() : 0);
    entries.remove();
    fixedModel_.refresh();
}

// Opens TfrmAgendamento on a new agenda entry made by data_.
void TfrmCadFunc::novoAgendamento()
{
    if (mode_ == Mode::Browse)
        return;
    data_.NewAgendaEntry();
    TfrmAgendamento window(data_, this);
    runDialog_(window);
    // Whatever ended the window, nothing stays half-typed.
    data_.agenda().cancel();
    agendaModel_.refresh();
}

// Row numbers of the grid and the record set match, so the check rejects rows out of range.
void TfrmCadFunc::openAgenda(int row)
{
    core::RecordSet& agenda = data_.agenda();
    if (mode_ == Mode::Browse || row < 0 || row >= agenda.rowCount())
        return;
    agenda.moveTo(row);
    agenda.edit();
    TfrmAgendamento window(data_, this);
    runDialog_(window);
    agenda.cancel();
    agendaModel_.refresh();
}

void TfrmCadFunc::excluirAgendamento()
{
    core::RecordSet& agenda = data_.agenda();
    if (mode_ == Mode::Browse || agenda.isEmpty())
        return;
    if (!core::Dialogs::Confirm(QStringLiteral("Confirma a Exclusão do Agendamento Selecionado?"), this))
        return;
    const QModelIndex current = agendaGrid_->currentIndex();
    agenda.moveTo(current.isValid() ? current.row() : 0);
    agenda.remove();
    agendaModel_.refresh();
}

// Ignored in Browse mode, so a photo changes only while editing.
void TfrmCadFunc::setPhotoFile(const QString& path)
{
    if (mode_ == Mode::Browse)
        return;
    photoPath_->setText(path);
    showPhoto(path);
}

// A cancelled file dialog gives an empty path and leaves the photo as it was.
void TfrmCadFunc::browseForPhoto()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Foto"), QString(),
                                                      QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp)"));
    if (!path.isEmpty())
        setPhotoFile(path);
}

void TfrmCadFunc::showEvent(QShowEvent* event)
{
    core::TfrmBase::showEvent(event);
    // Opened while another screen has an employee loaded: show its code.
    const core::RecordSet& employee = data_.employee();
    // Only fills an empty key box, never overwrites a typed code.
    if (mode_ == Mode::Browse && employee.isActive() && !employee.isEmpty() && code_->text().isEmpty())
        code_->setText(QStringLiteral("%1").arg(employee.value(QStringLiteral("CODIGO_FU")).toInt(), 5, 10, QChar(u'0')));
}

// Closes the employee and dependant record sets and always lets the window close; unsaved changes
// are not asked about.
void TfrmCadFunc::closeEvent(QCloseEvent* event)
{
    data_.employee().close();
    data_.dependants().close();
    event->accept();
}

bool TfrmCadFunc::focusFirstFieldOfTab()
{
    // Enter from the name goes into the open tab, not onto its tab bar.
    QWidget* page = tabs_->currentWidget();
    // Walks the focus chain from the page, stopping when it comes back to the page or reaches the
    // window.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        // First widget inside the page that is enabled, visible within the page and takes Tab
        // focus.
        if (page->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(page) && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (w == this)
            break;
    }
    return false;
}

// Enter in the key box loads the code; Enter in the name box goes into the open tab.
bool TfrmCadFunc::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == code_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            loadCode();
            return true;
        }
    }
    if (watched == field(QStringLiteral("NOME_FU")) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // If the open tab has nothing to focus, the key goes on to the base filter.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && focusFirstFieldOfTab())
            return true;
    }
    return core::TfrmBase::eventFilter(watched, event);
}

}  // namespace employees
