// The record builder, the source resolver, the layout checks and the
// single-byte encoding of the remittance records.

#include "bankfiles/LayoutField.h"
#include "bankfiles/RecordBuilder.h"
#include "bankfiles/Windows1252.h"
#include "platform/firebird/ResultSet.h"

#include <gtest/gtest.h>

using namespace bankfiles;

namespace {

// Tests the pieces that turn layout fields into bytes. ResolveSource maps a field's content to a
// value from the account, company, employee or sheet rows or from the run counters; BuildRecord
// pads or cuts each value to its positions and joins them; CheckSection reports gaps, overlaps and
// bad types; ToWindows1252 encodes text one byte per character. oneRow wraps named values in a
// one-row result set so DataRow::fromResult can feed the resolver. Context fills a
// GenerationContext whose transaction ids are drawn from a counter starting at 10.
fb::ResultSet oneRow(const QList<QPair<QString, fb::Value>>& values)
{
    fb::ResultSet rs;
    std::vector<fb::Value> row;
    for (const auto& [name, value] : values) {
        fb::Column c;
        c.name = name;
        rs.columns.push_back(c);
        row.push_back(value);
    }
    rs.rows.push_back(row);
    return rs;
}

// Each test builds a fresh Context, so drawn ids and counters start over. The drawing lambda
// captures this, so a Context must stay where it was constructed and not be copied or moved.
struct Context {
    Context()
    {
        sheet.sheet = 77;
        sheet.employee = 5;
        sheet.name = QStringLiteral("ANA");
        sheet.cents = 1250;
        sheet.branch = QStringLiteral("1234");
        sheet.account = QStringLiteral("56789");
        sheet.digit = QStringLiteral("0");
        c.account = DataRow::fromResult(oneRow({{"ID_CB", 1},
                                                {"AGENCIA_CB", "0321"},
                                                {"CONTA_CB", "998877"},
                                                {"DIGITO_CB", "X"},
                                                {"RAZAO_CB", 42},
                                                {"CODEMPRESABANCO_CB", "EMP01"},
                                                {"LOTE_CB", fb::Value()}}));
        c.company = DataRow::fromResult(oneRow({{"CODIGO_EM", 1},
                                                {"NOME_EM", "PADARIA"},
                                                {"CNPJ_EM", "11222333000181"},
                                                {"CEP_EM", "01310100"}}));
        c.employee = DataRow::fromResult(oneRow({{"CODIGO_FU", 5},
                                                 {"NOME_FU", "ANA"},
                                                 {"CPF_FU", "123.456.789-09"},
                                                 {"CEP_FU", "04567-890"}}));
        c.sheet = &sheet;
        c.debitDate = QDate(2026, 12, 11);
        c.now = QDateTime(QDate(2026, 12, 10), QTime(9, 8, 7));
        // These counters and the total feed the resolver cases, for example NUM_SEQUENCIAL 3,
        // NUM_LOTE 4, and TOTAL_VALOR_BRL 123456 followed by three zeros.
        c.lot = 4;
        c.recordCounter = 3;
        c.segmentCounter = 5;
        c.totalCents = 123456;
        c.bank = QStringLiteral("001");
        c.section = QStringLiteral("TR");
        // The first draw returns 11, from ++lastId on 10.
        c.drawTransactionId = [this] { return ++lastId; };
    }
    SheetRow sheet;
    GenerationContext c;
    qint64 lastId = 10;
};

// Builds a field from the given positions, type and content, with 0 as the fourth member and
// "CAMPO" as the default name.
LayoutField field(int start, int end, const char* type, const char* content, const char* name = "CAMPO")
{
    return LayoutField{QString::fromUtf8(name), start, end, 0, QString::fromUtf8(content), QString::fromUtf8(type)};
}

}  // namespace

TEST(SourceResolver, EverySourceKind)
{
    // Date and time variables come from now, as ddMMyyyy and hhmmss, and an unknown _VAR gives an
    // empty string. Names ending in _CB, _EM or _FU read the account, company or employee row:
    // agencia_CB resolves but agencia_cb does not, and a null column gives an empty string.
    // Anything not recognised is copied literally.
    const struct {
        const char* content;
        const char* expected;
    } cases[] = {
        {"DATAARQUIVO_VAR", "10122026"},
        {"HORAARQUIVO_VAR", "090807"},
        {"OUTRA_VAR", ""},
        {"CODEMPRESABANCO_CB", "EMP01"},
        {"agencia_CB", "0321"},
        {"agencia_cb", "agencia_cb"},  // "_CB" itself is matched with its case
        {"LOTE_CB", ""},
        {"NOME_EM", "PADARIA"},
        {"FUNC_CPF", "12345678909"},
        {"FUNC_CEP", "04567"},
        {"FUNC_COMPL_CEP", "890"},
        {"CEP", "01310"},
        {"COMPL_CEP", "100"},
        {"NOSSO_NUMERO", "511122026"},
        {"TIPO_INSC", "2"},
        {"COD_AGENCIA_CC", "0321"},
        {"RAZAO_CC", "42"},
        {"NUMERO_CC", "998877"},
        {"DIGITO_CC", "X"},
        {"DATA_FITA", "10122026"},
        {"DATA_DEBITO", "11122026"},
        {"NUM_FITA", "3"},
        {"NUM_LOTE", "4"},
        {"AGENCIA_FUNC", "1234"},
        {"NUMEROCONTA_FUNC", "56789"},
        {"DIGITOCONTA_FUNC", "0"},
        {"NOME_FUNC", "ANA"},
        {"<NOME_FUNC>", "ANA"},
        {"  VALOR ", "1250"},
        {"<VALOR>", "1250"},
        {"VALOR_BRL", "1250000"},
        {"NUM_SEQUENCIAL", "3"},
        {"NUM_SEQUENCIAL_SEG_AB", "5"},
        {"TOTAL_REG_LOTE", "4"},
        {"TOTAL_VALOR_BRL", "123456000"},
        {"TOTAL_VALOR", "123456"},
        {"TOTAL_REG_TRAILLER", "6"},
        {"TOTAL_REG_TRAILLER_ARQ", "8"},
        {"TOTAL_REG_ARQUIVO", "6"},
        {"NOME_FU", "ANA"},
        {"valor", "valor"},  // keywords are matched with their case
        {"TEXTO FIXO", "TEXTO FIXO"},
        {"", ""},
    };
    // FUNC_CPF keeps only the digits. FUNC_CEP and FUNC_COMPL_CEP split 04567-890 into 04567 and
    // 890, and CEP and COMPL_CEP do the same for the company's 01310100. NOSSO_NUMERO joins
    // employee 5 with the debit date 11122026. Surrounding blanks and angle brackets are dropped,
    // and the _BRL forms append three zeros, so 1250 becomes 1250000.
    for (const auto& tc : cases) {
        Context ctx;
        EXPECT_EQ(ResolveSource(QString::fromUtf8(tc.content), ctx.c), QString::fromUtf8(tc.expected)) << tc.content;
    }
}

TEST(SourceResolver, TransactionIdIsDrawnPerResolutionAndMissingColumnsStopTheRun)
{
    Context ctx;
    // Each COD_FUNC resolution draws a new id, 11 and then 12, padded to six digits, and the last
    // id drawn is kept in transactionId.
    EXPECT_EQ(ResolveSource("COD_FUNC", ctx.c), "000011");
    EXPECT_EQ(ResolveSource("COD_FUNC", ctx.c), "000012");
    EXPECT_EQ(ctx.c.transactionId, 12);

    // "CNPJ_EMPRESA" holds "_EM": a company column that does not exist.
    for (const char* missing : {"CNPJ_EMPRESA", "BANCO_INEXISTENTE_CB", "SALDO_FU"}) {
        // A name ending in a known suffix is taken as a column of that row, so a missing column
        // stops the run with a BuildError that names it, instead of passing through as text.
        Context other;
        try {
            ResolveSource(QString::fromUtf8(missing), other.c);
            ADD_FAILURE() << missing;
        } catch (const BuildError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(missing))) << e.message().toStdString();
        }
    }
    Context header;
    // A header record has no employee row: employee fields throw, while fields that need no
    // employee, such as TIPO_INSC, still resolve.
    header.c.employee = DataRow();
    EXPECT_THROW(ResolveSource("FUNC_CPF", header.c), BuildError);
    EXPECT_EQ(ResolveSource("TIPO_INSC", header.c), "2");
}

TEST(RecordBuilder, PaddingAndCutting)
{
    // N fields are right-aligned with zeros; A, C and B fields are left-aligned with blanks and
    // cut on the right when the value is longer. An empty N field becomes all zeros.
    const struct {
        LayoutField field;
        QByteArray expected;
    } cases[] = {
        {field(10, 14, "N", "VALOR"), "01250"},
        {field(10, 24, "N", "VALOR_BRL"), "000000001250000"},
        {field(1, 10, "A", "NOME_FUNC"), "ANA       "},
        {field(1, 3, "C", "CONSTANTE"), "CON"},
        {field(1, 6, "C", "AB"), "AB    "},
        {field(1, 4, "B", ""), "    "},
        {field(1, 4, "N", ""), "0000"},
        {field(1, 8, "D", "DATA_DEBITO"), "11122026"},
        {field(1, 2, "A", "NOME_EM"), "PA"},
    };
    for (const auto& tc : cases) {
        Context ctx;
        EXPECT_EQ(BuildRecord({tc.field}, ctx.c), tc.expected) << tc.field.content.toStdString();
    }
    Context ctx;
    // Fields are written in list order at their own widths with no separator, 3 + 10 + 5 = 18
    // bytes.
    const LayoutSection record{field(1, 3, "C", "001"), field(4, 13, "A", "NOME_FUNC"), field(14, 18, "N", "VALOR")};
    EXPECT_EQ(BuildRecord(record, ctx.c), QByteArray("001ANA       01250"));
}

TEST(RecordBuilder, NumericFieldThatDoesNotFitStopsTheRun)
{
    // Numbers are never cut. 1250 in three positions, letters in an N field and a CNPJ holding
    // letters all throw, and each message names bank 001, section TR, sheet 77 and the field.
    const struct {
        LayoutField field;
        const char* mentions;
    } cases[] = {
        {field(1, 3, "N", "VALOR", "VALOR PAGTO"), "VALOR PAGTO"},       // 1250 in 3 positions
        {field(1, 6, "N", "NOME_FUNC", "NOME"), "não são dígitos"},
        {field(1, 14, "N", "CNPJ_EM", "INSCRICAO"), "CNPJ alfanumérico"},
    };
    for (const auto& tc : cases) {
        Context ctx;
        // Only the CNPJ case needs a company row whose CNPJ holds letters.
        if (tc.field.content == QLatin1String("CNPJ_EM"))
            ctx.c.company = DataRow::fromResult(oneRow({{"CNPJ_EM", "12ABC34501DE35"}}));
        try {
            BuildRecord({tc.field}, ctx.c);
            ADD_FAILURE() << tc.field.name.toStdString();
        } catch (const BuildError& e) {
            const QString m = e.message();
            EXPECT_TRUE(m.contains(QString::fromUtf8(tc.mentions))) << m.toStdString();
            EXPECT_TRUE(m.contains("001")) << m.toStdString();
            EXPECT_TRUE(m.contains("TR")) << m.toStdString();
            EXPECT_TRUE(m.contains("Folha 77")) << m.toStdString();
            EXPECT_TRUE(m.contains(tc.field.name)) << m.toStdString();
        }
    }
}

TEST(LayoutCheck, GapsOverlapsAndUnknownTypes)
{
    // Fields may be listed in any order. Positions must run from 1 with no gap or overlap, each
    // field must end at or after its start, and only known types pass, so a field starting at 2
    // leaves position 1 missing.
    const struct {
        LayoutSection section;
        const char* problem;  // empty: sound
    } cases[] = {
        {{field(1, 3, "N", ""), field(4, 9, "A", "")}, ""},
        {{field(4, 9, "A", ""), field(1, 3, "N", "")}, ""},
        {{field(1, 3, "N", ""), field(5, 9, "A", "")}, "Faltam as posições 4 a 4"},
        {{field(1, 3, "N", ""), field(3, 9, "A", "")}, "sobrepõe"},
        {{field(1, 3, "N", ""), field(4, 2, "A", "")}, "termina antes de começar"},
        {{field(1, 3, "X", "")}, "tipo desconhecido \"X\""},
        {{field(2, 3, "A", "")}, "Faltam as posições 1 a 1"},
    };
    for (const auto& tc : cases) {
        const QStringList problems = CheckSection(tc.section);
        if (*tc.problem == 0)
            EXPECT_TRUE(problems.isEmpty()) << problems.join("; ").toStdString();
        else
            EXPECT_TRUE(problems.join(' ').contains(QString::fromUtf8(tc.problem))) << problems.join("; ").toStdString();
    }
}

TEST(Windows1252, OneBytePerCharacter)
{
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("JOÃO"), QByteArray("JO\xC3O")},
        {QStringLiteral("JOA\u0303O"), QByteArray("JO\xC3O")},  // decomposed tilde
        {QStringLiteral("€ç"), QByteArray("\x80\xE7")},
        {QStringLiteral("中x"), QByteArray("?x")},
        {QString::fromUtf8("a\xF0\x9F\x98\x80" "b"), QByteArray("a?b")},
        {QStringLiteral("A\r\nB"), QByteArray("A  B")},
    };
    // Composed and decomposed forms give the same byte. A character outside the code page becomes
    // one "?", a surrogate pair included, and CR and LF each become a blank.
    for (const auto& tc : cases)
        EXPECT_EQ(ToWindows1252(tc.text), tc.bytes) << tc.text.toStdString();
}
