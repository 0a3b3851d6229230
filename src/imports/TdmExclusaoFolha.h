#pragma once

#include <QList>
#include <QString>

namespace core {
class TdmPrinc;
}

namespace imports {

// One sheet of the deletion list.
struct DeletionRow {
    int sheet = 0;       // CODIGO_FL
    int employee = 0;    // FUNCIONARIO_FL
    QString name;        // NOME_FUNC
    QString remittance;  // REMESSA_FL
    bool selected = false;

    // Sent in a bank payment file: never deleted here.
    bool remitted() const { return !remittance.trimmed().isEmpty(); }
};

// A ticked sheet the deletion left alone: sent to the bank or already
// deleted by another station since the list was read.
struct SkippedSheet {
    enum class Reason { Remitted, Vanished };
    DeletionRow row;
    Reason reason = Reason::Remitted;
};

// Deletion of whole payroll sheets (header and lines) of one competence and
// order of the current company.
class TdmExclusaoFolha {
public:
    static const QString kAuditTable;     // "FOLHA"
    static const QString kAuditField;     // "EXCLUIDO"
    static const QString kAuditNewValue;  // "EXCLUIDO PELA TELA DE EXCLUSAO DE FOLHA PAGAMENTO"

    explicit TdmExclusaoFolha(core::TdmPrinc& dm) : dm_(dm) {}

    // Raises payroll::RuleError with the message and the field at fault
    // ("COMPETENCIA", "ORDEM").
    static void Validate(const QString& competence, const QString& order);

    // Validates and reads the company's sheets of the competence and order,
    // by employee name, every row unticked.
    QList<DeletionRow> Search(const QString& competence, const QString& order);

    // Deletes the ticked rows in list order, each sheet in a transaction of
    // its own: the sheet is read again under a row lock, and one sent to the
    // bank or gone meanwhile is skipped; otherwise its lines, its header and
    // its audit row commit together. A database error stops the run and is
    // raised; the sheets deleted before it stay deleted.
    void Delete(const QList<DeletionRow>& rows);

    // Sheets the last Delete removed (also when it stopped on an error).
    const QList<int>& deleted() const { return deleted_; }
    // Ticked rows the last Delete left alone, in list order.
    const QList<SkippedSheet>& skipped() const { return skipped_; }

    // The operator's note on the skipped sheets, one line per employee.
    static QString skippedMessage(const QList<SkippedSheet>& skipped);

private:
    core::TdmPrinc& dm_;
    QList<int> deleted_;
    QList<SkippedSheet> skipped_;
};

}  // namespace imports
