/*
 * Edits form layouts one row at a time in a core::RecordSet bound to LAYOUT_FORMULARIOS with key
 * CODIGO_LF. open loads a row by code, and newLayout or edit puts the record set into insert or
 * edit state. setText stages field values, and save or remove post the change, apply it through
 * the main connection and merge the change log. cancel drops both the open edit and any posted but
 * unapplied change.
 */
#include "reports/TdmCadLayoutForm.h"

#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "reports/TLayoutFormularios.h"

#include <QFile>

namespace reports {

// Opening with code -1 gives an active record set with the table's columns and, unless some layout
// has that code, no row. hasRow stays false until a real code is opened.
TdmCadLayoutForm::TdmCadLayoutForm(core::TdmPrinc& dm) : dm_(dm) { open(-1); }

void TdmCadLayoutForm::open(int code)
{
    records_.open(dm_.connection(), QStringLiteral("select * from LAYOUT_FORMULARIOS f where f.codigo_lf = :codigo"),
                  {{"codigo", code}});
    records_.setTableName(QStringLiteral("LAYOUT_FORMULARIOS"));
    records_.setKeyFields(QStringLiteral("CODIGO_LF"));
}

void TdmCadLayoutForm::newLayout()
{
    // An open edit or insert is cancelled first, so its unposted values are dropped and not
    // carried into the new row.
    if (records_.state() == core::RecordSet::State::Edit || records_.state() == core::RecordSet::State::Insert)
        records_.cancel();
    records_.append();
    // CODIGO_LF 0 marks the row as new, and save replaces it with a code read from
    // PROC_COD_LAYOUT_FORMULARIOS.
    records_.setValue(QStringLiteral("CODIGO_LF"), fb::Value(0));
    records_.setValue(QStringLiteral("EMPRESA_LF"), fb::Value(dm_.CurrentCompany));
}

void TdmCadLayoutForm::edit()
{
    if (!hasRow()) {
        newLayout();
        return;
    }
    records_.edit();
}

bool TdmCadLayoutForm::isEditing() const
{
    return records_.state() == core::RecordSet::State::Edit || records_.state() == core::RecordSet::State::Insert;
}

int TdmCadLayoutForm::currentCode() const
{
    if (!hasRow() && !isEditing())
        return 0;
    return int(records_.value(QStringLiteral("CODIGO_LF")).toInt());
}

QString TdmCadLayoutForm::text(const QString& field) const
{
    if (!hasRow() && !isEditing())
        return QString();
    return records_.value(field).toString();
}

void TdmCadLayoutForm::setText(const QString& field, const QString& value)
{
    // An empty string is stored as a null value, not as empty text.
    records_.setValue(field, value.isEmpty() ? fb::Value() : fb::Value(value));
}

bool TdmCadLayoutForm::save(const QString& filePath)
{
    bool ok = true;
    if (text(QStringLiteral("NOMEARQUIVO_LF")).trimmed().isEmpty()) {
        core::Dialogs::Information(kFileRequired);
        ok = false;
    }
    if (text(QStringLiteral("DESCRICAO_LF")).trimmed().isEmpty()) {
        core::Dialogs::Information(kDescriptionRequired);
        ok = false;
    }
    if (!ok)
        return false;
    QByteArray bytes;
    // The file is read before any code is assigned, so an unreadable file raises while the record
    // set is still unchanged.
    if (!filePath.isEmpty()) {
        QFile file(filePath);
        if (!file.open(QIODevice::ReadOnly))
            throw LayoutFileError(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(filePath, file.errorString()));
        bytes = file.readAll();
    }
    // A row whose code is still 0 is new. An edited row keeps its code.
    const bool isNew = records_.value(QStringLiteral("CODIGO_LF")).toInt() == 0;
    if (isNew) {
        const int code = int(
            dm_.connection().query(QStringLiteral("select CODIGO from PROC_COD_LAYOUT_FORMULARIOS")).scalar(0).toInt());
        records_.setValue(QStringLiteral("CODIGO_LF"), fb::Value(code));
    }
    if (!filePath.isEmpty())
        records_.setValue(QStringLiteral("ARQUIVO_LF"), fb::Value::blob(bytes));
    records_.post();
    records_.applyUpdates(dm_.connection());  // a failure keeps the change pending
    records_.mergeChangeLog();
    return true;
}

bool TdmCadLayoutForm::remove()
{
    if (!hasRow())
        return false;
    if (!core::Dialogs::Confirm(QStringLiteral("Tem certeza que deseja excluir o formulário ") + text(QStringLiteral("NOMEARQUIVO_LF"))
                                + QStringLiteral(" ?")))
        return false;
    if (isEditing())
        records_.cancel();
    records_.remove();
    records_.applyUpdates(dm_.connection());
    records_.mergeChangeLog();
    return true;
}

void TdmCadLayoutForm::cancel()
{
    if (isEditing())
        records_.cancel();
    // cancelUpdates discards changes that were posted but not yet applied.
    records_.cancelUpdates();
}

}  // namespace reports
