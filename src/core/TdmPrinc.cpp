/*
 * Holds the main data module's work on its one Firebird connection: the shared record sets,
 * parameters in PARAM, the stored company choice and the company checks used by the company
 * register. Each shared set is opened by openShared from the fixed definition table. Each is
 * written back by applyShared, which posts the open row, logs the changes to the audit log and
 * applies them in one transaction. ConnectDatabase must run first, since every query goes through
 * connection_ and its settings are only set there. CurrentCompany, read by the company lookups, is
 * set from the marked EMPRESA row at connection and changed by SelectCompany.
 */
#include "core/TdmPrinc.h"

#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

namespace core {

// Entries are indexed by the SharedSet value, so their order must follow the enum exactly,
// Companies first and Orders last, fourteen in all. Each gives the select, the table changes go to
// (empty for read-only sets) and the key columns separated by semicolons; set must be below Count.
const SharedSetDefinition& sharedSetDefinition(SharedSet set)
{
    static const std::array<SharedSetDefinition, size_t(SharedSet::Count)> definitions = {{
        {QStringLiteral("select * from EMPRESA\nwhere CODIGO_EM=:COD"), QStringLiteral("EMPRESA"),
         QStringLiteral("CODIGO_EM")},
        {QStringLiteral("select * from TIPOLANC\norder by DESC_TL"), QStringLiteral("TIPOLANC"), QString()},
        {QStringLiteral("select * from FOLHA\nwhere CODIGO_FL=:COD"), QStringLiteral("FOLHA"),
         QStringLiteral("CODIGO_FL")},
        {QStringLiteral("select * from LANCFOLHA\nwhere CODFOLHA_LF=:COD"), QStringLiteral("LANCFOLHA"),
         QStringLiteral("CODFOLHA_LF;ORDEM_LF")},
        {QStringLiteral("select distinct GRUPO_PA\nfrom PARAM\norder by GRUPO_PA"), QString(), QString()},
        {QStringLiteral("select * \nfrom PARAM\nwhere GRUPO_PA=:GRUPO"), QStringLiteral("PARAM"),
         QStringLiteral("GRUPO_PA;PARAM_PA")},
        {QStringLiteral("select * from FUNCIONARIO\nwhere CODIGO_FU=:COD AND EMPRESA_FU = :EMPRESA"),
         QStringLiteral("FUNCIONARIO"), QStringLiteral("CODIGO_FU;EMPRESA_FU")},
        {QStringLiteral("select * from FUNCIONARIO_LANCFOLHA fl where fl.codfunc_fl = :codFunc and FL.EMPRESA_FL = "
                        ":EMPRESA"),
         QStringLiteral("FUNCIONARIO_LANCFOLHA"), QStringLiteral("CODFUNC_FL;TIPOLANC_FL;COMPETENCIA_FL;EMPRESA_FL")},
        {QStringLiteral("select * from FUNCIONARIO_DEPEND fd\nwhere fd.CODFUNCIONARIO_FD = :codFunc\nand "
                        "fd.EMPRESA_FD = :EMPRESA"),
         QStringLiteral("FUNCIONARIO_DEPEND"), QString()},
        {QStringLiteral("select * from CAMPO_CALCULADO where codigo_cc = :codigo\nand empresa_cc = :empresa"),
         QStringLiteral("CAMPO_CALCULADO"), QString()},
        {QStringLiteral("select * from HORA_EXTRA he where he.funcionario_he = :func\nand he.data_he = :data and "
                        "he.empresa_he = :empresa\nand he.percentual_he = :perc"),
         QStringLiteral("HORA_EXTRA"), QString()},
        // Progressive INSS brackets, newest set first.
        {QStringLiteral("select * from INSS where TIPO_CALCULO_IN = 'R' order by VIGENCIA_IN desc nulls last, VALOR_IN"),
         QStringLiteral("INSS"), QStringLiteral("ID_IN")},
        {QStringLiteral("SELECT * FROM FUNCIONARIO_AGENDA A WHERE A.FUNCIONARIO_FA = :CODFUNC AND A.EMPRESA_FA = "
                        ":EMPRESA"),
         QStringLiteral("FUNCIONARIO_AGENDA"), QString()},
        {QStringLiteral("SELECT T.COD_TA, T.DESC_TA FROM TABELA T WHERE T.NUM_TA = 'CO'"), QString(), QString()},
    }};
    return definitions[size_t(set)];
}

// audit_ is built from connection_, which is declared before it and so already exists; the lambda
// reads CurrentUser at each log write, so a user set after construction is the one recorded.
TdmPrinc::TdmPrinc() : audit_(connection_, [this] { return CurrentUser; }) {}

TdmPrinc::~TdmPrinc() = default;

void TdmPrinc::ConnectDatabase(const AppConfig& config)
{
    // Settings go in first because every query below runs on this connection.
    connection_.setSettings(config.mainSettings());
    // At start the company is the one whose EMPRESA row carries the selection mark, or 0 when no
    // row does.
    CurrentCompany = SelectedCompany();
    openShared(SharedSet::Orders);
    // Only the exact value "S" turns sorting by type on; any other value, including an empty one,
    // leaves it off.
    sortByType_ = ReadParam(QStringLiteral("FOLHA_PAGAMENTO"), QStringLiteral("ORDENAR_POR_TIPO")) == QLatin1String("S");
}

RecordSet& TdmPrinc::openShared(SharedSet set, const fb::Params& params)
{
    const SharedSetDefinition& def = sharedSetDefinition(set);
    // The same record set object is reused for every open of this set, so references handed out
    // earlier see the newly loaded rows.
    RecordSet& records = shared(set);
    records.load(connection_.query(def.select, params));
    records.setTableName(def.table);
    // Sets without a key list skip this, so their rows are located by their old values when
    // changes are applied.
    if (!def.keyList.isEmpty())
        records.setKeyFields(def.keyList);
    return records;
}

void TdmPrinc::applyShared(SharedSet set, const QString& auditTable)
{
    RecordSet& records = shared(set);
    // A row still being edited or inserted is posted first so its changes reach the change log;
    // otherwise they would be neither logged nor applied.
    if (records.state() == RecordSet::State::Edit || records.state() == RecordSet::State::Insert)
        records.post();
    // With nothing pending, no transaction is opened and nothing is logged.
    if (records.changeLog().empty())
        return;
    fb::Transaction transaction(connection_);
    // Audit rows are written in the same transaction as the data changes, so both commit together.
    if (!auditTable.isEmpty())
        LogChanges(auditTable, records, &transaction);
    records.applyIn(transaction);
    transaction.commit();
    // Reached only after the commit succeeded; if applying or committing throws, this is skipped
    // and the changes stay pending for another try.
    records.mergeChangeLog();
}

RecordSet TdmPrinc::OpenQuery(const QString& sql, const fb::Params& params)
{
    return RecordSet(connection_.query(sql, params));
}

void TdmPrinc::FillRecordSet(RecordSet& records, const QString& sql)
{
    // The whole statement text, quoted literals included, is upper-cased before it runs.
    records.load(connection_.query(sql.toUpper()));
}

RecordSet TdmPrinc::QueryRecordSet(const QString& sql)
{
    // The whole statement text, quoted literals included, is lower-cased before it runs.
    return RecordSet(connection_.query(sql.toLower()));
}

QDateTime TdmPrinc::ServerNow()
{
    // The time comes from the server's clock rather than the workstation's.
    const fb::ResultSet rs =
        connection_.query(QStringLiteral("select cast('now' as timestamp) as DATA_SERVIDOR from EMPRESA"));
    return rs.scalar(QStringLiteral("DATA_SERVIDOR")).toDateTime();
}

QString TdmPrinc::ReadParam(const QString& group, const QString& name)
{
    const fb::ResultSet rs = connection_.query(
        QStringLiteral("select VALOR_PA from PARAM where GRUPO_PA = :grupo and PARAM_PA = :param"),
        {{QStringLiteral("grupo"), group}, {QStringLiteral("param"), name}});
    return rs.scalar(0).toString();
}

void TdmPrinc::WriteParam(const QString& group, const QString& name, const QString& value)
{
    // One parameter set serves the existence check and whichever write follows it.
    const fb::Params params{
        {QStringLiteral("grupo"), group}, {QStringLiteral("parametro"), name}, {QStringLiteral("valor"), value}};
    const fb::ResultSet existing = connection_.query(
        QStringLiteral("select 1 from PARAM where GRUPO_PA = :grupo and PARAM_PA = :parametro"), params);
    // Without a row for this group and name a new row is inserted; otherwise its value is updated
    // in place, so writing the same pair twice does not add a second row.
    if (existing.rows.empty())
        connection_.execute(
            QStringLiteral("insert into param (grupo_pa, param_pa, valor_pa) values (:grupo, :parametro, :valor)"),
            params);
    else
        connection_.execute(
            QStringLiteral("update param p set p.valor_pa = :valor where p.grupo_pa = :grupo and p.param_pa = :parametro"),
            params);
}

QStringList TdmPrinc::ReadParamGroup(const QString& group)
{
    const fb::ResultSet rs = connection_.query(
        QStringLiteral("select PARAM_PA, VALOR_PA from PARAM\nwhere GRUPO_PA=:GRUPO\norder by PARAM_PA"),
        {{QStringLiteral("GRUPO"), group}});
    QStringList lines;
    // Each row becomes "NAME=VALUE", ordered by name; a parameter A with value 1 gives "A=1".
    for (const auto& row : rs.rows)
        lines << row[0].toString() + u'=' + row[1].toString();
    return lines;
}

int TdmPrinc::SelectedCompany()
{
    const fb::ResultSet rs = connection_.query(QStringLiteral("select CODIGO_EM from EMPRESA where SELEC_EM=10"));
    // Without a marked row the company is 0.
    return rs.rows.empty() ? 0 : int(rs.scalar(0).toInt());
}

void TdmPrinc::SelectCompany(int code)
{
    // The in-memory company changes before the database update commits.
    CurrentCompany = code;
    fb::Transaction transaction(connection_);
    // Clearing the old mark and setting the new one share one transaction, so after commit only
    // the chosen code's row is marked; a code without an EMPRESA row leaves no row marked, and
    // SelectedCompany then gives 0.
    connection_.executeImmediate(transaction, QStringLiteral("update EMPRESA set SELEC_EM=0 where SELEC_EM=10"));
    fb::Statement(connection_, transaction, QStringLiteral("update EMPRESA set SELEC_EM=10 where CODIGO_EM=:COD"))
        .run(transaction, {{QStringLiteral("COD"), code}});
    transaction.commit();
}

QString TdmPrinc::CompanyName()
{
    // Both this lookup and CompanyCnpj use CurrentCompany, not the marked row.
    return connection_
        .query(QStringLiteral("select NOME_EM from EMPRESA where CODIGO_EM=:COD"), {{QStringLiteral("COD"), CurrentCompany}})
        .scalar(0)
        .toString();
}

QString TdmPrinc::CompanyCnpj()
{
    return connection_
        .query(QStringLiteral("select CNPJ_EM from EMPRESA where CODIGO_EM=:COD"), {{QStringLiteral("COD"), CurrentCompany}})
        .scalar(0)
        .toString();
}

RecordSet& TdmPrinc::OpenCompany(int code)
{
    RecordSet& company = openShared(SharedSet::Companies, {{QStringLiteral("COD"), code}});
    // A code with no EMPRESA row gets an appended row carrying that code; starting a new company
    // relies on this.
    if (company.isEmpty()) {
        company.append();
        company.setValue(QStringLiteral("CODIGO_EM"), code);
    }
    return company;
}

bool TdmPrinc::CompanyHasSheets(int code)
{
    return connection_
               .query(QStringLiteral("select count(*) as QTDE from FOLHA\nwhere EMPRESA_FL = :EMPRESA"),
                      {{QStringLiteral("EMPRESA"), code}})
               .scalar(0)
               .toInt()
        > 0;
}

namespace {

// Tables that keep rows per company, the company column and what the
// operator is told when a company still has such rows. Sheets come first
// with the register's own message.
struct CompanyRows {
    const char* table;
    const char* column;
    const char* refusal;
};

// Order decides which refusal is reported: the first table holding a row for the company wins, so
// the FOLHA message comes before employees and the rest.
const CompanyRows kCompanyRows[] = {
    {"FOLHA", "EMPRESA_FL", "Exclusão não permitida. Já existem lançamentos para esta empresa."},
    {"FUNCIONARIO", "EMPRESA_FU", "Exclusão não permitida. Já existem funcionários cadastrados para esta empresa."},
    {"FUNCIONARIO_LANCFOLHA", "EMPRESA_FL",
     "Exclusão não permitida. Já existem lançamentos fixos de funcionários desta empresa."},
    {"FUNCIONARIO_DEPEND", "EMPRESA_FD", "Exclusão não permitida. Já existem dependentes cadastrados para esta empresa."},
    {"FUNCIONARIO_AGENDA", "EMPRESA_FA", "Exclusão não permitida. Já existem agendamentos para esta empresa."},
    {"RESCISAO", "IDEMPRESA_RE", "Exclusão não permitida. Já existem rescisões para esta empresa."},
    {"HORA_EXTRA", "EMPRESA_HE", "Exclusão não permitida. Já existem horas extras para esta empresa."},
    {"CONTA_BANCO", "EMPRESA_CB", "Exclusão não permitida. Já existem contas bancárias para esta empresa."},
    {"TIPOLANC_RESCISAO", "EMPRESA_TR",
     "Exclusão não permitida. Já existem tipos de lançamento da rescisão para esta empresa."},
    {"CAMPO_CALCULADO", "EMPRESA_CC", "Exclusão não permitida. Já existem campos calculados para esta empresa."},
    {"LAYOUT_FORMULARIOS", "EMPRESA_LF", "Exclusão não permitida. Já existem layouts de formulário para esta empresa."},
};

}  // namespace

int TdmPrinc::NewCompanyCode()
{
    // Table and column names come from the list above, never from input.
    QStringList highest{QStringLiteral("select max(CODIGO_EM) from EMPRESA")};
    // Every per-company column joins the union, so a code left behind in any of these tables
    // counts as used.
    for (const CompanyRows& rows : kCompanyRows)
        highest << QStringLiteral("select max(%1) from %2").arg(QLatin1String(rows.column), QLatin1String(rows.table));
    const fb::ResultSet rs = connection_.query(QStringLiteral("select max(M) from (") + highest.join(QStringLiteral(" union all "))
                                               + QStringLiteral(") as CODES (M)"));
    // Example: EMPRESA codes up to 3 and FUNCIONARIO rows still under code 5 from a deleted
    // company give 6; the floor at zero keeps the new code at least 1.
    return std::max(0, int(rs.scalar(0).toInt())) + 1;
}

QString TdmPrinc::CompanyDeletionRefusal(int code, fb::Transaction* transaction)
{
    for (const CompanyRows& rows : kCompanyRows) {
        // "first 1" stops at the first matching row, so each table costs at most one row read.
        const QString sql = QStringLiteral("select first 1 1 from %1 where %2 = :EMPRESA")
                                .arg(QLatin1String(rows.table), QLatin1String(rows.column));
        const fb::Params params{{QStringLiteral("EMPRESA"), code}};
        // With a transaction, the check runs in the same transaction as the deletion that follows;
        // without one, each query runs on the connection alone.
        const fb::ResultSet rs = transaction ? fb::Statement(connection_, *transaction, sql).run(*transaction, params)
                                             : connection_.query(sql, params);
        // The first table with a row ends the loop with its message; if no table has one, the
        // result is an empty string.
        if (!rs.rows.empty())
            return QString::fromUtf8(rows.refusal);
    }
    return {};
}

void TdmPrinc::LoadJobFunctions()
{
    // Emptied first so that calling again replaces the list instead of adding duplicates.
    jobFunctions_.clear();
    const fb::ResultSet rs = connection_.query(
        QStringLiteral("select PARAM_PA, VALOR_PA\nfrom PARAM\nwhere GRUPO_PA='FUNCOES'\norder by VALOR_PA"));
    // Entries are "CODE=VALUE" strings ordered by value, not by code.
    for (const auto& row : rs.rows)
        jobFunctions_ << row[0].toString() + u'=' + row[1].toString();
}

}  // namespace core
