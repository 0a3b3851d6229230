/*
 * Builds a payroll remittance for one employer bank account. Load validates the operator's
 * filters, runs the query from BuildQuery and nets each sheet's credit and debit postings into one
 * row of cents. The screen ticks rows and hands them to Generate. Inside one database transaction,
 * Generate locks the account, reads and checks the bank layout, builds every record (or the
 * workbook for bank 341), marks the sheets with the file name, writes a temporary file, advances
 * the account's counters, renames the file into place and commits. PrintListing prints the paid
 * rows from the returned result.
 */
#include "bankfiles/TdmGeracaoArquivos.h"

#include "bankfiles/LayoutField.h"
#include "bankfiles/RecordBuilder.h"
#include "bankfiles/RemittanceError.h"
#include "bankfiles/RemittanceSpreadsheet.h"
#include "core/CodeList.h"
#include "core/BrFormat.h"
#include "core/TdmPrinc.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "platform/textprinter/TextPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <filesystem>
#include <map>

namespace bankfiles {

namespace {

// Compared with the trimmed BANCO_CB of the account.
const QString kBank341 = QStringLiteral("341");
const QString kBank237 = QStringLiteral("237");
// Parameter group that holds the remittance folder and the test-mode flag.
const QString kGroup = QStringLiteral("FOLHA_ESCRITURAL");

// Removes a file when the run fails before it is committed.
class FileGuard {
public:
    void set(const QString& path) { paths_ << path; }
    void release() { paths_.clear(); }
    // Deletes every path still registered when the guard leaves scope; release empties the list,
    // so a committed file survives.
    ~FileGuard()
    {
        for (const QString& p : paths_)
            QFile::remove(p);
    }

private:
    QStringList paths_;
};

QString dbMessage(const fb::Error& e) { return e.message(); }

}  // namespace

// Keeps ASCII letters and digits only, so separators, spaces and accented letters never reach a
// file name; "12.345-6" becomes "123456".
QString FileNamePart(const QString& text)
{
    QString out;
    for (QChar ch : text)
        if ((ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z'))
            out += ch;
    return out;
}

TdmGeracaoArquivos::TdmGeracaoArquivos(core::TdmPrinc& dm, QString programFolder)
    : dm_(dm), programFolder_(std::move(programFolder))
{
}

// Checks run in screen order and throw at the first failure, naming the field. A competence made
// only of slashes counts as blank once the slashes are removed.
void TdmGeracaoArquivos::Validate(const TFiltrosGeracaoArquivos& filters)
{
    if (QString(filters.competence).remove(u'/').trimmed().isEmpty())
        throw RemittanceError(QStringLiteral("O campo Competencia deve ser preenchido!"), QStringLiteral("COMPETENCIA"));
    if (filters.account == 0)
        throw RemittanceError(QStringLiteral("O campo Conta deve ser preenchido!"), QStringLiteral("CONTA"));
    if (!filters.debitDate.isValid())
        throw RemittanceError(QStringLiteral("O campo Data Débito deve ser preenchido!"), QStringLiteral("DATA_DEBITO"));
}

RemittanceQuery TdmGeracaoArquivos::BuildQuery(const TFiltrosGeracaoArquivos& filters, int company)
{
    RemittanceQuery q;
    // The inner select sums postings per sheet and per credit/debit kind, so a sheet can return up
    // to two rows. Only unsent sheets (REMESSA_FL null) of the chosen competence, order and
    // company are kept, and only for active employees who have a branch, account and digit.
    QStringList sql{
        QStringLiteral("select C.CODFOLHA_LF, C.DEBCRED_TL, C.VALOR_LF, FU.CODIGO_FU, FU.NOME_FU, FU.AGENCIA_FU,"),
        QStringLiteral("       FU.CONTA_FU, FU.DIGITOCONTA_FU, F.COMPETENCIA_FL, F.ORDEM_FL"),
        QStringLiteral("from (select F.FUNCIONARIO_FL, F.EMPRESA_FL, L.CODFOLHA_LF, T.DEBCRED_TL, sum(L.VALOR_LF) as VALOR_LF"),
        QStringLiteral("      from LANCFOLHA L"),
        QStringLiteral("      left join FOLHA F on F.CODIGO_FL = L.CODFOLHA_LF"),
        QStringLiteral("      left join TIPOLANC T on T.CODIGO_TL = L.TIPOLANC_LF"),
        QStringLiteral("      where F.COMPETENCIA_FL = :COMPETENCIA and"),
        QStringLiteral("            F.ORDEM_FL = :ORDEM and"),
        QStringLiteral("            F.EMPRESA_FL = :EMPRESA and"),
        QStringLiteral("            F.REMESSA_FL is null"),
        QStringLiteral("      group by F.FUNCIONARIO_FL, F.EMPRESA_FL, L.CODFOLHA_LF, T.DEBCRED_TL) as C"),
        QStringLiteral("left join FUNCIONARIO FU on FU.CODIGO_FU = C.FUNCIONARIO_FL AND FU.empresa_fu = C.EMPRESA_FL"),
        QStringLiteral("left join FOLHA F on F.CODIGO_FL = C.CODFOLHA_LF"),
        QStringLiteral("where FU.AGENCIA_FU is not null and"),
        QStringLiteral("      FU.CONTA_FU is not null and"),
        QStringLiteral("      FU.DIGITOCONTA_FU is not null and"),
        QStringLiteral("      FU.STATUS_FU = 'A' and"),
        QStringLiteral("      FU.EMPRESA_FU = :EMPRESA"),
    };
    q.params.set(QStringLiteral("COMPETENCIA"), filters.competence.trimmed());
    q.params.set(QStringLiteral("ORDEM"), filters.order.trimmed());
    q.params.set(QStringLiteral("EMPRESA"), company);

    if (const QStringList codes = core::CodeListItems(filters.employees); !codes.isEmpty()) {
        // Codes of 1 to 9 digits always fit in an int for toInt; a code such as "12a" stops the
        // search with a message naming the employee field.
        static const QRegularExpression wholeNumber(QStringLiteral("^\\d{1,9}$"));
        QList<fb::Value> values;
        for (const QString& code : codes) {
            if (!wholeNumber.match(code).hasMatch())
                throw RemittanceError(
                    QStringLiteral("\"%1\" não é um código de funcionário: informe números inteiros separados por "
                                   "vírgula.")
                        .arg(code),
                    QStringLiteral("FUNCIONARIOS"));
            values << fb::Value(code.toInt());
        }
        sql << core::BoundInList(QStringLiteral("fu.codigo_fu"), filters.exceptEmployees, QStringLiteral("FUNC"), values,
                         q.params);
    }
    if (const QStringList codes = core::CodeListItems(filters.banks); !codes.isEmpty()) {
        static const QRegularExpression bankCode(QStringLiteral("^\\d{1,3}$"));
        QList<fb::Value> values;
        for (const QString& code : codes) {
            if (!bankCode.match(code).hasMatch())
                throw RemittanceError(
                    QStringLiteral("\"%1\" não é um código de banco: informe códigos de até 3 dígitos separados por "
                                   "vírgula.")
                        .arg(code),
                    QStringLiteral("BANCOS"));
            // Bank codes are left-padded to three digits, so "1" matches "001".
            values << fb::Value(code.rightJustified(3, u'0'));
        }
        sql << core::BoundInList(QStringLiteral("FU.BANCO_FU"), filters.exceptBanks, QStringLiteral("BANCO"), values,
                         q.params);
    }
    sql << QStringLiteral("order by C.CODFOLHA_LF");
    q.sql = sql.join(u'\n');
    return q;
}

QList<SheetRow> TdmGeracaoArquivos::Load(const TFiltrosGeracaoArquivos& filters)
{
    Validate(filters);
    const RemittanceQuery query = BuildQuery(filters, dm_.CurrentCompany);
    // Support aid: the last statement of the list, beside the program.
    if (QFile trace(QDir(programFolder_).filePath(QStringLiteral("sqlPesquisa.sql")));
        trace.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // The trace file holds the SQL followed by one "--name: value" line per parameter; if the
        // file cannot be opened, the trace is skipped and the search still runs.
        QString text = query.sql + QLatin1Char('\n');
        for (const QString& name : query.params.names())
            text += QStringLiteral("--%1: %2\n").arg(name, query.params.value(name).toString());
        trace.write(text.toUtf8());
    }
    const fb::ResultSet found = dm_.connection().query(query.sql, query.params);
    QList<SheetRow> rows;
    QHash<int, int> bySheet;
    // Rows of the same sheet are merged. The first creates the SheetRow with its employee and bank
    // details and records its position in bySheet; later rows only add their amount. Credits add
    // and any other kind subtracts, so credits of 3000.00 and debits of 450.00 give 255000 cents.
    for (const auto& r : found.rows) {
        const int sheet = int(r[0].toInt());
        const bool credit = r[1].toString() == QLatin1String("C");
        // scaledTo(2) gives the sum in integer cents; a null sum counts as zero.
        const qint64 cents = r[2].isNull() ? 0 : r[2].scaledTo(2);
        if (const auto it = bySheet.constFind(sheet); it != bySheet.constEnd()) {
            rows[*it].cents += credit ? cents : -cents;
            continue;
        }
        SheetRow row;
        row.sheet = sheet;
        row.employee = int(r[3].toInt());
        row.name = r[4].toString();
        row.branch = r[5].toString();
        row.account = r[6].toString();
        row.digit = r[7].toString();
        // Competence and order are joined into one text; "12/2024" and "N" give "12/2024N".
        row.competence = r[8].toString() + r[9].toString();
        row.cents = credit ? cents : -cents;
        bySheet.insert(sheet, int(rows.size()));
        rows << row;
    }
    // A sheet whose debits exceed its credits is listed with zero rather than a negative amount.
    for (SheetRow& row : rows)
        row.cents = std::max<qint64>(0, row.cents);
    return rows;
}

// Takes the first non-blank of the account's folder, the LOCAL_REMESSA parameter and the program
// folder. cleanPath then normalises separators and drops a trailing slash.
QString TdmGeracaoArquivos::RemittanceFolder(const QString& accountFolder)
{
    QString folder = accountFolder.trimmed();
    if (folder.isEmpty())
        folder = dm_.ReadParam(kGroup, QStringLiteral("LOCAL_REMESSA")).trimmed();
    if (folder.isEmpty())
        folder = programFolder_;
    return QDir::cleanPath(folder);
}

RemittanceResult TdmGeracaoArquivos::Generate(int accountId, const QString& order, const QDate& debitDate,
                                              const QList<SheetRow>& rows)
{
    fb::Connection& c = dm_.connection();
    const int company = dm_.CurrentCompany;
    // When clock_ is set it replaces the server time, which also fixes the file date and the
    // sequence digit.
    const QDateTime now = clock_ ? clock_() : dm_.ServerNow();
    const QDate today = now.date();
    const bool testMode = dm_.ReadParam(kGroup, QStringLiteral("MODO_TESTE")) == QLatin1String("S");

    // Only ticked rows reach the file, the marks, the totals and the result.
    QList<SheetRow> ticked;
    for (const SheetRow& row : rows)
        if (row.selected)
            ticked << row;

    FileGuard files;
    try {
        fb::Transaction tx(c);
        // Holding the account row keeps a second station out until this
        // file is committed; it then sees the advanced digit and lot.
        fb::Statement lock(c, tx,
                           QStringLiteral("update conta_banco c set c.id_cb = c.id_cb where c.id_cb = :id and "
                                          "c.empresa_cb = :empresa"));
        lock.run(tx, {{QStringLiteral("id"), accountId}, {QStringLiteral("empresa"), company}});
        // Zero rows means the code is not an account of the current company.
        if (lock.affectedRows() != 1)
            throw RemittanceError(QStringLiteral("A conta %1 não existe na empresa atual.").arg(accountId),
                                  QStringLiteral("CONTA"));
        fb::Statement readAccount(c, tx, QStringLiteral("select * from conta_banco c where c.id_cb = :idconta"));
        GenerationContext ctx;
        ctx.account = DataRow::fromResult(readAccount.run(tx, {{QStringLiteral("idconta"), accountId}}));
        fb::Statement readCompany(c, tx, QStringLiteral("select * from empresa e where e.codigo_em = :codigo"));
        ctx.company = DataRow::fromResult(readCompany.run(tx, {{QStringLiteral("codigo"), company}}));
        ctx.now = now;
        ctx.debitDate = debitDate;
        const QString bank = ctx.account.text(QStringLiteral("BANCO_CB")).trimmed();
        ctx.bank = bank;
        // A null LOTE_CB starts the lot at 0.
        ctx.lot = ctx.account.value(QStringLiteral("LOTE_CB")).isNull() ? 0 : ctx.account.value(QStringLiteral("LOTE_CB")).toInt();

        // Sequence digit: 0 to 9 within a day, 0 again on a new day. An
        // eleventh file on one day would take the first file's name.
        const fb::Value lastDate = ctx.account.value(QStringLiteral("DATAGERACAOULTIMOARQUIVO_CB"));
        const qint64 lastDigit = ctx.account.value(QStringLiteral("NUMSEQARQUIVO_CB")).toInt();
        // For example, a last file dated today with digit 3 gives 4, while a last file from
        // another day gives 0 whatever its digit was.
        int digit = 0;
        if (!lastDate.isNull() && lastDate.toDate() == today) {
            if (lastDigit >= 9)
                throw RemittanceError(QStringLiteral("Já foram gerados 10 arquivos de remessa hoje para a conta %1. "
                                                     "Um novo arquivo teria o nome do primeiro; gere-o amanhã ou "
                                                     "cancele uma remessa e refaça.")
                                          .arg(accountId));
            digit = int(lastDigit) + 1;
        }

        // Layout (remittance rows only) and shape.
        std::map<QString, LayoutSection> sections;
        int longest = 0;
        // Bank 341 gets a workbook, so no layout is read and longest stays 0.
        if (bank != kBank341) {
            fb::Statement layout(c, tx,
                                 QStringLiteral("select * from layout_banco l where l.banco_lb = :banco and "
                                                "l.tipoarquivo_lb = 'RE' order by l.secao_lb, l.posini_lb, "
                                                "l.posfim_lb"));
            const fb::ResultSet lr = layout.run(tx, {{QStringLiteral("banco"), bank}});
            const int iSec = lr.columnIndex(QStringLiteral("SECAO_LB"));
            const int iName = lr.columnIndex(QStringLiteral("CAMPO_LB"));
            const int iIni = lr.columnIndex(QStringLiteral("POSINI_LB"));
            const int iFim = lr.columnIndex(QStringLiteral("POSFIM_LB"));
            const int iDec = lr.columnIndex(QStringLiteral("DECIMAIS_LB"));
            const int iCont = lr.columnIndex(QStringLiteral("CONTEUDO_LB"));
            const int iTipo = lr.columnIndex(QStringLiteral("TIPO_LB"));
            // Fields are grouped by trimmed section code and arrive sorted by start and end, so
            // each section keeps positional order. longest ends as the highest end position of any
            // field.
            for (const auto& r : lr.rows) {
                LayoutField f;
                f.name = r[size_t(iName)].toString();
                f.start = int(r[size_t(iIni)].toInt());
                f.end = int(r[size_t(iFim)].toInt());
                f.decimals = int(r[size_t(iDec)].toInt());
                f.content = r[size_t(iCont)].isNull() ? QString() : r[size_t(iCont)].toString();
                f.type = r[size_t(iTipo)].toString().trimmed();
                sections[r[size_t(iSec)].toString().trimmed()] << f;
                longest = std::max(longest, f.end);
            }
            // Reached when the bank has no remittance layout rows at all.
            if (longest == 0)
                throw RemittanceError(
                    QStringLiteral("Não foi encontrado o Layout de Arquivo de Remessa para o Banco da Conta."));
        }
        // A layout whose furthest field ends at 240 is taken as the 240-position shape, with file
        // and lot headers and two detail segments per sheet. Any other length uses the
        // three-section shape.
        const bool shape240 = longest == 240;
        if (bank != kBank341) {
            const QStringList needed = shape240 ? QStringList{QStringLiteral("HP"), QStringLiteral("HA"),
                                                              QStringLiteral("DA"), QStringLiteral("DB"),
                                                              QStringLiteral("TL"), QStringLiteral("TP")}
                                                : QStringList{QStringLiteral("HA"), QStringLiteral("TR"),
                                                              QStringLiteral("TL")};
            QStringList problems;
            // Every required section is checked and all problems are gathered, so the operator
            // sees the whole list in one message.
            for (const QString& s : needed) {
                const auto it = sections.find(s);
                if (it == sections.end()) {
                    problems << QStringLiteral("A seção %1 (%2) não foi cadastrada.").arg(s, SectionDescription(s));
                    continue;
                }
                for (const QString& p : CheckSection(it->second))
                    problems << QStringLiteral("Seção %1: %2").arg(s, p);
                if (shape240 && RecordLength(it->second) != 240)
                    problems << QStringLiteral("Seção %1: o registro tem %2 posições em vez de 240.")
                                    .arg(s)
                                    .arg(RecordLength(it->second));
            }
            if (!problems.isEmpty())
                throw RemittanceError(QStringLiteral("O layout de remessa do banco %1 não pode ser usado:\n%2")
                                          .arg(bank, problems.join(u'\n')));
        }

        // Employees of the company, for the sources that read them.
        // Only the employee columns the layout reads (and those of the
        // keywords), so 10,000 sheets do not drag every column along.
        QSet<QString> wanted{QStringLiteral("CODIGO_FU"), QStringLiteral("CPF_FU"), QStringLiteral("CEP_FU")};
        // Each field content is stripped of angle brackets and spaces and upper-cased. Any content
        // containing "_FU" is added as a wanted column; the three fixed names stay wanted whatever
        // the layout holds.
        for (const auto& [code, section] : sections)
            for (const LayoutField& f : section)
                if (const QString name = QString(f.content).remove(u'<').remove(u'>').trimmed().toUpper();
                    name.contains(QLatin1String("_FU")))
                    wanted.insert(name);
        QStringList employeeColumns;
        {
            // This statement is only prepared, to read the table's column list. Matching names
            // keep the database's spelling, with an "f." prefix.
            fb::Statement all(c, tx, QStringLiteral("select * from funcionario f where f.empresa_fu = :empresa"));
            for (const fb::Column& col : all.columns())
                if (wanted.contains(col.name.toUpper()))
                    employeeColumns << QStringLiteral("f.") + col.name;
        }
        fb::Statement employees(c, tx,
                                QStringLiteral("select %1 from funcionario f where f.empresa_fu = :empresa")
                                    .arg(employeeColumns.join(QStringLiteral(", "))));
        const fb::ResultSet er = employees.run(tx, {{QStringLiteral("empresa"), company}});
        const int iCode = er.columnIndex(QStringLiteral("CODIGO_FU"));
        // Maps employee code to result row for the per-sheet lookup; if a code appears twice, the
        // later row wins.
        QHash<int, size_t> employeeRow;
        for (size_t i = 0; i < er.rows.size(); ++i)
            employeeRow.insert(int(er.rows[i][size_t(iCode)].toInt()), i);

        // Name and place.
        const QString folder = RemittanceFolder(ctx.account.text(QStringLiteral("LOCAL_REMESSA_CB")));
        const QString bankPart = FileNamePart(bank);
        // For example, bank "001", account "12.345", digit "6" and sequence 2 give "FP001123456",
        // then the ddMMyy date, then "2".
        const QString longName = QStringLiteral("FP") + bankPart + FileNamePart(ctx.account.text(QStringLiteral("CONTA_CB")))
                                 + FileNamePart(ctx.account.text(QStringLiteral("DIGITO_CB")))
                                 + today.toString(QStringLiteral("ddMMyy")) + QString::number(digit);
        QString name;
        // Bank 341 gets the long name with ".xlsx", and other banks in the 240 shape (except 237)
        // get the long name too. Bank 237 and the short shape get "FP" plus ddMM and the digit. In
        // test mode ".TST" replaces ".REM" on the text files.
        if (bank == kBank341)
            name = longName + QStringLiteral(".xlsx");
        else if (shape240 && bank != kBank237)
            name = longName + (testMode ? QStringLiteral(".TST") : QStringLiteral(".REM"));
        else
            name = QStringLiteral("FP") + today.toString(QStringLiteral("ddMM")) + QString::number(digit)
                   + (testMode ? QStringLiteral(".TST") : QStringLiteral(".REM"));
        // Identifiers drawn by COD_FUNC, per sheet.
        QHash<int, qint64> transactionIds;
        fb::Statement drawId(c, tx, QStringLiteral("select ID from PROC_COD_TRANSACAO"));
        // Each call runs the procedure statement inside this transaction and returns the first
        // column of its first row. It is placed in ctx for record building, and build afterwards
        // files any ctx.transactionId under the current sheet.
        ctx.drawTransactionId = [&] { return drawId.run(tx).scalar(0).toInt(); };

        qint64 total = 0;
        QHash<int, QString> cpfs;
        QByteArrayList records;
        // The workbook needs only each ticked employee's CPF and the total; an employee missing
        // from the company gets no CPF entry.
        if (bank == kBank341) {
            const int iCpf = er.columnIndex(QStringLiteral("CPF_FU"));
            for (const SheetRow& s : ticked) {
                if (const auto it = employeeRow.constFind(s.employee); it != employeeRow.constEnd())
                    cpfs.insert(s.employee, er.rows[*it][size_t(iCpf)].toString());
                total += s.cents;
            }
        } else {
            auto build = [&](const QString& s) {
                // Every section built here was found to exist in the layout check above.
                const LayoutSection& section = sections[s];
                ctx.section = s;
                const QByteArray record = BuildRecord(section, ctx);
                // A record whose length differs from its layout stops the run, instead of shifting
                // every following record.
                if (record.size() != RecordLength(section))
                    throw RemittanceError(QStringLiteral("Banco %1, seção %2: o registro tem %3 bytes em vez de %4.")
                                              .arg(bank, s)
                                              .arg(record.size())
                                              .arg(RecordLength(section)));
                records << record;
                // An identifier is kept only while a sheet is current, then cleared so the next
                // record starts without one.
                if (ctx.sheet && ctx.transactionId)
                    transactionIds.insert(ctx.sheet->sheet, ctx.transactionId);
                ctx.transactionId = 0;
            };
            auto loadEmployee = [&](const SheetRow& s) {
                const auto it = employeeRow.constFind(s.employee);
                ctx.employee = it == employeeRow.constEnd() ? DataRow() : DataRow::fromResult(er, *it);
            };
            int done = 0;
            // In the 240 shape, the record counter restarts at 1 for each sheet's pair of
            // segments, while segmentCounter keeps counting across sheets. totalCents grows
            // between DA and DB, so DA sees the total without the current sheet and DB sees it
            // with the sheet included.
            if (shape240) {
                build(QStringLiteral("HP"));
                ctx.recordCounter = 1;
                build(QStringLiteral("HA"));
                ++ctx.recordCounter;
                for (const SheetRow& s : ticked) {
                    ctx.recordCounter = 1;
                    ctx.sheet = &s;
                    loadEmployee(s);
                    build(QStringLiteral("DA"));
                    ++ctx.recordCounter;
                    ++ctx.segmentCounter;
                    ctx.totalCents += s.cents;
                    build(QStringLiteral("DB"));
                    ++ctx.recordCounter;
                    ++ctx.segmentCounter;
                    // Clearing the sheet and employee keeps the trailer sections from reading the
                    // last sheet's data.
                    ctx.sheet = nullptr;
                    ctx.employee = DataRow();
                    if (progress_)
                        progress_(++done, int(ticked.size()));
                }
                build(QStringLiteral("TL"));
                build(QStringLiteral("TP"));
            } else {
                // In the short shape, recordCounter rises by one after each record, so the header,
                // each detail and the trailer receive consecutive values from the starting value.
                build(QStringLiteral("HA"));
                ++ctx.recordCounter;
                for (const SheetRow& s : ticked) {
                    ctx.sheet = &s;
                    loadEmployee(s);
                    build(QStringLiteral("TR"));
                    ++ctx.recordCounter;
                    ctx.totalCents += s.cents;
                    ctx.sheet = nullptr;
                    ctx.employee = DataRow();
                    if (progress_)
                        progress_(++done, int(ticked.size()));
                }
                build(QStringLiteral("TL"));
            }
            // The text-file total is the one accumulated in ctx, the same value the trailer
            // sections could read.
            total = ctx.totalCents;
        }

        // Marks: the sheets must still be unpaid.
        fb::Statement mark(c, tx,
                           QStringLiteral("update folha f set f.remessa_fl = :remessa where f.codigo_fl = :codigo "
                                          "and f.empresa_fl = :empresa and f.remessa_fl is null"));
        fb::Statement markWithId(c, tx,
                                 QStringLiteral("update folha f set f.remessa_fl = :remessa, f.idtransacao_fl = "
                                                ":idtransac where f.codigo_fl = :codigo and f.empresa_fl = :empresa "
                                                "and f.remessa_fl is null"));
        QStringList alreadySent;
        // A sheet is marked only while it is still unmarked, together with its transaction
        // identifier when the build drew one. A sheet taken by another run in the meantime affects
        // zero rows and is listed.
        for (const SheetRow& s : ticked) {
            fb::Params p{{QStringLiteral("remessa"), name},
                         {QStringLiteral("codigo"), s.sheet},
                         {QStringLiteral("empresa"), company}};
            fb::Statement* st = &mark;
            if (const auto it = transactionIds.constFind(s.sheet); it != transactionIds.constEnd()) {
                p.set(QStringLiteral("idtransac"), *it);
                st = &markWithId;
            }
            st->run(tx, p);
            if (st->affectedRows() != 1)
                alreadySent << QStringLiteral("Folha %1 - %2").arg(s.sheet).arg(s.name);
        }
        // Thrown before any file exists, so there is nothing to delete, and the marks are never
        // committed.
        if (!alreadySent.isEmpty())
            throw RemittanceError(QStringLiteral("As folhas abaixo já foram enviadas em outra remessa; pesquise "
                                                 "novamente:\n%1")
                                      .arg(alreadySent.join(u'\n')));

        // The file: written beside its place, renamed into it only when complete.
        if (!QDir(folder).exists())
            throw RemittanceError(QStringLiteral("A pasta %1 não existe.").arg(QDir::toNativeSeparators(folder)));
        const QString target = QDir(folder).filePath(name);
        // An existing file is replaced only when confirmOverwrite_ is set and returns true.
        if (QFileInfo::exists(target) && !(confirmOverwrite_ && confirmOverwrite_(target)))
            throw RemittanceError(QStringLiteral("O arquivo %1 já existe e não foi substituído.")
                                      .arg(QDir::toNativeSeparators(target)));
        // The temporary name is a dot, the final name, eight characters of a fresh UUID, then
        // ".tmp". It sits in the same folder as the target, so the later rename stays within one
        // directory.
        const QString temporary =
            QDir(folder).filePath(QStringLiteral(".") + name + QLatin1Char('.')
                                  + QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".tmp"));

        if (bank == kBank341) {
            // The path is registered before writing, so a failure part-way through deletes the
            // partial file.
            files.set(temporary);
            WriteRemittanceSpreadsheet(temporary, ticked, cpfs, order);
        } else {
            files.set(temporary);
            QFile out(temporary);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw RemittanceError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                          .arg(QDir::toNativeSeparators(temporary), out.errorString()));
            QByteArray bytes;
            // The reservation assumes each record is as long as the HA record plus CR LF; it only
            // sizes the buffer.
            bytes.reserve(qsizetype(records.size()) * (RecordLength(sections[QStringLiteral("HA")]) + 2));
            // Every record ends with CR LF, including the last one.
            for (const QByteArray& r : records) {
                bytes += r;
                bytes += "\r\n";
            }
            // A short write or failed flush stops the run before the account counters advance.
            if (out.write(bytes) != bytes.size() || !out.flush())
                throw RemittanceError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                          .arg(QDir::toNativeSeparators(temporary), out.errorString()));
            out.close();
        }
        if (stageHook_)
            stageHook_(QStringLiteral("file-written"));

        // The sequence digit and date advance, and the lot grows by one, in the same transaction
        // as the marks, so they take effect only on commit.
        fb::Statement advance(c, tx,
                              QStringLiteral("update conta_banco c set c.numseqarquivo_cb = :num, "
                                             "c.datageracaoultimoarquivo_cb = :data, c.lote_cb = "
                                             "coalesce(c.lote_cb, 0) + 1 where c.id_cb = :id"));
        // The date is stored as today at midnight, and its date part is what the next run compares
        // with today.
        advance.run(tx, {{QStringLiteral("num"), digit},
                         {QStringLiteral("data"), QDateTime(today, QTime(0, 0))},
                         {QStringLiteral("id"), accountId}});
        if (stageHook_)
            stageHook_(QStringLiteral("before-commit"));

        std::error_code error;
        // std::filesystem::rename replaces an existing target file, which matters after an
        // overwrite was confirmed.
        std::filesystem::rename(std::filesystem::path(temporary.toStdString()),
                                std::filesystem::path(target.toStdString()), error);
        if (error)
            throw RemittanceError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                      .arg(QDir::toNativeSeparators(target), QString::fromStdString(error.message())));
        // After the rename, the guard tracks the target instead of the temporary file, so a failed
        // commit deletes the renamed file; releasing after the commit keeps it.
        files.release();
        files.set(target);
        tx.commit();
        files.release();

        RemittanceResult result;
        result.path = target;
        result.fileName = name;
        result.paid = ticked;
        result.totalCents = total;
        result.today = today;
        result.debitDate = debitDate;
        result.sequenceDigit = digit;
        result.lot = ctx.lot;
        return result;
    } catch (const BuildError& e) {
        throw RemittanceError(e.message());
    } catch (const fb::Error& e) {
        throw RemittanceError(dbMessage(e));
    }
}

void TdmGeracaoArquivos::PrintListing(textprinter::TextPrinter& printer, const RemittanceResult& result)
{
    constexpr int kColumns = 136;
    constexpr int kLastLine = 60;
    static const textprinter::TextFont kFont = textprinter::TextFont::compressed17();
    printer.setPageLength(66);
    printer.setColumns(kColumns);
    printer.setLinesPerInch(6);
    printer.setDefaultPitch(textprinter::Pitch::Cpi17);
    printer.setTitle(QStringLiteral("Listagem das Folhas de Pagamentos Processadas"));
    // The callback captures printer and result by reference, so both must outlive the printing
    // that ends at close.
    printer.onNewPage([&printer, &result](int page) {
        printer.print(1, 1, QStringLiteral("Listagem das Folhas de Pagamentos Processadas"), kFont);
        printer.printRight(1, kColumns + 1, core::BrFormat::date(result.today), kFont);
        printer.print(2, 1, QStringLiteral("Data do Débito: ") + core::BrFormat::date(result.debitDate), kFont);
        printer.print(2, 30, QStringLiteral("Arquivo Gravado em: ") + QDir::toNativeSeparators(result.path), kFont);
        printer.printRight(2, kColumns + 1, QStringLiteral("Pagina: ") + QString::number(page), kFont);
        printer.print(4, 1, QStringLiteral("Competencia"), kFont);
        printer.print(4, 13, QStringLiteral("Funcionario"), kFont);
        printer.print(4, 60, QStringLiteral("Agencia"), kFont);
        printer.print(4, 70, QStringLiteral("Conta"), kFont);
        printer.printRight(4, 111, QStringLiteral("Valor"), kFont);
        printer.print(5, 1, QString(kColumns, u'-'), kFont);
    });
    printer.open();
    int line = 6;
    qint64 total = 0;
    for (const SheetRow& s : result.paid) {
        if (line > kLastLine) {
            printer.newPage();
            line = 6;
        }
        printer.print(line, 1, s.competence.left(11), kFont);
        printer.print(line, 13, s.name.left(46), kFont);
        printer.print(line, 60, s.branch.left(9), kFont);
        // Account and digit are joined with a hyphen and are not cut to a width, unlike the other
        // columns.
        printer.print(line, 70, s.account + QLatin1Char('-') + s.digit, kFont);
        printer.printRight(line, 111, core::BrFormat::money(fb::Value::decimal(s.cents, 2)), kFont);
        total += s.cents;
        ++line;
    }
    ++line;
    if (line > kLastLine) {
        printer.newPage();
        line = 6;
    }
    printer.printRight(line, 111, QStringLiteral("Total --> ") + core::BrFormat::money(fb::Value::decimal(total, 2)), kFont);
    printer.close();
}

}  // namespace bankfiles
