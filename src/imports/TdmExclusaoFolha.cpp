/*
 * Validates the deletion filters, reads the current company's sheets of a competence and order,
 * and deletes the ticked ones, one transaction per sheet. Search fills the list a caller ticks,
 * and Delete works through that list, recording in deleted_ and skipped_ what it removed and what
 * it left. skippedMessage turns the skipped list into the operator's note. The Search query and
 * the lock read in Delete are both bound to dm_.CurrentCompany.
 */
#include "imports/TdmExclusaoFolha.h"

#include "core/TdmPrinc.h"
#include "month/SheetPeriod.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QStringList>

namespace imports {

using payroll::RuleError;

const QString TdmExclusaoFolha::kAuditTable = QStringLiteral("FOLHA");
const QString TdmExclusaoFolha::kAuditField = QStringLiteral("EXCLUIDO");
const QString TdmExclusaoFolha::kAuditNewValue = QStringLiteral("EXCLUIDO PELA TELA DE EXCLUSAO DE FOLHA PAGAMENTO");

void TdmExclusaoFolha::Validate(const QString& competence, const QString& order)
{
    if (!month::SheetPeriod::competenceStart(competence).isValid())
        throw RuleError(QStringLiteral("Mes/Ano competencia inválido."), QStringLiteral("COMPETENCIA"));
    if (order.trimmed().isEmpty())
        throw RuleError(QStringLiteral("Informe a Competencia."), QStringLiteral("ORDEM"));
}

QList<DeletionRow> TdmExclusaoFolha::Search(const QString& competence, const QString& order)
{
    // Validation runs first, so a bad filter raises before any query is sent.
    Validate(competence, order);
    // The name comes from the sheet's own company: employee codes repeat
    // across companies.
    const fb::ResultSet result = dm_.connection().query(
        QStringLiteral("SELECT F.CODIGO_FL, F.FUNCIONARIO_FL, (SELECT FU.NOME_FU FROM FUNCIONARIO FU WHERE "
                       "FU.CODIGO_FU = F.FUNCIONARIO_FL AND FU.EMPRESA_FU = F.EMPRESA_FL) NOME_FUNC, F.REMESSA_FL\n"
                       "FROM FOLHA F WHERE F.COMPETENCIA_FL = :MES_ANO AND F.ORDEM_FL = :ORDEM AND F.EMPRESA_FL = "
                       ":EMPRESA\n"
                       "ORDER BY NOME_FUNC, F.CODIGO_FL"),
        {{QStringLiteral("MES_ANO"), competence.trimmed()},
         {QStringLiteral("ORDEM"), order.trimmed()},
         {QStringLiteral("EMPRESA"), dm_.CurrentCompany}});
    QList<DeletionRow> rows;
    for (const auto& r : result.rows) {
        DeletionRow row;
        // selected keeps its false default, so every row starts unticked.
        row.sheet = int(r[0].toInt());
        row.employee = int(r[1].toInt());
        row.name = r[2].toString();
        row.remittance = r[3].toString();
        rows << row;
    }
    return rows;
}

void TdmExclusaoFolha::Delete(const QList<DeletionRow>& rows)
{
    // Both results are cleared first, so they describe only this run, even when it stops on an
    // error.
    deleted_.clear();
    skipped_.clear();
    fb::Connection& c = dm_.connection();
    // The three statements are prepared once under a short transaction, then run for each sheet
    // under that sheet's own transaction.
    fb::Transaction prepare(c);
    fb::Statement lockSheet(c, prepare,
                            QStringLiteral("SELECT F.CODIGO_FL, F.REMESSA_FL FROM FOLHA F\n"
                                           "WHERE F.CODIGO_FL = :COD_FOLHA AND F.EMPRESA_FL = :EMPRESA\n"
                                           "WITH LOCK"));
    fb::Statement deleteLines(c, prepare, QStringLiteral("DELETE FROM LANCFOLHA F WHERE F.CODFOLHA_LF = :COD_FOLHA"));
    fb::Statement deleteHeader(c, prepare, QStringLiteral("DELETE FROM FOLHA F WHERE F.CODIGO_FL = :COD_FOLHA"));
    prepare.commit();

    for (const DeletionRow& row : rows) {
        // Unticked rows are passed over without a trace, so skipped_ holds only ticked sheets.
        if (!row.selected)
            continue;
        const fb::Params key{{QStringLiteral("COD_FOLHA"), row.sheet}, {QStringLiteral("EMPRESA"), dm_.CurrentCompany}};
        fb::Transaction tx(c);
        // The sheet as it is now, locked until this transaction ends: a
        // station still writing it is waited for, and its committed change
        // (a remittance, a deletion) is what this read sees.
        const fb::ResultSet sheet = lockSheet.run(tx, key);
        if (sheet.rows.empty()) {
            // No row under the lock means the sheet is gone since the list was read.
            skipped_ << SkippedSheet{row, SkippedSheet::Reason::Vanished};
            continue;
        }
        const QString remittance = sheet.rows[0][1].toString();
        // The remittance just read under the lock decides, not the one Search returned. The copy
        // carries the fresh value so the caller sees what stopped the deletion.
        if (!remittance.trimmed().isEmpty()) {
            DeletionRow now = row;
            now.remittance = remittance;
            skipped_ << SkippedSheet{now, SkippedSheet::Reason::Remitted};
            continue;
        }
        // Lines before their header.
        deleteLines.run(tx, key);
        deleteHeader.run(tx, key);
        // Passing &tx writes the audit row inside the sheet's own transaction rather than on its
        // own.
        dm_.WriteAuditLog(QString::number(row.sheet), kAuditTable, kAuditField, kAuditField, kAuditNewValue, &tx);
        tx.commit();
        // The code is recorded only after the commit returns, so deleted() lists only committed
        // sheets.
        deleted_ << row.sheet;
    }
}

QString TdmExclusaoFolha::skippedMessage(const QList<SkippedSheet>& skipped)
{
    QStringList lines{QStringLiteral("As Folhas de Pagamento dos funcionários abaixo não foram excluídas:")};
    for (const SkippedSheet& s : skipped)
        lines << QStringLiteral("%1 - %2 (%3)")
                     .arg(s.row.employee)
                     .arg(s.row.name,
                          s.reason == SkippedSheet::Reason::Remitted
                              ? QStringLiteral("Remessa de Cobrança gerada")
                              : QStringLiteral("folha já excluída por outro usuário"));
    return lines.join(u'\n');
}

}  // namespace imports
