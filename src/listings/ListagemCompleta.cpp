/*
 * Prints one block per result row on a TextPrinter. print registers header as the new-page
 * callback; line_ holds the current line, and advance moves it and breaks the page. After the
 * rows, it prints the optional functions summary and the complementary info from ListagemResumida,
 * then clears the callback.
 */
#include "listings/ListagemCompleta.h"

#include "Rotinas/CpfCnpj.h"
#include "core/BrFormat.h"
#include "listings/ListagemResumida.h"
#include "platform/textprinter/TextPrinter.h"

#include <algorithm>

namespace listings {

using textprinter::TextFont;

namespace {
const TextFont kFont = TextFont::compressed17();

// Nulls print empty, dates and timestamps as dd/MM/yyyy, and other values through
// BrFormat::valueText.
QString text(const fb::Value& v)
{
    if (v.isNull())
        return QString();
    if (v.type() == fb::Value::Type::Timestamp || v.type() == fb::Value::Type::Date)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return core::BrFormat::valueText(v);
}
}  // namespace

void ListagemCompleta::header(int page)
{
    p_.print(1, 1, QString(136, u'-'), kFont);
    p_.printCentered(2, 68, QStringLiteral("LISTAGEM DOS FUNCIONARIOS COMPLETA"), kFont);
    p_.printRight(2, 136, now_.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), kFont);
    p_.printRight(3, 136, QStringLiteral("Pág.: ") + QString::number(page), kFont);
    p_.print(4, 1, QString(136, u'-'), kFont);
    line_ = 5;
}

void ListagemCompleta::advance(int n)
{
    line_ += n;
    if (line_ > 66 - 6)
        p_.newPage();
}

void ListagemCompleta::print(const fb::ResultSet& rs)
{
    // Registered before page 1 so every later page gets its header; cleared at the end so the
    // callback holding this does not outlive print.
    p_.onNewPage([this](int page) { header(page); });
    header(1);
    for (const auto& row : rs.rows) {
        auto v = [&](const char* name) {
            // A column missing from the query yields a null value, so its label prints with
            // nothing after it.
            const int i = rs.columnIndex(QLatin1String(name));
            return i < 0 ? fb::Value() : row[size_t(i)];
        };
        auto t = [&](const char* name) { return text(v(name)); };
        // A field ends before the next one on its line starts (column `next`).
        auto put = [&](int column, const QString& s, int next = 138, bool bold = false) {
            // The text is cut to next - column - 1 characters, so a field ends one blank before
            // the next one starts. For example, put(5, ..., 50) keeps 44 characters, and a field
            // at column 1 keeps 136. std::max stops a negative length.
            p_.print(line_, column, s.left(std::max(0, next - column - 1)), bold ? kFont.withBold() : kFont);
        };
        auto money = [&](const char* name) {
            return v(name).isNull() ? QString() : core::BrFormat::money(v(name));
        };
        put(1, QStringLiteral("Funcionário: ") + t("CODIGO_FU") + u'-' + t("NOME_FU"), 138, true);
        advance();
        put(5, QStringLiteral("Endereço    : ") + t("ENDERECO_FU"), 50);
        put(50, QStringLiteral("Bairro      : ") + t("BAIRRO_FU"), 95);
        put(95, QStringLiteral("Cidade      : ") + t("CIDADE_FU"), 120);
        put(120, QStringLiteral("UF: ") + t("UF_FU"));
        advance(2);
        put(5, QStringLiteral("Fone        : ") + t("FONE_FU"), 50);
        put(50, QStringLiteral("Celular     : ") + t("CELULAR_FU"), 95);
        put(95, QStringLiteral("Naturalidade: ") + t("NATURALIDADE_FU"));
        advance();
        // Values other than M and F leave the sex field out.
        const QString sex = t("SEXO_FU").trimmed();
        if (sex == QLatin1String("M") || sex == QLatin1String("F"))
            put(5, sex == QLatin1String("M") ? QStringLiteral("Sexo        : Masculino") : QStringLiteral("Sexo        : Feminino"));
        put(50, QStringLiteral("Estado Civl : ") + t("DESCESTCIVIL"), 95);
        // The 14-character label plus 27 characters of the name keep the field within the line
        // width.
        put(95, QStringLiteral("Nome Mãe    : ") + t("MAE_FU").left(27));
        advance();
        put(5, QStringLiteral("Nome Pai    : ") + t("PAI_FU"));
        advance(2);
        put(5, QStringLiteral("Departamento: ") + t("DEPTO_FU") + u'-' + t("DESCDEPART"), 50);
        put(50, QStringLiteral("Função      : ") + t("FUNCAO_FU") + u'-' + t("DESCFUNC"), 95);
        put(95, QStringLiteral("CPF         : ") + rotinas::FormatCpfCnpjTrimmed(t("CPF_FU")));
        advance();
        put(5, QStringLiteral("RG          : ") + t("RG_FU"), 50);
        put(50, QStringLiteral("PIS         : ") + t("INSCPIS_FU"), 95);
        put(95, QStringLiteral("Data PIS    : ") + t("DTPIS_FU"));
        advance();
        put(5, QStringLiteral("Cart. Trab  : ") + t("CTPS_FU") + u'/' + t("CTPSS_FU"));
        put(50, QStringLiteral("Cont. Exp.  : ") + t("CONTRATOEXP_FU"));
        put(95, QStringLiteral("Prorrog C\\E : ") + t("PRORROGCONTRATOEXP_FU"));
        advance();
        put(5, QStringLiteral("N• Reg. Liv : ") + t("REGLIVRO_FU"));
        put(50, QStringLiteral("Folha Livro : ") + t("FOLHALIVRO_FU"));
        put(95, QStringLiteral("Ficha Livro : ") + t("FICHA_FU"));
        advance();
        put(5, QStringLiteral("Saláro      : ") + money("SALARIO_FU"));
        put(50, QStringLiteral("N• Sal. Fam.: ") + t("NUMSALFAM_FU"));
        put(95, QStringLiteral("Tp. Sal. F. : ") + t("TPSALARIOFAMILIA_FU"));
        advance();
        put(5, QStringLiteral("N• Depend.  : ") + t("NUMDEPEND_FU"));
        const QString status = t("STATUS_FU").trimmed();
        if (status == QLatin1String("A"))
            put(50, QStringLiteral("Status      : Admitido"));
        else if (status == QLatin1String("F"))
            put(50, QStringLiteral("Status      : Afastado"));
        else if (status == QLatin1String("D"))
            put(50, QStringLiteral("Status      : Demitido"));
        put(95, QStringLiteral("Dt. Nascto  : ") + t("DTNASCTO_FU"));
        advance();
        put(5, QStringLiteral("Dt. Admissao: ") + t("DTADMISSAO_FU"));
        put(50, QStringLiteral("Dt. Av. Prev: ") + t("DTAVISOPREVIO_FU"));
        put(95, QStringLiteral("Grau Inst.  : ") + t("DESCGRAU"));
        advance();
        put(5, QStringLiteral("Dt. Ult. Ex.: ") + t("DTULTEXAME_FU"));
        put(50, QStringLiteral("Valor Exame : ") + money("VREXAME_FU"));
        // The remarks are read as UTF-8 bytes with runs of whitespace collapsed. They print from
        // column 19, past the 14-character label, in pieces of kRemarkPiece, each followed by its
        // own line advance. For example, 250 characters take lines of 115, 115 and 20.
        const QString remarks = v("OBS_FU").isNull() ? QString() : QString::fromUtf8(v("OBS_FU").toBytes()).simplified();
        if (!remarks.isEmpty()) {
            advance();
            put(5, QStringLiteral("Observação  : "));
            for (qsizetype i = 0; i < remarks.size(); i += kRemarkPiece) {
                put(19, remarks.mid(i, kRemarkPiece));
                advance();
            }
        }
        // A dashed line closes each employee's block.
        advance();
        put(1, QString(136, u'-'));
        advance();
    }
    // The summary advances through this object, so its lines share the same page breaks and
    // headers. printInfo gets a callback that starts a new page and returns the line header set.
    if (functionsSummary_)
        ListagemResumida::printFunctionsSummary(p_, rs, line_, [this](int n) {
            advance(n);
            return line_;
        });
    ListagemResumida::printInfo(p_, info_, line_, [this] {
        p_.newPage();
        return line_;
    });
    p_.onNewPage({});
}

}  // namespace listings
