/*
 * Finds and releases the sheets that carry one remittance name for the current company. Search
 * lists the sheets for the operator. Cancel then releases the same list in a single transaction,
 * writing one audit row per sheet. A sheet that left the remittance between the two calls makes
 * Cancel refuse everything, so the operator searches again.
 */
#include "bankfiles/TdmCancelarRemessa.h"

#include "bankfiles/RemittanceError.h"
#include "core/TdmPrinc.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

namespace bankfiles {

QList<RemittanceSheet> TdmCancelarRemessa::Search(const QString& remittance)
{
    const fb::ResultSet rs = dm_.connection().query(
        QStringLiteral("select f.codigo_fl, fu.nome_fu, f.competencia_fl, f.ordem_fl from folha f\n"
                       "left join funcionario fu on fu.codigo_fu = f.funcionario_fl and fu.empresa_fu = f.empresa_fl\n"
                       "where f.remessa_fl = :remessa and f.empresa_fl = :empresa order by f.codigo_fl"),
        {{QStringLiteral("remessa"), remittance}, {QStringLiteral("empresa"), dm_.CurrentCompany}});
    QList<RemittanceSheet> out;
    for (const auto& r : rs.rows)
        out << RemittanceSheet{int(r[0].toInt()), r[1].toString().left(50), r[2].toString(), r[3].toString().left(1)};
    return out;
}

int TdmCancelarRemessa::Cancel(const QString& remittance, const QList<RemittanceSheet>& sheets)
{
    fb::Connection& c = dm_.connection();
    fb::Transaction tx(c);
    fb::Statement release(c, tx,
                          QStringLiteral("update folha f set f.remessa_fl = null, f.idtransacao_fl = null\n"
                                         "where f.codigo_fl = :codigo and f.empresa_fl = :empresa and f.remessa_fl = "
                                         ":remessa"));
    QStringList changed;
    for (const RemittanceSheet& s : sheets) {
        release.run(tx, {{QStringLiteral("codigo"), s.sheet},
                         {QStringLiteral("empresa"), dm_.CurrentCompany},
                         {QStringLiteral("remessa"), remittance}});
        // The where clause includes the remittance name, so zero affected rows means the sheet was
        // released or re-marked since Search. The loop goes on so that every such sheet appears in
        // a single message.
        if (release.affectedRows() != 1) {
            changed << QStringLiteral("Folha %1 - %2").arg(s.sheet).arg(s.name);
            continue;
        }
        dm_.WriteAuditLog(QString::number(s.sheet), QStringLiteral("FOLHA"), QStringLiteral("REMESSA_FL"), remittance,
                          QString(), &tx);
    }
    // The transaction is not committed on this path, so none of the releases or audit rows already
    // run take effect.
    if (!changed.isEmpty())
        throw RemittanceError(QStringLiteral("As folhas abaixo não estão mais nesta remessa; pesquise novamente:\n%1")
                                  .arg(changed.join(u'\n')));
    tx.commit();
    // Only reached when every listed sheet was released, so the count equals the list size; an
    // empty list commits nothing and returns 0.
    return int(sheets.size());
}

}  // namespace bankfiles
