/*
 * Assembles the single-row record that the hiring documents print for one employee, and lists the
 * document kinds stored in CONTRATOS. buildRecord reads the employee row with its lookup
 * descriptions. For a notice kind it first fills and stores any missing notice dates. It then adds
 * derived columns through setColumn: formatted CPF, age, salary in words, contract term and
 * maturity, long dates and company data. Every employee and company query is scoped to the current
 * company of the shared TdmPrinc, whose connection runs all statements, while noticeDays and
 * longDate are pure helpers that buildRecord uses for the notice end and every long-form date.
 */
#include "listings/TdmContratoExperiencia.h"

#include "Rotinas/AmountInWords.h"
#include "Rotinas/CpfCnpj.h"
#include "calculation/TextRoutines.h"
#include "core/BrFormat.h"
#include "core/Currency.h"
#include "core/TdmPrinc.h"

#include <QLocale>
#include <QRegularExpression>

namespace listings {

namespace {

// Column type codes given to the columns this file adds; setColumn gives a new varying column a
// length of 255 and any other new column a length of 0.
constexpr unsigned kVarying = 448;
constexpr unsigned kInteger = 496;
constexpr unsigned kTimestamp = 510;

fb::Column column(const QString& name, unsigned type, unsigned length = 0)
{
    fb::Column c;
    c.name = name;
    c.sqlType = type;
    c.length = length;
    return c;
}

// Writes one value into row 0 under `name`. An existing column is overwritten in place and keeps
// its own type and length, so `type` only matters for a new column, which is appended to both the
// column list and row 0. The set must hold exactly one row, since only rows[0] is grown.
void setColumn(fb::ResultSet& rs, const QString& name, unsigned type, const fb::Value& value)
{
    const int index = rs.columnIndex(name);
    if (index >= 0) {
        rs.rows[0][size_t(index)] = value;
        return;
    }
    rs.columns.push_back(column(name, type, type == kVarying ? 255 : 0));
    rs.rows[0].push_back(value);
}

QString text(const QString& s) { return s; }

}  // namespace

// Rows come ordered by NOME_CO; the file name is trimmed so stored padding does not reach callers.
QList<TdmContratoExperiencia::Kind> TdmContratoExperiencia::kinds()
{
    QList<Kind> out;
    const fb::ResultSet rs = dm_.connection().query(QStringLiteral("SELECT * FROM CONTRATOS C ORDER BY C.NOME_CO"));
    const size_t id = size_t(rs.columnIndex(QStringLiteral("ID_CO")));
    const size_t name = size_t(rs.columnIndex(QStringLiteral("NOME_CO")));
    const size_t file = size_t(rs.columnIndex(QStringLiteral("ARQUIVO_CO")));
    for (const auto& row : rs.rows)
        out << Kind{int(row[id].toInt()), row[name].toString(), row[file].toString().trimmed()};
    return out;
}

// Reruns the kinds query on every call and returns the first kind whose id matches, or nullopt
// when none does.
std::optional<TdmContratoExperiencia::Kind> TdmContratoExperiencia::kind(int id)
{
    for (const Kind& k : kinds())
        if (k.id == id)
            return k;
    return std::nullopt;
}

QString TdmContratoExperiencia::employeeName(int code)
{
    const fb::ResultSet rs = dm_.connection().query(
        QStringLiteral("select NOME_FU from FUNCIONARIO where CODIGO_FU = :COD and EMPRESA_FU = :EMPRESA"),
        {{QStringLiteral("COD"), code}, {QStringLiteral("EMPRESA"), dm_.CurrentCompany}});
    return rs.rows.empty() ? QString() : rs.rows[0][0].toString();
}

// Two passes let the extra days of the first pass carry the count into another year. For example,
// days 1060 gives x1 = (1090/365)*3 = 6 and x = (1096/365)*3 = 9, so 39. Days 400 gives 3 in both
// passes, so 33, and any count below 335 gives 30.
int TdmContratoExperiencia::noticeDays(int days)
{
    const int x1 = ((days + 30) / 365) * 3;
    const int x = ((days + x1 + 30) / 365) * 3;
    return 30 + x;
}

// The day is padded to two digits and the month name comes from the Brazilian Portuguese locale;
// an invalid date yields empty text.
QString TdmContratoExperiencia::longDate(const QDate& date)
{
    if (!date.isValid())
        return QString();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return QStringLiteral("%1 de %2 de %3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(br.monthName(date.month(), QLocale::LongFormat))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

std::optional<fb::ResultSet> TdmContratoExperiencia::buildRecord(int code, const Kind& kind, const QDate& today)
{
    fb::Connection& db = dm_.connection();
    const fb::Params key{{QStringLiteral("COD"), code}, {QStringLiteral("EMPRESA"), dm_.CurrentCompany}};
    fb::ResultSet rs = db.query(
        QStringLiteral("SELECT F.*,\n"
                       "(SELECT T.DESC_TA FROM TABELA T WHERE T.num_ta = '04' AND T.cod_ta = F.estadocivil_fu) AS DESC_ESTADOCIVIL,\n"
                       "(SELECT T.DESC_TA FROM TABELA T WHERE T.num_ta = '03' AND T.cod_ta = F.funcao_fu) AS DESC_FUNCOES,\n"
                       "(SELECT T.DESC_TA FROM TABELA T WHERE T.num_ta = '02' AND T.cod_ta = F.depto_fu) AS DESCDEPART\n"
                       "FROM FUNCIONARIO F\n"
                       "WHERE F.codigo_fu = :COD\n"
                       "and f.empresa_fu = :empresa"),
        key);
    // When there is no employee with this code in the current company, nothing is written and the
    // caller gets nullopt.
    if (rs.rows.empty())
        return std::nullopt;
    // Keeps only the first row, because setColumn and the value lambda address rows[0] alone.
    rs.rows.resize(1);
    // Looks the column up by name on every call, so a read made after a setColumn sees the
    // replaced value.
    auto value = [&rs](const char* name) { return rs.rows[0][size_t(rs.columnIndex(QLatin1String(name)))]; };

    const QDate admission = value("DTADMISSAO_FU").toDate();
    QDate notice = value("DTAVISOPREVIO_FU").toDate();
    QDate start = value("DTINICIO_AVISOPREVIO_FU").toDate();

    // A notice fills only the empty date columns of the row just read; a
    // date already stored is never replaced.
    if (kind.isNotice() && (!notice.isValid() || !start.isValid())) {
        // A missing notice start becomes `today`, the date passed in for the document.
        if (!start.isValid())
            start = today;
        if (!notice.isValid()) {
            // Counts the days of service from admission to the notice start; without an admission
            // date the count is 0 and the notice lasts the base 30 days.
            const int d = admission.isValid() ? int(admission.daysTo(start)) : 0;
            notice = start.addDays(noticeDays(d));
            // When TPAVISOPREVIO_FU trims to "1", the end moves seven days earlier, so start plus
            // 33 days becomes start plus 26.
            if (value("TPAVISOPREVIO_FU").toString().trimmed() == QLatin1String("1"))
                notice = notice.addDays(-7);
        }
        // coalesce keeps any date already stored in the table, including one stored after this row
        // was read; only still-null columns take the computed values.
        db.execute(QStringLiteral("update FUNCIONARIO set DTAVISOPREVIO_FU = coalesce(DTAVISOPREVIO_FU, :FIM), "
                                  "DTINICIO_AVISOPREVIO_FU = coalesce(DTINICIO_AVISOPREVIO_FU, :INICIO) "
                                  "where CODIGO_FU = :COD and EMPRESA_FU = :EMPRESA"),
                   {{QStringLiteral("FIM"), QDateTime(notice, QTime(0, 0))},
                    {QStringLiteral("INICIO"), QDateTime(start, QTime(0, 0))},
                    {QStringLiteral("COD"), code},
                    {QStringLiteral("EMPRESA"), dm_.CurrentCompany}});
        // The in-memory row is updated to match, so the notice columns below and the printed
        // record carry the new dates without a re-read.
        setColumn(rs, QStringLiteral("DTAVISOPREVIO_FU"), kTimestamp, QDateTime(notice, QTime(0, 0)));
        setColumn(rs, QStringLiteral("DTINICIO_AVISOPREVIO_FU"), kTimestamp, QDateTime(start, QTime(0, 0)));
    }

    const fb::Value salary = value("SALARIO_FU");
    const qint64 contract = value("CONTRATOEXP_FU").toInt();
    const qint64 extension = value("PRORROGCONTRATOEXP_FU").toInt();
    // A nonzero extension term replaces the first contract term. For example, contract 45 and
    // extension 90 give PRAZO 90 and a maturity of admission plus 90 days; when both terms are 0,
    // the maturity equals the admission date.
    const qint64 term = extension != 0 ? extension : contract;
    const QDate maturity = admission.isValid() ? admission.addDays(term) : QDate();
    const QDate dismissal = value("DTDEMISSAO_FU").toDate();

    setColumn(rs, QStringLiteral("DTATUAL"), kVarying, today.toString(QStringLiteral("dd/MM/yyyy")));
    setColumn(rs, QStringLiteral("DTATUAL_EXTENSO"), kVarying, longDate(today));
    // CPF_FU keeps its table column and type; only non-digits are stripped before formatting.
    setColumn(rs, QStringLiteral("CPF_FU"), kVarying,
              rotinas::FormatCpfCnpj(value("CPF_FU").toString().remove(QRegularExpression(QStringLiteral("\\D")))));
    // IDADE is null, not 0, when there is no birth date.
    setColumn(rs, QStringLiteral("IDADE"), kInteger,
              value("DTNASCTO_FU").isNull() ? fb::Value() : fb::Value(calculation::AgeInYears(value("DTNASCTO_FU").toDate(), today)));
    setColumn(rs, QStringLiteral("SALARIO_EXTENSO"), kVarying,
              salary.isNull() ? QString() : rotinas::AmountInWords(core::Currency::fromValue(salary)));
    setColumn(rs, QStringLiteral("SALARIO_FORMATADO"), kVarying, salary.isNull() ? QString() : core::BrFormat::money(salary));
    setColumn(rs, QStringLiteral("PRAZO"), kInteger, fb::Value(term));
    setColumn(rs, QStringLiteral("DTVENCTOCONTRATO"), kTimestamp,
              maturity.isValid() ? fb::Value(QDateTime(maturity, QTime(0, 0))) : fb::Value());
    setColumn(rs, QStringLiteral("DTVENCTOCONTRATO_EXTENSO"), kVarying, longDate(maturity));
    setColumn(rs, QStringLiteral("DTADMISSAO_EXTENSO"), kVarying, longDate(admission));
    setColumn(rs, QStringLiteral("DTDEMISSAO"), kVarying,
              dismissal.isValid() ? dismissal.toString(QStringLiteral("dd/MM/yyyy")) : QString());

    // Company columns are read by name; a missing company row or column yields empty text rather
    // than failing.
    const fb::ResultSet company = db.query(QStringLiteral("select * from empresa e where e.codigo_em = :EMPRESA"),
                                           {{QStringLiteral("EMPRESA"), dm_.CurrentCompany}});
    auto companyText = [&company](const char* name) {
        const int i = company.columnIndex(QLatin1String(name));
        return company.rows.empty() || i < 0 ? QString() : company.rows[0][size_t(i)].toString();
    };
    setColumn(rs, QStringLiteral("EMP_NOME"), kVarying, companyText("NOME_EM"));
    setColumn(rs, QStringLiteral("EMP_ENDERECO"), kVarying, companyText("ENDERECO_EM"));
    setColumn(rs, QStringLiteral("EMP_BAIRRO"), kVarying, companyText("BAIRRO_EM"));
    setColumn(rs, QStringLiteral("EMP_CIDADE"), kVarying, companyText("CIDADE_EM"));
    setColumn(rs, QStringLiteral("EMP_CEP"), kVarying, companyText("CEP_EM"));
    setColumn(rs, QStringLiteral("EMP_INSC"), kVarying, companyText("INSC_EM"));
    setColumn(rs, QStringLiteral("EMP_UF"), kVarying, companyText("UF_EM"));
    setColumn(rs, QStringLiteral("EMP_CNPJ"), kVarying, rotinas::FormatCpfCnpjTrimmed(companyText("CNPJ_EM")));

    // A missing date prints as an empty text.
    setColumn(rs, QStringLiteral("DTAVISOPREVIO"), kVarying,
              notice.isValid() ? notice.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    // Counts the days from start to notice end, e.g. a start on 1 March and an end on 3 April give
    // 33. The count is 0 when either date is missing, which for non-notice kinds depends only on
    // the stored dates.
    setColumn(rs, QStringLiteral("DIAS_AVISO_PREVIO"), kInteger,
              fb::Value(notice.isValid() && start.isValid() ? int(start.daysTo(notice)) : 0));
    setColumn(rs, QStringLiteral("DTAVISOPREVIO_EXTENSO"), kVarying, longDate(notice));
    setColumn(rs, QStringLiteral("DTINICIO"), kVarying, text(QString()));
    return rs;
}

}  // namespace listings
