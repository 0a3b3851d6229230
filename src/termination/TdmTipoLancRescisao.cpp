/*
 * Keeps the current company's termination item types in one record set and carries each change
 * from the screen to the database. Open first creates any missing system types through
 * TdmRescisao, then loads the company's rows. Save and Delete work on a copy of the set: the
 * checks and writes run on the copy inside one transaction together with the audit log. Only after
 * the commit does the copy replace the set, so a refusal or a database error leaves the pending
 * edit in place.
 */
#include "termination/TdmTipoLancRescisao.h"

#include "core/TdmPrinc.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "termination/TdmRescisao.h"

namespace termination {

namespace {

// These field names are read by the checks and are also passed as the field at fault in each
// RuleError.
const QString kId = QStringLiteral("ID_TR");
const QString kDescription = QStringLiteral("DESCRICAO_TR");
const QString kSide = QStringLiteral("DEBCRED_TR");

}  // namespace

TdmTipoLancRescisao::TdmTipoLancRescisao(core::TdmPrinc& dm) : dm_(dm) {}

core::RecordSet& TdmTipoLancRescisao::Open()
{
    // This runs before the select, so the loaded list already contains the system types.
    TdmRescisao::EnsureSystemTypes(dm_.connection(), dm_.CurrentCompany);
    records_.open(dm_.connection(),
                  QStringLiteral("select * from TIPOLANC_RESCISAO t where t.empresa_tr = :empresa order by t.id_tr"),
                  {{QStringLiteral("empresa"), dm_.CurrentCompany}});
    records_.setTableName(kTable);
    records_.setKeyFields(kId);
    return records_;
}

bool TdmTipoLancRescisao::isEditing() const
{
    return records_.state() == core::RecordSet::State::Edit || records_.state() == core::RecordSet::State::Insert;
}

void TdmTipoLancRescisao::New()
{
    if (!records_.isActive())
        Open();
    if (isEditing())
        records_.cancel();
    records_.append();
    // Identifier 0 marks a row that has no code yet. Save replaces it with the next code from
    // PROC_COD_TIPOLANC_RESCISAO.
    records_.setValue(kId, 0);
    records_.setValue(QStringLiteral("EMPRESA_TR"), dm_.CurrentCompany);
}

void TdmTipoLancRescisao::Edit()
{
    if (!records_.isEmpty() && !isEditing())
        records_.edit();
}

void TdmTipoLancRescisao::Save()
{
    if (!isEditing())
        return;
    if (records_.value(kDescription).toString().trimmed().isEmpty())
        throw payroll::RuleError(QStringLiteral("É necessário preencher o campo Descrição!"), kDescription);
    // The side is compared after trimming and upper-casing, so " d" is accepted and stored as "D".
    const QString side = records_.value(kSide).toString().trimmed().toUpper();
    if (side.isEmpty())
        throw payroll::RuleError(QStringLiteral("É necessário preencher o campo D/C!"), kSide);
    if (side != QLatin1String("C") && side != QLatin1String("D"))
        throw payroll::RuleError(QStringLiteral("Informe D para débito e C para crédito."), kSide);

    fb::Connection& connection = dm_.connection();
    fb::Transaction tx(connection);
    core::RecordSet changed = records_;
    if (changed.value(kId).toInt() == 0)
        changed.setValue(kId, fb::Statement(connection, tx, QStringLiteral("select CODIGO from PROC_COD_TIPOLANC_RESCISAO"))
                                  .run(tx)
                                  .scalar(0));
    changed.setValue(kSide, side);
    changed.post();
    // The audit rows are written in the same transaction as the change, so both are committed
    // together or both are lost.
    dm_.LogChanges(kTable, changed, &tx);
    changed.applyIn(tx);
    tx.commit();
    changed.mergeChangeLog();
    records_ = std::move(changed);
}

void TdmTipoLancRescisao::Delete()
{
    // A row that was never saved has nothing in the database to delete, so it is simply dropped.
    if (records_.state() == core::RecordSet::State::Insert) {
        records_.cancel();
        return;
    }
    if (records_.isEmpty())
        return;
    if (isEditing())
        records_.cancel();
    // A non-null IDSISTEMA_TR marks one of the system types that the calculation's proposed items
    // refer to.
    if (!records_.value(QStringLiteral("IDSISTEMA_TR")).isNull())
        throw payroll::RuleError(
            QStringLiteral("Este tipo de lançamento é usado pelo cálculo da rescisão e não pode ser excluído!"), kId);
    // The count is taken outside the transaction, before anything is changed.
    const qint64 uses = dm_.connection()
                            .query(QStringLiteral("select count(*) from RESCISAO_ITENS where IDTIPOLANC_RI = :ID"),
                                   {{QStringLiteral("ID"), records_.value(kId)}})
                            .scalar(0)
                            .toInt();
    if (uses > 0)
        throw payroll::RuleError(
            QStringLiteral("Este tipo de lançamento está em uso em rescisões e não pode ser excluído!"), kId);
    fb::Transaction tx(dm_.connection());
    core::RecordSet changed = records_;
    changed.remove();
    dm_.LogChanges(kTable, changed, &tx);
    changed.applyIn(tx);
    tx.commit();
    changed.mergeChangeLog();
    records_ = std::move(changed);
}

void TdmTipoLancRescisao::Cancel()
{
    if (isEditing())
        records_.cancel();
}

}  // namespace termination
