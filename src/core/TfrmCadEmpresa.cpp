#include "core/TfrmCadEmpresa.h"

#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPesquisa.h"
#include "platform/firebird/Error.h"

#include <QComboBox>
#include <utility>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

const FieldSpec kFields[] = {
    {"CODIGO_EM", "Código", 9, nullptr, FieldBinder::Kind::Integer},
    {"NOME_EM", "Nome", 40, nullptr, FieldBinder::Kind::Text},
    {"CNPJ_EM", "CNPJ", 14, nullptr, FieldBinder::Kind::Digits},
    {"INSC_EM", "Inscrição", 15, nullptr, FieldBinder::Kind::Text},
    {"FONE_EM", "Fone", 0, "(99)0000-0000;_", FieldBinder::Kind::Digits},
    {"ENDERECO_EM", "Endereço", 40, nullptr, FieldBinder::Kind::Text},
    {"NUMERO_EM", "Número", 10, nullptr, FieldBinder::Kind::Text},
    {"COMPLEMENTO_EM", "Compl.", 15, nullptr, FieldBinder::Kind::Text},
    {"BAIRRO_EM", "Bairro", 30, nullptr, FieldBinder::Kind::Text},
    {"CIDADE_EM", "Cidade", 30, nullptr, FieldBinder::Kind::Text},
    {"CEP_EM", "CEP", 0, "00000-999;_", FieldBinder::Kind::Digits},
};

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
        if (column == QLatin1String("CODIGO_EM"))
            edit->setEnabled(false);
        grid->addWidget(new QLabel(QString::fromUtf8(field.label), this), row, 0);
        grid->addWidget(edit, row, 1);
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

    const fb::ResultSet ufs = dm_.connection().query(QStringLiteral("SELECT * FROM UFS ORDER BY UF_UF"));
    for (const auto& r : ufs.rows)
        uf_->addItem(r[size_t(ufs.columnIndex(QStringLiteral("UF_UF")))].toString(),
                     r[size_t(ufs.columnIndex(QStringLiteral("UF_UF")))].toString());

    connect(buttons_, &RegisterButtonBar::novoClicked, this, &TfrmCadEmpresa::novo);
    connect(buttons_, &RegisterButtonBar::alterarClicked, this, &TfrmCadEmpresa::alterar);
    connect(buttons_, &RegisterButtonBar::gravarClicked, this, &TfrmCadEmpresa::gravar);
    connect(buttons_, &RegisterButtonBar::excluirClicked, this, &TfrmCadEmpresa::excluir);
    connect(buttons_, &RegisterButtonBar::desistirClicked, this, &TfrmCadEmpresa::desistir);
    connect(buttons_, &RegisterButtonBar::pesquisarClicked, this, &TfrmCadEmpresa::pesquisar);
    connect(buttons_, &RegisterButtonBar::fecharClicked, this, [this] { window()->close(); });
    setEditing(RegisterButtonBar::State::Browse);
}

QLineEdit* TfrmCadEmpresa::field(const QString& column) const { return fields_.value(column); }

void TfrmCadEmpresa::setEditing(RegisterButtonBar::State state)
{
    buttons_->setState(state);
    const bool editing = state != RegisterButtonBar::State::Browse;
    binder_.setEnabled(editing);
    if (editing && protectedFields_)
        for (const char* column : {"NOME_EM", "CNPJ_EM", "INSC_EM"})
            fields_.value(QString::fromLatin1(column))->setReadOnly(true);
    buttons_->excluir()->setEnabled(state == RegisterButtonBar::State::Edit);
}

void TfrmCadEmpresa::showCompany(int code, bool inserting)
{
    RecordSet& company = dm_.OpenCompany(code);
    binder_.load(company);
    protectedFields_ = dm_.CompanyHasSheets(code);
    setEditing(inserting ? RegisterButtonBar::State::Insert : RegisterButtonBar::State::Browse);
}

void TfrmCadEmpresa::novo()
{
    try {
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
    if (dialog.exec() == QDialog::Accepted && dialog.hasChoice())
        load(int(dialog.chosen(QStringLiteral("CODIGO_EM")).toInt()));
}

void TfrmCadEmpresa::alterar()
{
    RecordSet& company = dm_.shared(SharedSet::Companies);
    if (!company.isActive() || company.isEmpty())
        return;
    company.edit();
    setEditing(RegisterButtonBar::State::Edit);
    fields_.value(QStringLiteral("NOME_EM"))->setFocus();
}

void TfrmCadEmpresa::gravar()
{
    RecordSet& company = dm_.shared(SharedSet::Companies);
    try {
        binder_.store(company);
        // Required columns get the screen's message, not the server's.
        for (const auto& [column, text] : {std::pair{QStringLiteral("NOME_EM"), QStringLiteral("Informe o nome da empresa.")},
                                           std::pair{QStringLiteral("CNPJ_EM"), QStringLiteral("Informe o CNPJ da empresa.")}}) {
            if (company.value(column).toString().trimmed().isEmpty()) {
                Dialogs::Warning(text, this);
                if (QLineEdit* edit = field(column))
                    edit->setFocus();
                return;
            }
        }
        if (buttons_->state() == RegisterButtonBar::State::Insert) {
            const qint64 found = dm_.connection()
                                     .query(QStringLiteral("select count(*) as QTDE from EMPRESA\nwhere CNPJ_EM = :CNPJ"),
                                            {{QStringLiteral("CNPJ"), company.value(QStringLiteral("CNPJ_EM"))}})
                                     .scalar(0)
                                     .toInt();
            if (found > 0) {
                Dialogs::Information(QStringLiteral("Já Existe outra Empresa Cadastrada com esse Cnpj."), this,
                                     QStringLiteral("Cadastrar empresa"));
                return;
            }
        }
        company.post();
        company.applyUpdates(dm_.connection());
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
        if (dm_.CompanyHasSheets(code)) {
            Dialogs::Warning(QStringLiteral("Exclusão não permitida. Já existem lançamentos para esta empresa."), this);
            return;
        }
        company.cancel();
        company.remove();
        company.applyUpdates(dm_.connection());
        binder_.clear();
        setEditing(RegisterButtonBar::State::Browse);
    } catch (const fb::Error& e) {
        Dialogs::ShowError(e.message(), this);
    }
}

void TfrmCadEmpresa::desistir()
{
    RecordSet& company = dm_.shared(SharedSet::Companies);
    company.cancelUpdates();
    binder_.load(company);
    setEditing(RegisterButtonBar::State::Browse);
}

}  // namespace core
