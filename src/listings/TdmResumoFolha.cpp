/*
 * Builds the data behind the payroll summary screen. The form settings are read as "S"/"N" flags
 * plus a numeric code. `rows` runs a `ResumoQuery` of the chosen kind and keeps a copy of the
 * detail statement in a file. `buildLaser` fills three record sets from one detail query: the
 * detail rows, a banknote count of each employee's net balance, and a single parameters row built
 * from the screen captions. `feedReport` hands those three sets to a report, so it must run after
 * `buildLaser`.
 */
#include "listings/TdmResumoFolha.h"

#include "core/TdmPrinc.h"
#include "listings/ResumoQuery.h"
#include "reports/TdmFastReport.h"

#include <QDir>
#include <QSaveFile>

namespace listings {

namespace {

// Client type codes of the in-memory columns.
constexpr unsigned kVarying = 448;
constexpr unsigned kInteger = 496;
constexpr unsigned kBigint = 580;

fb::Column column(const QString& name, unsigned type, int scale = 0, unsigned length = 0)
{
    fb::Column c;
    c.name = name;
    c.sqlType = type;
    c.scale = scale;
    c.length = length;
    return c;
}

// True only when the trimmed parameter is exactly an uppercase "S"; "s", "N" or an empty value all
// read as false.
bool flag(core::TdmPrinc& dm, const QString& group, const QString& name)
{
    return dm.ReadParam(group, name).trimmed() == QLatin1String("S");
}

QString tick(bool on) { return on ? QStringLiteral("S") : QStringLiteral("N"); }

}  // namespace

TdmResumoFolha::Settings TdmResumoFolha::readSettings()
{
    Settings s;
    s.twoHundredNote = flag(dm_, QStringLiteral("RESUMO"), QStringLiteral("CONSIDERAR_NOTA_DUZENTOS_REAIS"));
    s.dontTotalizeNegatives = flag(dm_, QStringLiteral("RESUMO"), QStringLiteral("NAO_TOTALIZAR_SALDOS_NEGATIVOS"));
    bool ok = false;
    // A value that is not a number, or is zero or negative, leaves `basketType` at 0.
    const int basket = dm_.ReadParam(QStringLiteral("RELATORIO_RESUMO"), QStringLiteral("CODIGO_CESTA_BASICA")).trimmed().toInt(&ok);
    s.basketType = ok && basket > 0 ? basket : 0;
    return s;
}

fb::ResultSet TdmResumoFolha::rows(const TFiltrosResumoFunc& filters, ResumoMatricial::Kind kind)
{
    using K = ResumoMatricial::Kind;
    // `PorTipo` and `Geral` have their own query kinds; every other kind, `PorFuncionario`
    // included, runs the detail query.
    const ResumoQuery::Kind queryKind = kind == K::PorTipo ? ResumoQuery::Kind::PerType
        : kind == K::Geral                                 ? ResumoQuery::Kind::General
                                                           : ResumoQuery::Kind::Detail;
    const ResumoQuery query(filters, dm_.CurrentCompany, queryKind);
    if (queryKind == ResumoQuery::Kind::Detail)
        writeStatement(query.sql());
    return dm_.connection().query(query.sql(), query.params());
}

// `QSaveFile` writes to a temporary file and replaces the old copy only on `commit`, so a failed
// write leaves any earlier file whole.
void TdmResumoFolha::writeStatement(const QString& sql)
{
    if (programFolder_.isEmpty())
        return;
    // A copy of the statement for support; failing to write it never stops
    // the report.
    QSaveFile file(QDir(programFolder_).filePath(kStatementFile));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(sql.toUtf8());
        file.commit();
    }
}

bool TdmResumoFolha::hasBasket(int sheet, int basketType)
{
    const fb::ResultSet rs = dm_.connection().query(
        QStringLiteral("select count(*) as numreg from lancfolha l where l.codfolha_lf = :folha and l.tipolanc_lf = :tipolanc"),
        {{QStringLiteral("folha"), sheet}, {QStringLiteral("tipolanc"), basketType}});
    // True when the sheet has at least one line of the given entry type.
    return rs.scalar(0).toInt() > 0;
}

fb::ResultSet TdmResumoFolha::noteRecords(const ContagemNotas& notas)
{
    fb::ResultSet rs;
    rs.columns = {column(QStringLiteral("DESCRICAO"), kVarying, 0, 100), column(QStringLiteral("VALOR_NOTA"), kBigint, 2),
                  column(QStringLiteral("QTDE_NOTA"), kInteger), column(QStringLiteral("TOT_VALOR"), kBigint, 2)};
    // Notes with a zero count get no row. The total is value times count, e.g. a value of 5000
    // cents counted 3 times gives 15000 cents, shown with two decimals as 150.00.
    for (const ContagemNotas::Nota& n : notas.notes()) {
        if (n.count == 0)
            continue;
        rs.rows.push_back({ContagemNotas::description(n), fb::Value::decimal(n.cents, 2), fb::Value(qint64(n.count)),
                           fb::Value::decimal(n.cents * n.count, 2)});
    }
    return rs;
}

void TdmResumoFolha::buildLaser(const TFiltrosResumoFunc& filters, const Settings& settings, const Captions& captions)
{
    const fb::ResultSet rs = rows(filters, ResumoMatricial::Kind::PorFuncionario);
    const size_t employee = size_t(rs.columnIndex(QStringLiteral("FUNCIONARIO_FL")));
    const size_t value = size_t(rs.columnIndex(QStringLiteral("VALOR_LF")));
    const size_t side = size_t(rs.columnIndex(QStringLiteral("DEBCRED_TL")));
    ContagemNotas notas(settings.twoHundredNote);
    size_t i = 0;
    // Rows are summed in runs of equal employee codes, so one employee's rows must be adjacent; a
    // second run of the same code is counted as a separate balance.
    while (i < rs.rows.size()) {
        const qint64 code = rs.rows[i][employee].toInt();
        qint64 balance = 0;
        for (; i < rs.rows.size() && rs.rows[i][employee].toInt() == code; ++i) {
            const fb::Value& v = rs.rows[i][value];
            // A null value counts as zero; others are scaled to two decimals as whole cents.
            const qint64 cents = v.isNull() ? 0 : v.scaledTo(2);
            // Side "C" adds and any other side subtracts: C 1500.00 and D 200.00 give 130000
            // cents.
            balance += rs.rows[i][side].toString().trimmed() == QLatin1String("C") ? cents : -cents;
        }
        notas.add(balance);
    }
    detail_.load(rs);
    notes_.load(noteRecords(notas));

    // One row holding the filters as text, with every column a varying string of length 500 and
    // each tick written as "S" or "N".
    fb::ResultSet p;
    for (const char* name : {"COMPETENCIA", "ORDEM", "TIPO", "FUNCIONARIOS", "DEPARTAMENTO", "ORDENAR_CODIGO_FUNC",
                             "TOTALIZAR_SALDO_NEG", "IMPR_APENAS_FUNC_ATIVOS", "APENAS_FUNC_COB_ESCRIT"})
        p.columns.push_back(column(QLatin1String(name), kVarying, 0, 500));
    p.rows.push_back({filters.competence, captions.order, captions.types, captions.employees, captions.departments,
                      tick(captions.sortByCode), tick(captions.totalizeNegatives), tick(captions.activeOnly),
                      tick(captions.paidByBankFileOnly)});
    parameters_.load(p);
}

// The detail rows are the report's main data set; the notes and parameters are added under their
// own names. `TOT_SALDO_NEGATIVO` carries the caller's choice as "S"/"N".
void TdmResumoFolha::feedReport(reports::TdmFastReport& report, bool totalizeNegatives) const
{
    report.setDataSet(&detail_);
    report.setTitle(kReportTitle);
    report.setScreenKey(kScreenKey);
    report.addVariable(QStringLiteral("TOT_SALDO_NEGATIVO"), tick(totalizeNegatives));
    report.addDataSet(kNotesDataSet, &notes_);
    report.addDataSet(kParametersDataSet, &parameters_);
}

}  // namespace listings
