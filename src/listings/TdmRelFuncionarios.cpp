/*
 * Builds the employee listing and the employee agenda from filter structures, and hands the
 * listing to an external form printer through data files. employeeSql turns
 * TFiltrosRelFuncionarios into a FUNCIONARIO statement with named parameters and notes each active
 * filter in a ComplementaryInfo when one is given. employees and agenda both reuse that statement,
 * with agenda keeping only its WHERE part. Both clear info_ first, so it reflects only the last
 * run, and both pass their statement through traced before running it. employees narrows the
 * result to the fixed kEmployeeColumns set, and writeDataFiles turns those rows plus each
 * employee's fixed entries into the .mor and .xml files that the program found by formPrinter
 * reads.
 */
#include "listings/TdmRelFuncionarios.h"

#include "Rotinas/SqlTrace.h"
#include "core/BrFormat.h"
#include "core/CodeList.h"
#include "core/TdmPrinc.h"
#include "listings/ResumoQuery.h"
#include "platform/textprinter/LayoutFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <stdexcept>

namespace listings {

namespace {

constexpr unsigned kTimestamp = 510;

// Binds each value under the prefix plus its position and returns the placeholder list for an IN
// clause. For example, prefix "FUNC" with values 3 and 7 sets FUNC0 and FUNC1 and returns ":FUNC0,
// :FUNC1". Each prefix must be used once per Params, because a second call would rebind the same
// names.
QString placeholders(fb::Params& params, const QString& prefix, const QList<fb::Value>& values)
{
    QStringList names;
    for (int i = 0; i < values.size(); ++i) {
        params.set(prefix + QString::number(i), values[i]);
        names << u':' + prefix + QString::number(i);
    }
    return names.join(QStringLiteral(", "));
}

// Codes are bound as text as CodeListItems splits them, not parsed as whole numbers the way the
// employee list is.
QList<fb::Value> texts(const QString& list)
{
    QList<fb::Value> out;
    for (const QString& code : core::CodeListItems(list))
        out << code;
    return out;
}

// The only-flag chooses between a positive IN and a negated NOT IN.
QString inOrNot(bool only) { return only ? QStringLiteral("in") : QStringLiteral("not in"); }

// The label of a list filter in the complementary information: the choice
// the operator made.
QString choice(bool only, const char* what)
{
    return (only ? QStringLiteral("Apenas ") : QStringLiteral("Exceto ")) + QString::fromUtf8(what);
}

// The columns of the employee rows, in the order the data files carry
// them; the nested list DADOS_LANCTO_FOLHA follows each row.
const char* const kEmployeeColumns[] = {
    "EMPRESA_FU", "CODIGO_FU", "NOME_FU", "CPF_FU", "RG_FU", "CTPS_FU", "CTPSS_FU", "FUNCAO_FU", "DTADMISSAO_FU",
    "SALARIO_FU", "INSCPIS_FU", "NUMDEPEND_FU", "NUMSALFAM_FU", "DTNASCTO_FU", "FONE_FU", "CELULAR_FU",
    "ENDERECO_FU", "BAIRRO_FU", "CIDADE_FU", "CEP_FU", "UF_FU", "STATUS_FU", "DTPIS_FU", "CONTRATOEXP_FU",
    "PRORROGCONTRATOEXP_FU", "REGLIVRO_FU", "FOLHALIVRO_FU", "FICHA_FU", "DEPTO_FU", "FOTO_FU", "NATURALIDADE_FU",
    "SEXO_FU", "ESTADOCIVIL_FU", "MAE_FU", "PAI_FU", "OBS_FU", "TPSALARIOFAMILIA_FU", "DTAVISOPREVIO_FU",
    "GRAUINSTRUCAO_FU", "DTULTEXAME_FU", "VREXAME_FU", "DTDEMISSAO_FU", "TPAVISOPREVIO_FU", "BANCO_FU",
    "AGENCIA_FU", "CONTA_FU", "DIGITOCONTA_FU", "DIGITO_AGENCIA_FU", "DIGITO_AGENCIA_CONTA_FU", "NUMERO_FU",
    "COMPL_FU", "DT_AFASTAMENTO_RETORNO_FU", "DTINICIO_AVISOPREVIO_FU", "DT_AFASTAMENTO_SAIDA_FU",
    "RG_ORG_EMISSOR_FU", "RG_ORG_UF_FU", "RG_EMISSAO_FU", "TITULO_NUMERO_FU", "TITULO_ZONA_FU", "TITULO_SECAO_FU",
    "TRIENIO_FU", "EMAIL_FU", "CONJUGE_FU", "OPERACAO_FU", "TIPO_CONTA_FU", "DT_FICHAMENTO_FU", "TP_CHAVE_PIX_FU",
    "CHAVE_PIX_FU", "TP_RECISAO_FU", "NUM_CBO_FU", "MATRICULA_ESOCIAL_FU", "TP_EXAME_FU", "HORA_ULT_EXAME_FU",
    "VR_BONUS_FU", "CNH_FU", "CNH_UF_FU", "CNH_EMISSAO_FU", "CTPS_EMISSAO_FU", "CONJUGE_CPF_FU",
    "TAM_UNIFORME_FU", "VENCIMENTOCONTRATOEXP", "MESANIVERSARIO", "DIAANIVERSARIO", "ANOANIVERSARIO", "DESCFUNC",
    "DESCDEPART", "DESCGRAU", "DESCESTCIVIL", "DESCBANCO", "DESC_TIPO_CONTA", "DESC_TP_EXAME", "TIPO_PIX"};

// The query's rows with the columns above, matched by name.
fb::ResultSet employeeRecords(fb::ResultSet rs)
{
    // Values are moved out of the by-value set, so no copy of each cell is made. A listed column
    // the query did not return is added as a varchar column holding null in every row, which keeps
    // the column count and order fixed for the data files.
    fb::ResultSet out;
    std::vector<int> from;
    for (const char* name : kEmployeeColumns) {
        const int index = rs.columnIndex(QLatin1String(name));
        from.push_back(index);
        if (index >= 0) {
            out.columns.push_back(rs.columns[size_t(index)]);
        } else {
            fb::Column c;
            c.name = QLatin1String(name);
            c.sqlType = 448;  // varchar
            out.columns.push_back(c);
        }
    }
    out.rows.reserve(rs.rows.size());
    for (auto& row : rs.rows) {
        std::vector<fb::Value> copy;
        copy.reserve(from.size());
        for (int index : from)
            copy.push_back(index >= 0 ? std::move(row[size_t(index)]) : fb::Value());
        out.rows.push_back(std::move(copy));
    }
    return out;
}

// Gives the text of one cell for the data files. Null yields empty text, dates and timestamps
// print as dd/MM/yyyy without a time, and decimals use the money format; anything else goes
// through BrFormat::valueText.
QString cellText(const fb::Value& v)
{
    if (v.isNull())
        return QString();
    if (v.type() == fb::Value::Type::Timestamp || v.type() == fb::Value::Type::Date)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.type() == fb::Value::Type::Decimal)
        return core::BrFormat::money(v);
    return core::BrFormat::valueText(v);
}

}  // namespace

QString TdmRelFuncionarios::employeeSql(const TFiltrosRelFuncionarios& f, int company, fb::Params& params,
                                        calculation::ComplementaryInfo* info)
{
    // note does nothing when info is null, so the statement can be built without recording
    // filters.
    auto note = [info](const QString& label, const QString& value) {
        if (info)
            info->Add(label, value);
    };
    // VencimentoContratoExp is the admission date plus the extension term when that is positive,
    // otherwise plus the first term, plus one day. With no term it equals the admission date,
    // which the expired-contract filter in employees relies on.
    QString sql = QStringLiteral(
        "select \n"
        "case when f.prorrogcontratoexp_fu > 0 then f.dtadmissao_fu + f.prorrogcontratoexp_fu + 1\n"
        "     when f.contratoexp_fu > 0 then f.dtadmissao_fu + f.contratoexp_fu + 1\n"
        "     else f.dtadmissao_fu end VencimentoContratoExp,\n"
        "Extract(month from f.dtnascto_fu) MesAniversario, Extract(day from f.dtnascto_fu) DiaAniversario, "
        "Extract(year from f.dtnascto_fu) AnoAniversario,\n"
        "f.*, (select t.desc_ta from tabela t where t.num_ta = '03' and t.cod_ta = f.funcao_fu) as DescFunc,\n"
        "(select t.desc_ta from tabela t where t.num_ta = '02' and t.cod_ta = f.depto_fu) as DescDepart,\n"
        "(select t.desc_ta from tabela t where t.num_ta = '05' and t.cod_ta = f.grauinstrucao_fu) as DescGrau,\n"
        "(select t.desc_ta from tabela t where t.num_ta = '04' and t.cod_ta = f.estadocivil_fu) as DescEstCivil,\n"
        "(select t.desc_ta from tabela t where t.num_ta = '09' and t.cod_ta = f.BANCO_FU) as DescBanco,\n"
        "(select t.desc_ta from tabela t where t.num_ta = 'TE' and t.cod_ta = f.TP_EXAME_FU) as DESC_TP_EXAME,\n"
        "iif(TIPO_CONTA_FU is not null,  iif(TIPO_CONTA_FU = '1', 'POUPANÇA', 'CONTA CORRENTE'), '') DESC_TIPO_CONTA \n"
        ", CASE F.TP_CHAVE_PIX_FU WHEN '1' THEN 'CELULAR' WHEN '2' THEN 'CNPJ / CPF' WHEN '3' THEN 'EMAIL' WHEN '4' "
        "THEN 'CHAVE ALEATÓRIA' ELSE '' END AS TIPO_PIX\n"
        ", F.CHAVE_PIX_FU\n"
        "from funcionario f\n");
    // Every later condition begins with "and", so the company condition must stay first; agenda
    // also cuts the text at this WHERE.
    sql += QStringLiteral("WHERE F.EMPRESA_FU = :EMPRESA\n");
    params.set(QStringLiteral("EMPRESA"), company);
    QList<fb::Value> employees;
    // Employee codes must be whole numbers. An empty list adds no condition and records no note.
    for (int code : ResumoQuery::parseNumbers(f.employees, QStringLiteral("FUNCIONARIOS"), QStringLiteral("funcionário")))
        employees << code;
    if (!employees.isEmpty()) {
        sql += QStringLiteral("and f.codigo_fu %1 (%2)\n").arg(inOrNot(f.onlyEmployees), placeholders(params, "FUNC", employees));
        note(choice(f.onlyEmployees, "Funcionários"), f.employees.trimmed());
    }
    // The labels are printed as "label: value".
    const struct {
        QDate date;
        const char* condition;
        const char* name;
        const char* label;
    } dates[] = {{f.admissionFrom, " and f.dtadmissao_fu >= :admissaoini\n", "admissaoini", "Admissao Inicial"},
                 {f.admissionTo, " and f.dtadmissao_fu <= :admissaofim\n", "admissaofim", "Admissao Final"},
                 {f.dismissalFrom, " and f.dtdemissao_fu >= :demissaoini\n", "demissaoini", "Demissão Inicial"},
                 {f.dismissalTo, " and f.dtdemissao_fu <= :demissaofim\n", "demissaofim", "Demissão Final"},
                 {f.registrationFrom, " and f.DT_FICHAMENTO_FU >= :FICHAMENTO_INI\n", "FICHAMENTO_INI", "Fichamento Inicial"},
                 {f.registrationTo, " and f.DT_FICHAMENTO_FU <= :FICHAMENTO_FIM\n", "FICHAMENTO_FIM", "Fichamento Final"}};
    // Each date bound is independent: an invalid date leaves that side open and adds neither SQL
    // nor a note.
    for (const auto& d : dates) {
        if (!d.date.isValid())
            continue;
        sql += QLatin1String(d.condition);
        params.set(QLatin1String(d.name), d.date);
        note(QString::fromUtf8(d.label), core::BrFormat::date(d.date));
    }
    const QList<fb::Value> functions = texts(f.functions);
    if (!functions.isEmpty()) {
        sql += QStringLiteral("and f.funcao_fu %1 (%2)\n").arg(inOrNot(f.onlyFunctions), placeholders(params, "FUNCAO", functions));
        note(choice(f.onlyFunctions, "Funções"), f.functions.trimmed());
    }
    const QList<fb::Value> departments = texts(f.departments);
    if (!departments.isEmpty()) {
        sql += QStringLiteral("and f.depto_fu %1 (%2)\n").arg(inOrNot(f.onlyDepartments), placeholders(params, "DEPTO", departments));
        note(choice(f.onlyDepartments, "Departamentos"), f.departments.trimmed());
    }
    // Statuses are bound as parameters; the quoted list only feeds the note, so A and F print as
    // "'A', 'F'".
    QList<fb::Value> statuses;
    QStringList quoted;
    for (const QString& s : f.statuses) {
        statuses << s;
        quoted << u'\'' + s + u'\'';
    }
    if (!statuses.isEmpty()) {
        sql += QStringLiteral("and f.status_fu in (%1)\n").arg(placeholders(params, "STATUS", statuses));
        note(QStringLiteral("Status"), quoted.join(QStringLiteral(", ")));
    }
    // The birth month filters only when it is between 1 and 12, and it is never recorded in info.
    if (f.birthMonth >= 1 && f.birthMonth <= 12) {
        sql += QStringLiteral("and Extract(month from f.dtnascto_fu) = :mes\n");
        params.set(QStringLiteral("mes"), f.birthMonth);
    }
    return sql;
}

fb::ResultSet TdmRelFuncionarios::employees(const TFiltrosRelFuncionarios& f, const QDate& today)
{
    fb::Params params;
    info_.Clear();
    QString sql = employeeSql(f, dm_.CurrentCompany, params, &info_);
    // Name order breaks ties by code, so employees with equal names come in a fixed order.
    sql += f.sortByName ? QStringLiteral("order by f.nome_fu, f.codigo_fu") : QStringLiteral("order by f.codigo_fu");
    fb::ResultSet rs = dm_.connection().query(traced(kEmployeeQuery, sql, params), params);
    // Drops the rows whose experience contract is still running, meaning admission is before
    // maturity and maturity is after today. Rows with no term, whose maturity equals admission,
    // are kept, and so are rows whose maturity is today or earlier. For example, admission on 1
    // March with a 45-day term gives a maturity of 16 April: on 10 April the row is dropped, and
    // on 16 April it is kept.
    if (f.expiredContractsOnly) {
        const int adm = rs.columnIndex(QStringLiteral("DTADMISSAO_FU"));
        const int due = rs.columnIndex(QStringLiteral("VENCIMENTOCONTRATOEXP"));
        std::erase_if(rs.rows, [&](const std::vector<fb::Value>& row) {
            const QDate a = row[size_t(adm)].toDate();
            const QDate m = row[size_t(due)].toDate();
            return a.isValid() && m.isValid() && a < m && m > today;
        });
    }
    // Only the kEmployeeColumns remain, in that order, as writeDataFiles expects.
    return employeeRecords(std::move(rs));
}

QString TdmRelFuncionarios::traced(const QString& name, const QString& sql, const fb::Params& params) const
{
    // With no program folder the statement runs exactly as built and no trace is written.
    if (programFolder_.isEmpty())
        return sql;
    return rotinas::WriteSqlTraceOptimized(programFolder_, name, sql, rotinas::TraceParams(params));
}

fb::ResultSet TdmRelFuncionarios::fixedEntries(int employee)
{
    // Lists the entries of the current company ordered by type. The left joins keep an entry whose
    // type or competence has no description, with null in that column.
    return dm_.connection().query(
        QStringLiteral("SELECT FL.CODFUNC_FL, FL.TIPOLANC_FL, FL.COMPETENCIA_FL, FL.QTDE_FL, FL.VALOR_FL, "
                       "T.DESC_TL DESC_TIPOLANC, C.DESC_TA DESC_COMPETENCIA FROM FUNCIONARIO_LANCFOLHA FL "
                       "left join TIPOLANC T on T.CODIGO_TL = FL.TIPOLANC_FL "
                       "left join TABELA C on C.NUM_TA = 'CO' and C.COD_TA = FL.COMPETENCIA_FL "
                       "WHERE FL.CODFUNC_FL = :CODFUNC AND FL.EMPRESA_FL = :EMPRESA order by FL.TIPOLANC_FL"),
        {{QStringLiteral("CODFUNC"), employee}, {QStringLiteral("EMPRESA"), dm_.CurrentCompany}});
}

std::optional<QDate> TdmRelFuncionarios::agendaDate(int day, int month, int year, const QDate& from, const QDate& to,
                                                   const QDate& today)
{
    // An explicit year wins. With year 0 and a range, every year from the range's first to its
    // last year is tried, and a one-sided range gives just that side's year; with no range,
    // today's year is used.
    QList<int> years;
    if (year > 0)
        years << year;
    else if (from.isValid() || to.isValid())
        for (int y = (from.isValid() ? from.year() : to.year()); y <= (to.isValid() ? to.year() : from.year()); ++y)
            years << y;
    else
        years << today.year();
    // Months 1 to 12 are taken as given. Month 0 means all twelve months with a range, or today's
    // month without one; any other value gives no months and so returns nullopt.
    QList<int> months;
    if (month >= 1 && month <= 12)
        months << month;
    else if (month == 0 && (from.isValid() || to.isValid()))
        for (int m = 1; m <= 12; ++m)
            months << m;
    else if (month == 0)
        months << today.month();
    // The first candidate inside the range wins, trying years and then months in ascending order,
    // with the day clamped into the month. For example, day 31 with month 0 and year 0 over 10 Feb
    // to 20 Mar 2024 tries 31 Jan (outside the range), then 29 Feb (inside), and returns 29 Feb
    // 2024.
    for (int y : years)
        for (int m : months) {
            const QDate first(y, m, 1);
            if (!first.isValid())
                continue;
            const QDate d(y, m, std::clamp(day, 1, first.daysInMonth()));
            if ((!from.isValid() || d >= from) && (!to.isValid() || d <= to))
                return d;
        }
    return std::nullopt;
}

fb::ResultSet TdmRelFuncionarios::agenda(const TFiltrosRelFuncionarios& f, const TFiltrosAgenda& a, const QDate& today)
{
    fb::Params params;
    info_.Clear();
    QString where = employeeSql(f, dm_.CurrentCompany, params, &info_);
    where = where.mid(where.indexOf(QStringLiteral("WHERE F.EMPRESA_FU")));
    QString sql = QStringLiteral(
                      "SELECT A.*, F.NOME_FU, F.CPF_FU,\n"
                      "(SELECT FA.DESC_TA FROM TABELA FA WHERE FA.NUM_TA = 'FA' AND FA.COD_TA = A.TIPO_AGENDAMENTO_FA) "
                      "DESC_TIPO_AGENDAMENTO\n"
                      "FROM FUNCIONARIO_AGENDA A\n"
                      "INNER JOIN FUNCIONARIO F ON F.EMPRESA_FU = A.EMPRESA_FA AND F.CODIGO_FU = A.FUNCIONARIO_FA\n")
        + where;
    const QList<fb::Value> types = texts(a.types);
    if (!types.isEmpty()) {
        const QString list = placeholders(params, QStringLiteral("TIPOAG"), types);
        // The negated form also keeps rows with no type, which NOT IN alone would drop because its
        // result is unknown for null.
        sql += a.onlyTypes ? QStringLiteral("AND A.TIPO_AGENDAMENTO_FA IN (%1)\n").arg(list)
                           : QStringLiteral("AND ((A.TIPO_AGENDAMENTO_FA NOT IN (%1)) OR (A.TIPO_AGENDAMENTO_FA IS NULL))\n").arg(list);
    }
    // Rows arrive in stored year, month, day and id order; the stable sort below then orders them
    // by the composed date and keeps this order for equal dates.
    sql += QStringLiteral("order by A.ANO_FA, A.MES_FA, A.DIA_FA, A.ID_FA");
    fb::ResultSet rs = dm_.connection().query(traced(kAgendaQuery, sql, params), params);
    const size_t day = size_t(rs.columnIndex(QStringLiteral("DIA_FA")));
    const size_t month = size_t(rs.columnIndex(QStringLiteral("MES_FA")));
    const size_t year = size_t(rs.columnIndex(QStringLiteral("ANO_FA")));
    // DATA_FORMATADA is appended as the last column, so each kept row gets its value pushed onto
    // the end, and the sort reads it with back().
    fb::Column c;
    c.name = QStringLiteral("DATA_FORMATADA");
    c.sqlType = kTimestamp;
    rs.columns.push_back(c);
    std::vector<std::vector<fb::Value>> kept;
    for (auto& row : rs.rows) {
        const std::optional<QDate> d =
            agendaDate(int(row[day].toInt()), int(row[month].toInt()), int(row[year].toInt()), a.from, a.to, today);
        // Rows whose date falls outside the range are dropped rather than printed without a date.
        if (!d)
            continue;
        row.push_back(QDateTime(*d, QTime(0, 0)));
        kept.push_back(std::move(row));
    }
    std::stable_sort(kept.begin(), kept.end(), [&rs](const auto& x, const auto& y) {
        return x.back().toDate() < y.back().toDate();
    });
    rs.rows = std::move(kept);
    return rs;
}

void TdmRelFuncionarios::writeDataFiles(const fb::ResultSet& rows, const QString& folder)
{
    const QDir dir(folder);
    // mkpath also succeeds when Dados_Form already exists.
    if (!dir.mkpath(QStringLiteral("Dados_Form")))
        throw std::runtime_error("Não foi possível criar a pasta Dados_Form.");
    // The rows must carry CODIGO_FU, as the output of employees does; its value selects each row's
    // fixed entries.
    const size_t code = size_t(rows.columnIndex(QStringLiteral("CODIGO_FU")));

    // A single pass fills both outputs: the layout records for the .mor file and the XML text in
    // memory.
    QList<textprinter::LayoutRecord> records;
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("DATAPACKET"));
    w.writeAttribute(QStringLiteral("format"), QStringLiteral("talvik-dados"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    w.writeStartElement(QStringLiteral("ROWDATA"));
    for (const auto& row : rows.rows) {
        textprinter::LayoutRecord r;
        w.writeStartElement(QStringLiteral("ROW"));
        for (size_t i = 0; i < rows.columns.size(); ++i) {
            const QString text = cellText(row[i]);
            r.set(rows.columns[i].name, text);
            w.writeAttribute(rows.columns[i].name, text);
        }
        // Runs one entries query per employee row; the entries become nested DADOS_LANCTO_FOLHA
        // elements of the ROW and a nested list of its layout record.
        const fb::ResultSet entries = fixedEntries(int(row[code].toInt()));
        QList<textprinter::LayoutRecord> nested;
        for (const auto& e : entries.rows) {
            textprinter::LayoutRecord n;
            w.writeStartElement(QStringLiteral("DADOS_LANCTO_FOLHA"));
            for (size_t i = 0; i < entries.columns.size(); ++i) {
                n.set(entries.columns[i].name, cellText(e[i]));
                w.writeAttribute(entries.columns[i].name, cellText(e[i]));
            }
            w.writeEndElement();
            nested << n;
        }
        r.setList(QStringLiteral("DADOS_LANCTO_FOLHA"), nested);
        w.writeEndElement();
        records << r;
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();

    // The .mor file is written first. The XML goes through QSaveFile, which replaces the target
    // only on commit, so a failed open, short write or commit leaves any earlier file in place and
    // raises runtime_error.
    textprinter::LayoutDataFile::write(dir.filePath(QStringLiteral("Dados_Form/Funcionarios.mor")), records);
    QSaveFile file(dir.filePath(QStringLiteral("Dados_Form/Funcionarios.xml")));
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(file.fileName()).toStdString());
}

QString TdmRelFuncionarios::formPrinter(const QString& folder)
{
    // Tries the names in this order inside `folder` and returns the absolute path of the first one
    // that is a regular executable file.
    for (const char* name : {"impform", "impform.exe", "IMPFORM.EXE"}) {
        const QFileInfo info(QDir(folder).filePath(QLatin1String(name)));
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return QString();
}

}  // namespace listings
