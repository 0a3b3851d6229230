/*
 * Edits one bank account row of the current company through the record set the class holds. open
 * loads a row by code and company, and newRecord or edit puts the record set into insert or edit
 * state. save and remove post the change, apply it to the database at once and merge the change
 * log, so nothing stays pending between calls. banks fills the bank choice list from general table
 * 09.
 */
#include "bankfiles/TdmContaBanco.h"

#include "bankfiles/RemittanceError.h"
#include "core/TdmPrinc.h"

namespace bankfiles {

namespace {
// The query filters by company as well, so the code of another company's account opens an empty
// set.
const QString kSelect = QStringLiteral("select * from CONTA_BANCO b where b.id_cb = :id and b.empresa_cb = :empresa");
}

bool TdmContaBanco::open(int id)
{
    records_.open(dm_.connection(), kSelect, {{QStringLiteral("id"), id}, {QStringLiteral("empresa"), dm_.CurrentCompany}});
    records_.setTableName(QStringLiteral("CONTA_BANCO"));
    records_.setKeyFields(QStringLiteral("ID_CB"));
    return !records_.isEmpty();
}

void TdmContaBanco::newRecord()
{
    // An inactive record set is opened first, so the append has columns, a table name and a key to
    // work with.
    if (!records_.isActive())
        open(0);
    // Discards any unapplied change to the previously loaded row before the new row is appended.
    records_.cancelUpdates();
    records_.append();
    records_.setValue(QStringLiteral("EMPRESA_CB"), dm_.CurrentCompany);
}

bool TdmContaBanco::edit()
{
    if (!records_.isActive() || records_.isEmpty())
        return false;
    records_.edit();
    return true;
}

void TdmContaBanco::save()
{
    // Read before post, because posting leaves insert state.
    const bool inserting = records_.state() == core::RecordSet::State::Insert;
    struct Check {
        const char* column;
        const char* message;
    };
    // The checks run in this order, so the first blank column found is the one reported.
    static const Check checks[] = {
        {"ID_CB", "O campo Código deve ser preenchido!"},
        {"DESCRICAO_CB", "O campo Descrição deve ser preenchido!"},
        {"BANCO_CB", "O campo Banco deve ser preenchido!"},
        {"AGENCIA_CB", "O campo Agencia deve ser preenchido!"},
        {"RAZAO_CB", "O campo Razão deve ser preenchido!"},
        {"CONTA_CB", "O campo Conta deve ser preenchido!"},
        {"DIGITO_CB", "O campo Dígito deve ser preenchido!"},
        {"CODEMPRESABANCO_CB", "O campo Cod. Emp. Banco deve ser preenchido!"},
    };
    for (const Check& c : checks) {
        const QString column = QString::fromLatin1(c.column);
        const core::Value v = records_.value(column);
        // Values made only of spaces count as blank.
        if (v.isNull() || v.toString().trimmed().isEmpty())
            throw RemittanceError(QString::fromUtf8(c.message), column);
    }
    if (inserting) {
        // The duplicate check looks at the code across every company, not only the current one.
        const qint64 total = dm_.connection()
                                 .query(QStringLiteral("select count(*) as total from conta_banco where id_cb = :id"),
                                        {{QStringLiteral("id"), records_.value(QStringLiteral("ID_CB"))}})
                                 .scalar(0)
                                 .toInt();
        if (total > 0)
            throw RemittanceError(QStringLiteral("Já existe uma conta com esse código!"), QStringLiteral("ID_CB"));
    }
    records_.post();
    records_.applyUpdates(dm_.connection());
    records_.mergeChangeLog();
}

void TdmContaBanco::remove()
{
    if (!records_.isActive() || records_.isEmpty())
        return;
    // Leaves any edit in progress before the delete, so the deletion applies to the stored row.
    records_.cancel();
    records_.remove();
    records_.applyUpdates(dm_.connection());
    records_.mergeChangeLog();
}

void TdmContaBanco::cancel()
{
    if (records_.isActive())
        records_.cancelUpdates();
}

QList<QPair<QString, QString>> TdmContaBanco::banks()
{
    QList<QPair<QString, QString>> out;
    const fb::ResultSet rs = dm_.connection().query(
        QStringLiteral("select desc_ta, cod_ta from tabela where num_ta = '09' order by desc_ta"));
    // Bank codes are trimmed; names are kept as stored.
    for (const auto& r : rs.rows)
        out << qMakePair(r[0].toString(), r[1].toString().trimmed());
    return out;
}

}  // namespace bankfiles
