/*
 * Edits the LAYOUT_BANCO rows of one bank, file type and section through a record set, and answers
 * bank lookups from the database. open() loads the section and remembers its three keys, which
 * append() stamps on each new row. Changes stay in the record set until save() applies them and
 * checks the resulting section, or cancel() drops them. banks(), layoutBanks(), rowCount() and
 * copyLayout() run their own statements on the shared connection and do not touch the open
 * section.
 */
#include "bankfiles/TdmLayout.h"

#include "core/TdmPrinc.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

namespace bankfiles {

// layoutBanks() lists this code first and skips it among the query rows, so it appears once.
const QString TdmLayout::kTemplateBank = QStringLiteral("FEB");

void TdmLayout::open(const QString& bank, const QString& fileType, const QString& section)
{
    bank_ = bank;
    fileType_ = fileType;
    section_ = section;
    // Ordering by start, then end position, gives section() its fields in file order. The table
    // and key names set below are for the later applyUpdates() in save().
    records_.open(dm_.connection(),
                  QStringLiteral("select * from layout_banco l where l.banco_lb = :banco and l.tipoarquivo_lb = :tipo\n"
                                 "and l.secao_lb = :secao order by l.posini_lb, l.posfim_lb"),
                  {{QStringLiteral("banco"), bank}, {QStringLiteral("tipo"), fileType}, {QStringLiteral("secao"), section}});
    records_.setTableName(QStringLiteral("LAYOUT_BANCO"));
    records_.setKeyFields(QStringLiteral("ID_LB"));
}

void TdmLayout::close() { records_.close(); }

void TdmLayout::append()
{
    // A pending edit or insert is posted first, so its values are kept before a new row starts.
    if (records_.state() == core::RecordSet::State::Edit || records_.state() == core::RecordSet::State::Insert)
        records_.post();
    records_.append();
    // The keys come from the last open(). ID_LB is 0, as in the rows copyLayout() inserts.
    records_.setValue(QStringLiteral("ID_LB"), 0);
    records_.setValue(QStringLiteral("BANCO_LB"), bank_);
    records_.setValue(QStringLiteral("TIPOARQUIVO_LB"), fileType_);
    records_.setValue(QStringLiteral("SECAO_LB"), section_);
    records_.post();
}

void TdmLayout::removeCurrent()
{
    // On an empty record set nothing is removed and nothing is raised.
    if (records_.isEmpty())
        return;
    if (records_.state() == core::RecordSet::State::Edit || records_.state() == core::RecordSet::State::Insert)
        records_.post();
    records_.remove();
}

QStringList TdmLayout::save()
{
    // The changes reach the database before the check, so a section with problems is still stored
    // and the list only warns.
    records_.applyUpdates(dm_.connection());
    return CheckSection(section());
}

void TdmLayout::cancel()
{
    // Does nothing when no section is open.
    if (records_.isActive())
        records_.cancelUpdates();
}

LayoutSection TdmLayout::section() const
{
    LayoutSection out;
    // Each row is read by index in a const method, so building the section does not depend on the
    // current row.
    for (int row = 0; row < records_.rowCount(); ++row) {
        auto v = [&](const char* column) { return records_.valueAt(row, records_.fieldIndex(QString::fromLatin1(column))); };
        LayoutField f;
        f.name = v("CAMPO_LB").toString();
        f.start = int(v("POSINI_LB").toInt());
        f.end = int(v("POSFIM_LB").toInt());
        f.decimals = int(v("DECIMAIS_LB").toInt());
        f.content = v("CONTEUDO_LB").toString();
        // Only the type is trimmed; name and content keep any padding they have.
        f.type = v("TIPO_LB").toString().trimmed();
        out << f;
    }
    return out;
}

QList<QPair<QString, QString>> TdmLayout::banks()
{
    QList<QPair<QString, QString>> out;
    const fb::ResultSet rs = dm_.connection().query(
        QStringLiteral("select desc_ta, cod_ta from tabela where num_ta = '09' order by desc_ta"));
    for (const auto& r : rs.rows)
        out << qMakePair(r[0].toString(), r[1].toString().trimmed());
    return out;
}

QStringList TdmLayout::layoutBanks()
{
    QStringList out{kTemplateBank};
    const fb::ResultSet rs =
        dm_.connection().query(QStringLiteral("select distinct banco_lb from layout_banco order by banco_lb"));
    for (const auto& r : rs.rows)
        if (const QString bank = r[0].toString().trimmed(); bank != kTemplateBank && !bank.isEmpty())
            out << bank;
    return out;
}

int TdmLayout::rowCount(const QString& bank)
{
    return int(dm_.connection()
                   .query(QStringLiteral("select count(*) from layout_banco where banco_lb = :banco"),
                          {{QStringLiteral("banco"), bank}})
                   .scalar(0)
                   .toInt());
}

int TdmLayout::copyLayout(const QString& source, const QString& target)
{
    fb::Connection& c = dm_.connection();
    // The delete, the copy and the audit entry all run in this one transaction, which is committed
    // only after all three.
    fb::Transaction tx(c);
    fb::Statement remove(c, tx, QStringLiteral("delete from layout_banco where banco_lb = :banco"));
    // Copying a bank onto itself first deletes the source rows, so the copy finds nothing and 0 is
    // returned.
    remove.run(tx, {{QStringLiteral("banco"), target}});
    // The cast gives the parameter a type in the select list; ID_LB is 0, as in append().
    fb::Statement copy(c, tx,
                       QStringLiteral("insert into layout_banco (id_lb, banco_lb, tipoarquivo_lb, secao_lb, campo_lb, "
                                      "posini_lb, posfim_lb, decimais_lb, conteudo_lb, tipo_lb) select 0, "
                                      "cast(:destino as varchar(3)), tipoarquivo_lb, secao_lb, campo_lb, posini_lb, "
                                      "posfim_lb, decimais_lb, conteudo_lb, tipo_lb from layout_banco where banco_lb "
                                      "= :origem"));
    copy.run(tx, {{QStringLiteral("destino"), target}, {QStringLiteral("origem"), source}});
    const int copied = int(copy.affectedRows());
    // The audit entry takes target and source with action COPIA inside the same transaction, so it
    // is committed together with the copied rows.
    dm_.WriteAuditLog(target, QStringLiteral("LAYOUT_BANCO"), QStringLiteral("COPIA"), QString(), source, &tx);
    tx.commit();
    return copied;
}

}  // namespace bankfiles
