/*
 * Company register screen: one line edit per column in kFields plus a UF combo, all bound through
 * binder_ to the shared Companies record set of TdmPrinc. The button bar drives the flow. novo and
 * pesquisar load a company, alterar puts it in edit, and gravar validates, stores and applies.
 * excluir checks the company's rows and deletes it in one transaction, and desistir discards
 * pending changes. setEditing keeps buttons and fields in step with the state, and
 * protectedFields_, set for each loaded company, locks name, CNPJ and registration while editing.
 * The CNPJ is stored as bare characters and shown masked.
 */
#include "core/TfrmCadEmpresa.h"

#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPesquisa.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Transaction.h"
#include "Rotinas/DocumentNumber.h"

#include <QComboBox>
#include <utility>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace core {

namespace {

struct FieldSpec {
    const char* column;
    const char* label;
    int length;
    const char* mask;
    FieldBinder::Kind kind;
};

// A field with a mask gets an input mask and its length is ignored; every other field is limited
// to length characters.
const FieldSpec kFields[] = {
    {"CODIGO_EM", "Código", 9, nullptr, FieldBinder::Kind::Integer},
    {"NOME_EM", "Nome", 40, nullptr, FieldBinder::Kind::Text},
    // Typed with or without its mask ("12.ABC.345/01DE-35"); see cnpjCharacters.
    {"CNPJ_EM", "CNPJ", 18, nullptr, FieldBinder::Kind::Text},
    {"INSC_EM", "Inscrição", 15, nullptr, FieldBinder::Kind::Text},
    {"FONE_EM", "Fone", 20, nullptr, FieldBinder::Kind::Digits},
    {"ENDERECO_EM", "Endereço", 40, nullptr, FieldBinder::Kind::Text},
    {"NUMERO_EM", "Número", 10, nullptr, FieldBinder::Kind::Text},
    {"COMPLEMENTO_EM", "Compl.", 15, nullptr, FieldBinder::Kind::Text},
    {"BAIRRO_EM", "Bairro", 30, nullptr, FieldBinder::Kind::Text},
    {"CIDADE_EM", "Cidade", 30, nullptr, FieldBinder::Kind::Text},
    {"CEP_EM", "CEP", 0, "00000-000;_", FieldBinder::Kind::Digits},
};

// Telephone with area code: 10 digits (landline) or 11 (mobile), shown as
// (99)9999-9999 or (99)99999-9999 and stored as digits.
QString phoneText(const QString& digits)
{
    // Example: 1234567890 becomes (12)3456-7890 and 12345678901 becomes (12)34567-8901; any other
    // count, including a partly typed number, is returned unchanged.
    if (digits.size() == 10)
        return QStringLiteral("(%1)%2-%3").arg(digits.left(2), digits.mid(2, 4), digits.mid(6));
    if (digits.size() == 11)
        return QStringLiteral("(%1)%2-%3").arg(digits.left(2), digits.mid(2, 5), digits.mid(7));
    return digits;
}

const QString kCnpj = QStringLiteral("CNPJ_EM");

// The characters of a CNPJ (or an employer's CPF) as stored: digits, or the
// 14 characters of an alphanumeric CNPJ in upper case.
QString cnpjCharacters(const QString& text)
{
    return QString::fromStdString(rotinas::docnum::Digits(text.toStdString()));
}

}  // namespace

TfrmCadEmpresa::TfrmCadEmpresa(TdmPrinc& dm, QWidget* parent) : TfrmBase(parent), dm_(dm)
{
    setWindowTitle(QStringLiteral("Cadastro de Empresas"));
    setObjectName(QStringLiteral("frmCadEmpresa"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    for (const FieldSpec& field : kFields) {
        const QString column = QString::fromLatin1(field.column);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edt") + column);
        if (field.mask)
            edit->setInputMask(QString::fromLatin1(field.mask));
        else
            edit->setMaxLength(field.length);
        // The code is never typed; it comes from NewCompanyCode or a search.
        if (column == QLatin1String("CODIGO_EM"))
            edit->setEnabled(false);
        if (column == QLatin1String("FONE_EM")) {
            // The validator accepts digits, parentheses, spaces and hyphens, so both bare digits
            // and an already formatted number can be typed; finishing the edit reformats whatever
            // digits are there.
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9() -]*")), edit));
            connect(edit, &QLineEdit::editingFinished, edit, [edit] { edit->setText(phoneText(DigitsOf(edit->text()))); });
        }
        grid->addWidget(new QLabel(QString::fromUtf8(field.label), this), row, 0);
        grid->addWidget(edit, row, 1);
        // fields_ lets the methods below reach an edit by its column name, while binder_ moves
        // values between the edits and the record row.
        fields_.insert(column, edit);
        binder_.bind(column, edit, field.kind);
        ++row;
    }
    uf_ = new QComboBox(this);
    uf_->setObjectName(QStringLiteral("cbUF_EM"));
    grid->addWidget(new QLabel(QStringLiteral("UF"), this), row, 0);
    grid->addWidget(uf_, row, 1);
    binder_.bind(QStringLiteral("UF_EM"), uf_);
    layout->addLayout(grid);
    buttons_ = new RegisterButtonBar(this);
    layout->addWidget(buttons_);

    // The same UF text serves as both the shown item and its data.
    const fb::ResultSet ufs = dm_.connection().query(QStringLiteral("SELECT * FROM UFS ORDER BY UF_UF"));
    for (const auto& r : ufs.rows)
        uf_->addItem(r[size_t(ufs.columnIndex(QStringLiteral("UF_UF")))].toString(),
                     r[size_t(ufs.columnIndex(QStringLiteral("UF_UF")))].toString());
    // No state is chosen until a company is loaded, and TfrmBase leaves combo choices as set here.
    uf_->setCurrentIndex(-1);

    connect(buttons_, &RegisterButtonBar::novoClicked, this, &TfrmCadEmpresa::novo);
    connect(buttons_, &RegisterButtonBar::alterarClicked, this, &TfrmCadEmpresa::alterar);
    connect(buttons_, &RegisterButtonBar::gravarClicked, this, &TfrmCadEmpresa::gravar);
    connect(buttons_, &RegisterButtonBar::excluirClicked, this, &TfrmCadEmpresa::excluir);
    connect(buttons_, &RegisterButtonBar::desistirClicked, this, &TfrmCadEmpresa::desistir);
    connect(buttons_, &RegisterButtonBar::pesquisarClicked, this, &TfrmCadEmpresa::pesquisar);
    connect(buttons_, &RegisterButtonBar::fecharClicked, this, [this] { closeWindow(); });
    setEditing(RegisterButtonBar::State::Browse);
}

QLineEdit* TfrmCadEmpresa::field(const QString& column) const { return fields_.value(column); }

void TfrmCadEmpresa::setEditing(RegisterButtonBar::State state)
{
    buttons_->setState(state);
    const bool editing = state != RegisterButtonBar::State::Browse;
    binder_.setEnabled(editing);
    // Name, CNPJ and registration are made read-only only in editing states, and only for a
    // company that already has sheets.
    if (editing && protectedFields_)
        for (const char* column : {"NOME_EM", "CNPJ_EM", "INSC_EM"})
            fields_.value(QString::fromLatin1(column))->setReadOnly(true);
    // Deleting is possible only in the Edit state, so a company must be opened with Alterar first;
    // Insert and Browse keep the button off.
    buttons_->excluir()->setEnabled(state == RegisterButtonBar::State::Edit);
}

void TfrmCadEmpresa::loadFields(const RecordSet& company)
{
    binder_.load(company);
    showPhone();
    QLineEdit* cnpj = fields_.value(kCnpj);
    // An empty CNPJ stays empty; otherwise the stored characters are shown with the mask.
    if (!cnpj->text().isEmpty())
        cnpj->setText(QString::fromStdString(rotinas::docnum::Mask(cnpjCharacters(cnpj->text()).toStdString())));
}

bool TfrmCadEmpresa::checkCnpj(RecordSet& company, bool inserting)
{
    QLineEdit* edit = fields_.value(kCnpj);
    const QString cnpj = cnpjCharacters(edit->text());
    // A number stored before the check existed is kept as it is while the
    // company's other data change.
    const QString stored = inserting ? QString() : company.value(kCnpj).toString();
    // In insert mode stored is empty, so every number typed for a new company goes through
    // validation.
    if (!cnpj.isEmpty() && cnpj == stored)
        return true;
    if (!rotinas::docnum::IsValid(cnpj.toStdString())) {
        Dialogs::Warning(QStringLiteral("CNPJ inválido. Confira o número e os dígitos verificadores."), this,
                         QStringLiteral("Cadastrar empresa"));
        edit->setFocus();
        return false;
    }
    // Stored values are stripped of dots, slash and hyphen and upper-cased before comparing, so a
    // row saved masked or in lower case still matches. The company's own code is excluded, so
    // saving it again is not counted as a duplicate.
    const qint64 found =
        dm_.connection()
            .query(QStringLiteral("select count(*) as QTDE from EMPRESA\n"
                                  "where upper(replace(replace(replace(CNPJ_EM, '.', ''), '/', ''), '-', '')) = :CNPJ\n"
                                  "and CODIGO_EM <> :CODIGO"),
                   {{QStringLiteral("CNPJ"), cnpj}, {QStringLiteral("CODIGO"), fields_.value(QStringLiteral("CODIGO_EM"))->text().toInt()}})
            .scalar(0)
            .toInt();
    if (found > 0) {
        Dialogs::Information(QStringLiteral("Já Existe outra Empresa Cadastrada com esse Cnpj."), this,
                             QStringLiteral("Cadastrar empresa"));
        edit->setFocus();
        return false;
    }
    return true;
}

void TfrmCadEmpresa::showCompany(int code, bool inserting)
{
    RecordSet& company = dm_.OpenCompany(code);
    loadFields(company);
    protectedFields_ = dm_.CompanyHasSheets(code);
    // protectedFields_ must be set before setEditing, which reads it.
    setEditing(inserting ? RegisterButtonBar::State::Insert : RegisterButtonBar::State::Browse);
}

void TfrmCadEmpresa::novo()
{
    try {
        // The new code is above every code in use, so OpenCompany finds no row and appends one
        // carrying it.
        showCompany(dm_.NewCompanyCode(), true);
        fields_.value(QStringLiteral("NOME_EM"))->setFocus();
    } catch (const fb::Error& e) {
        Dialogs::ShowError(e.message(), this);
    }
}

void TfrmCadEmpresa::load(int code)
{
    try {
        showCompany(code, false);
    } catch (const fb::Error& e) {
        Dialogs::ShowError(e.message(), this);
    }
}

void TfrmCadEmpresa::pesquisar()
{
    TfrmPesquisa dialog(dm_.connection(), SearchRequest::companies(), dm_.CurrentCompany, this);
    // A cancelled dialog, or one closed without a chosen row, leaves the current company on
    // screen.
    if (dialog.exec() == QDialog::Accepted && dialog.hasChoice())
        load(int(dialog.chosen(QStringLiteral("CODIGO_EM")).toInt()));
}

void TfrmCadEmpresa::alterar()
{
    RecordSet& company = dm_.shared(SharedSet::Companies);
    // With no company loaded there is nothing to edit, and the state stays as it is.
    if (!company.isActive() || company.isEmpty())
        return;
    company.edit();
    setEditing(RegisterButtonBar::State::Edit);
    fields_.value(QStringLiteral("NOME_EM"))->setFocus();
}

void TfrmCadEmpresa::showPhone()
{
    QLineEdit* phone = fields_.value(QStringLiteral("FONE_EM"));
    phone->setText(phoneText(DigitsOf(phone->text())));
}

bool TfrmCadEmpresa::masksComplete()
{
    // A half-typed mask must not be stored as if it were the whole value.
    struct Rule {
        const char* column;
        QList<int> lengths;
        const char* message;
    };
    const Rule rules[] = {
        {"CEP_EM", {8}, "CEP incompleto. Informe os 8 dígitos do CEP."},
        {"FONE_EM", {10, 11}, "Telefone incompleto. Informe o DDD e o número, com 10 ou 11 dígitos."},
    };
    for (const Rule& rule : rules) {
        QLineEdit* edit = fields_.value(QString::fromLatin1(rule.column));
        // Example: a CEP typed as 12345-___ has 5 digits and is refused; an empty field has 0
        // digits and passes, so these columns may be left blank.
        const qsizetype digits = DigitsOf(edit->text()).size();
        if (digits > 0 && !rule.lengths.contains(int(digits))) {
            Dialogs::Warning(QString::fromUtf8(rule.message), this);
            edit->setFocus();
            return false;
        }
    }
    return true;
}

void TfrmCadEmpresa::gravar()
{
    RecordSet& company = dm_.shared(SharedSet::Companies);
    // The mask checks run before the try block, since they only show warnings.
    if (!masksComplete())
        return;
    try {
        // Required columns get the screen's message, not the server's.
        for (const auto& [column, text] : {std::pair{QStringLiteral("NOME_EM"), QStringLiteral("Informe o nome da empresa.")},
                                           std::pair{kCnpj, QStringLiteral("Informe o CNPJ da empresa.")}}) {
            if (QLineEdit* edit = field(column); edit && edit->text().trimmed().isEmpty()) {
                Dialogs::Warning(text, this);
                edit->setFocus();
                return;
            }
        }
        // The insert flag comes from the button state, so a new company's CNPJ is always
        // validated.
        if (!checkCnpj(company, buttons_->state() == RegisterButtonBar::State::Insert))
            return;
        binder_.store(company);
        // Replaces the masked text the binder stored with the bare characters, so the row never
        // holds the mask.
        company.setValue(kCnpj, cnpjCharacters(fields_.value(kCnpj)->text()));
        company.post();
        // An error from post or apply jumps to the message below with the screen still in its
        // editing state, so the operator can correct the data and save again.
        company.applyUpdates(dm_.connection());
        // Reloading shows the saved row, with phone and CNPJ formatted again.
        loadFields(company);
        setEditing(RegisterButtonBar::State::Browse);
    } catch (const fb::Error& e) {
        Dialogs::ShowError(e.message(), this);
    }
}

void TfrmCadEmpresa::excluir()
{
    RecordSet& company = dm_.shared(SharedSet::Companies);
    if (!Dialogs::Confirm(QStringLiteral("Confirma exclusão da empresa ?"), this))
        return;
    try {
        const int code = int(company.value(QStringLiteral("CODIGO_EM")).toInt());
        // The check and the deletion share one transaction.
        fb::Transaction tx(dm_.connection());
        const QString refusal = dm_.CompanyDeletionRefusal(code, &tx);
        // A refusal returns before anything is removed, and the transaction is never committed.
        if (!refusal.isEmpty()) {
            Dialogs::Warning(refusal, this);
            return;
        }
        // Any pending edit is cancelled first so the row is removed as stored, not as edited.
        company.cancel();
        company.remove();
        try {
            company.applyIn(tx);
            tx.commit();
        } catch (const fb::Error&) {
            // On failure the removal is undone in the record set so the row stays present, and the
            // error goes on to the message below.
            company.cancelUpdates();
            throw;
        }
        // The change log is cleared only after the commit succeeded.
        company.mergeChangeLog();
        binder_.clear();
        setEditing(RegisterButtonBar::State::Browse);
        if (code == dm_.CurrentCompany) {
            // The program cannot go on working for a company that is gone.
            dm_.CurrentCompany = 0;
            // Listeners must choose another company; CurrentCompany is already 0 when they run.
            emit currentCompanyDeleted();
        }
    } catch (const fb::Error& e) {
        Dialogs::ShowError(e.message(), this);
    }
}

void TfrmCadEmpresa::desistir()
{
    RecordSet& company = dm_.shared(SharedSet::Companies);
    // Discards every pending change, including a row appended for a new company, before the fields
    // are reloaded from what remains.
    company.cancelUpdates();
    loadFields(company);
    setEditing(RegisterButtonBar::State::Browse);
}

}  // namespace core
