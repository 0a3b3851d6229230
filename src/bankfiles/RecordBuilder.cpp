/*
 * Turns the fields of one layout section into a fixed-width record for a bank file. DataRow keeps
 * one select row keyed by upper-case column name. ResolveSource maps each field's content to text
 * taken from the GenerationContext: the account, company, employee, sheet, dates and counters.
 * BuildRecord then pads or checks that text to the field's width. The caller fills the context and
 * advances its counters between records. Resolving COD_FUNC also changes the context by drawing an
 * identifier. Any value that cannot be placed throws BuildError naming the bank and section.
 */
#include "bankfiles/RecordBuilder.h"

#include "bankfiles/Windows1252.h"

#include <QHash>

namespace bankfiles {

// A row index past the end gives an empty, unloaded row, which employeeRow rejects and other
// lookups read as empty text.
DataRow DataRow::fromResult(const fb::ResultSet& result, size_t row)
{
    DataRow out;
    if (row >= result.rows.size())
        return out;
    for (size_t i = 0; i < result.columns.size(); ++i)
        out.values_.insert(result.columns[i].name.toUpper(), result.rows[row][i]);
    out.loaded_ = true;
    return out;
}

// A missing column and a null value both give empty text here; the callers that must tell them
// apart check has first.
QString DataRow::text(const QString& column) const
{
    const fb::Value v = value(column);
    return v.isNull() ? QString() : v.toString();
}

namespace {

// Unlike DataRow::text, an absent column is an error, so a misspelt source name in the layout is
// reported instead of writing blanks.
QString column(const DataRow& row, const QString& name, const QString& what, const GenerationContext& c)
{
    if (!row.has(name))
        throw BuildError(QStringLiteral("Banco %1, seção %2: o campo \"%3\" não existe %4.")
                             .arg(c.bank, c.section, name, what));
    return row.text(name);
}

// Only records built for a sheet have an employee loaded, so a header or trailer field naming an
// employee source fails here.
const DataRow& employeeRow(const GenerationContext& c, const QString& source)
{
    if (!c.employee.isLoaded())
        throw BuildError(QStringLiteral("Banco %1, seção %2: a fonte \"%3\" lê o funcionário, que não existe "
                                        "neste registro.")
                             .arg(c.bank, c.section, source));
    return c.employee;
}

const SheetRow& sheetRow(const GenerationContext& c, const QString& source)
{
    if (!c.sheet)
        throw BuildError(QStringLiteral("Banco %1, seção %2: a fonte \"%3\" lê uma folha, que não existe neste "
                                        "registro.")
                             .arg(c.bank, c.section, source));
    return *c.sheet;
}

QString ddmmyyyy(const QDate& date) { return date.toString(QStringLiteral("ddMMyyyy")); }

QString withoutDash(QString text) { return text.remove(u'-'); }

enum class Keyword {
    FuncCpf, FuncCep, FuncComplCep, Cep, ComplCep, NossoNumero, TipoInsc, CodAgenciaCc, RazaoCc, NumeroCc,
    DigitoCc, DataFita, DataDebito, NumFita, NumLote, AgenciaFunc, NumeroContaFunc, DigitoContaFunc, NomeFunc,
    CodFunc, ValorBrl, Valor, NumSequencial, NumSequencialSegAb, TotalRegLote, TotalValorBrl, TotalValor,
    TotalRegTrailler, TotalRegTraillerArq, TotalRegArquivo
};

const QHash<QString, Keyword>& keywords()
{
    static const QHash<QString, Keyword> map{
        {QStringLiteral("FUNC_CPF"), Keyword::FuncCpf},
        {QStringLiteral("FUNC_CEP"), Keyword::FuncCep},
        {QStringLiteral("FUNC_COMPL_CEP"), Keyword::FuncComplCep},
        {QStringLiteral("CEP"), Keyword::Cep},
        {QStringLiteral("COMPL_CEP"), Keyword::ComplCep},
        {QStringLiteral("NOSSO_NUMERO"), Keyword::NossoNumero},
        {QStringLiteral("TIPO_INSC"), Keyword::TipoInsc},
        {QStringLiteral("COD_AGENCIA_CC"), Keyword::CodAgenciaCc},
        {QStringLiteral("RAZAO_CC"), Keyword::RazaoCc},
        {QStringLiteral("NUMERO_CC"), Keyword::NumeroCc},
        {QStringLiteral("DIGITO_CC"), Keyword::DigitoCc},
        {QStringLiteral("DATA_FITA"), Keyword::DataFita},
        {QStringLiteral("DATA_DEBITO"), Keyword::DataDebito},
        {QStringLiteral("NUM_FITA"), Keyword::NumFita},
        {QStringLiteral("NUM_LOTE"), Keyword::NumLote},
        {QStringLiteral("AGENCIA_FUNC"), Keyword::AgenciaFunc},
        {QStringLiteral("NUMEROCONTA_FUNC"), Keyword::NumeroContaFunc},
        {QStringLiteral("DIGITOCONTA_FUNC"), Keyword::DigitoContaFunc},
        {QStringLiteral("NOME_FUNC"), Keyword::NomeFunc},
        {QStringLiteral("COD_FUNC"), Keyword::CodFunc},
        {QStringLiteral("VALOR_BRL"), Keyword::ValorBrl},
        {QStringLiteral("VALOR"), Keyword::Valor},
        {QStringLiteral("NUM_SEQUENCIAL"), Keyword::NumSequencial},
        {QStringLiteral("NUM_SEQUENCIAL_SEG_AB"), Keyword::NumSequencialSegAb},
        {QStringLiteral("TOTAL_REG_LOTE"), Keyword::TotalRegLote},
        {QStringLiteral("TOTAL_VALOR_BRL"), Keyword::TotalValorBrl},
        {QStringLiteral("TOTAL_VALOR"), Keyword::TotalValor},
        {QStringLiteral("TOTAL_REG_TRAILLER"), Keyword::TotalRegTrailler},
        {QStringLiteral("TOTAL_REG_TRAILLER_ARQ"), Keyword::TotalRegTraillerArq},
        {QStringLiteral("TOTAL_REG_ARQUIVO"), Keyword::TotalRegArquivo},
    };
    return map;
}

// Takes the context by non-const reference because COD_FUNC draws an identifier and stores it.
QString resolveKeyword(Keyword k, const QString& source, GenerationContext& c)
{
    const auto n = [](qint64 v) { return QString::number(v); };
    switch (k) {
    case Keyword::FuncCpf:
        // Dots and dash are stripped, e.g. "111.222.333-44" gives "11122233344".
        return employeeRow(c, source).text(QStringLiteral("CPF_FU")).remove(u'.').remove(u'-');
    case Keyword::FuncCep:
        return employeeRow(c, source).text(QStringLiteral("CEP_FU")).left(5);
    case Keyword::FuncComplCep:
        // The first five characters are taken before the dash is removed and the next three after
        // it, so "12345-678" gives "12345" for FUNC_CEP and "678" here.
        return withoutDash(employeeRow(c, source).text(QStringLiteral("CEP_FU"))).mid(5, 3);
    case Keyword::Cep:
        return c.company.text(QStringLiteral("CEP_EM")).left(5);
    case Keyword::ComplCep:
        return withoutDash(c.company.text(QStringLiteral("CEP_EM"))).mid(5, 3);
    case Keyword::NossoNumero:
        return employeeRow(c, source).text(QStringLiteral("CODIGO_FU")) + ddmmyyyy(c.debitDate);
    case Keyword::TipoInsc:
        // Only the text length is tested: 11 characters give "1", and any other length, empty
        // included, gives "2".
        return c.company.text(QStringLiteral("CNPJ_EM")).size() == 11 ? QStringLiteral("1") : QStringLiteral("2");
    case Keyword::CodAgenciaCc:
        return c.account.text(QStringLiteral("AGENCIA_CB"));
    case Keyword::RazaoCc:
        return c.account.text(QStringLiteral("RAZAO_CB"));
    case Keyword::NumeroCc:
        return c.account.text(QStringLiteral("CONTA_CB"));
    case Keyword::DigitoCc:
        return c.account.text(QStringLiteral("DIGITO_CB"));
    case Keyword::DataFita:
        return ddmmyyyy(c.now.date());
    case Keyword::DataDebito:
        return ddmmyyyy(c.debitDate);
    case Keyword::NumFita:
    case Keyword::NumSequencial:
        return n(c.recordCounter);
    case Keyword::NumLote:
        return n(c.lot);
    case Keyword::AgenciaFunc:
        return sheetRow(c, source).branch;
    case Keyword::NumeroContaFunc:
        return sheetRow(c, source).account;
    case Keyword::DigitoContaFunc:
        return sheetRow(c, source).digit;
    case Keyword::NomeFunc:
        return sheetRow(c, source).name;
    case Keyword::CodFunc: {
        // Each resolution draws a new identifier, and transactionId keeps the last one drawn.
        // Without a drawer the value is 0, and it is padded to six digits, so 42 gives "000042".
        const qint64 id = c.drawTransactionId ? c.drawTransactionId() : 0;
        c.transactionId = id;
        return QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0'));
    }
    case Keyword::ValorBrl:
        // Trace for 1234 centavos: VALOR_BRL gives "1234000" and VALOR gives "1234".
        return n(sheetRow(c, source).cents * 1000);
    case Keyword::Valor:
        return n(sheetRow(c, source).cents);
    case Keyword::NumSequencialSegAb:
        return n(c.segmentCounter);
    case Keyword::TotalRegLote:
        // The totals add fixed amounts to the counters as they stand when the trailer is built; a
        // recordCounter of 10 gives 11 here and 13 for TOTAL_REG_ARQUIVO.
        return n(c.recordCounter + 1);
    case Keyword::TotalValorBrl:
        return n(c.totalCents * 1000);
    case Keyword::TotalValor:
        return n(c.totalCents);
    case Keyword::TotalRegTrailler:
        return n(c.segmentCounter + 1);
    case Keyword::TotalRegTraillerArq:
        return n(c.segmentCounter + 3);
    case Keyword::TotalRegArquivo:
        return n(c.recordCounter + 3);
    }
    return QString();
}

bool allDigits(const QString& text)
{
    for (QChar ch : text)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

}  // namespace

QString ResolveSource(const QString& content, GenerationContext& c)
{
    // Angle brackets are dropped, so "<CEP_EM>" and "CEP_EM" resolve alike.
    QString source = content.trimmed();
    source.remove(u'<').remove(u'>');
    // Any name containing "_VAR" other than the two handled returns empty text instead of falling
    // through to the literal case.
    if (source.contains(QLatin1String("_VAR"))) {
        if (source == QLatin1String("DATAARQUIVO_VAR"))
            return ddmmyyyy(c.now.date());
        if (source == QLatin1String("HORAARQUIVO_VAR"))
            return c.now.time().toString(QStringLiteral("hhmmss"));
        return QString();
    }
    if (source.contains(QLatin1String("_CB")))
        return column(c.account, source, QStringLiteral("na conta bancária"), c);
    if (source.contains(QLatin1String("_EM")))
        return column(c.company, source, QStringLiteral("na empresa"), c);
    // The keyword lookup must come before the "_FU" test: names such as AGENCIA_FUNC and NOME_FUNC
    // contain "_FU" and would otherwise be looked up as employee columns. Text matching no rule is
    // written as a literal.
    if (const auto it = keywords().constFind(source); it != keywords().constEnd())
        return resolveKeyword(*it, source, c);
    if (source.contains(QLatin1String("_FU")))
        return column(employeeRow(c, source), source, QStringLiteral("no funcionário"), c);
    return source;
}

QByteArray BuildRecord(const LayoutSection& section, GenerationContext& c)
{
    QByteArray record;
    record.reserve(RecordLength(section));
    for (const LayoutField& field : section) {
        const int width = std::max(0, field.width());
        // A constant's content is written exactly as stored, untrimmed and with its angle
        // brackets; every other type goes through ResolveSource.
        const bool constant = field.type == QLatin1String("C");
        const QString value = constant ? field.content : ResolveSource(field.content, c);
        if (field.type == QLatin1String("N")) {
            const QString digits = value.trimmed();
            // A numeric value must be all digits after trimming and fit the width; it is never
            // truncated. The error text picks the likeliest cause and adds the sheet when there is
            // one.
            if (!allDigits(digits) || digits.size() > width) {
                QString what;
                const bool cnpj = field.content.contains(QLatin1String("CNPJ"), Qt::CaseInsensitive);
                if (!allDigits(digits) && cnpj)
                    what = QStringLiteral("é numérico, mas o CNPJ \"%1\" contém letras (CNPJ alfanumérico). "
                                          "Altere o tipo do campo para A (alfanumérico) no layout, se o banco "
                                          "aceitar o CNPJ alfanumérico.")
                               .arg(digits);
                else if (!allDigits(digits))
                    what = QStringLiteral("é numérico, mas o valor \"%1\" contém caracteres que não são dígitos.")
                               .arg(digits);
                else
                    what = QStringLiteral("tem %1 posições, mas o valor \"%2\" tem %3 dígitos.")
                               .arg(width)
                               .arg(digits)
                               .arg(digits.size());
                QString sheet;
                if (c.sheet)
                    sheet = QStringLiteral(" Folha %1 (%2).").arg(c.sheet->sheet).arg(c.sheet->name);
                throw BuildError(QStringLiteral("Banco %1, seção %2 (%3), campo \"%4\" (posições %5 a %6) %7%8")
                                     .arg(c.bank, c.section, SectionDescription(c.section), field.name.trimmed())
                                     .arg(field.start)
                                     .arg(field.end)
                                     .arg(what, sheet));
            }
            QByteArray bytes = digits.toLatin1();
            // Left-padded with zeros, e.g. "42" in a width-5 field gives "00042".
            record.append(QByteArray(width - bytes.size(), '0'));
            record.append(bytes);
            continue;
        }
        // Other types are encoded as Windows-1252, cut to the width and right-padded with spaces,
        // so "ANA" in width 5 gives "ANA  ".
        QByteArray bytes = ToWindows1252(value);
        if (bytes.size() > width)
            bytes.truncate(width);
        record.append(bytes);
        record.append(QByteArray(width - bytes.size(), ' '));
    }
    return record;
}

}  // namespace bankfiles
