#pragma once

#include "platform/firebird/Value.h"

#include <QList>
#include <QString>

#include <optional>

namespace core {
class TdmPrinc;
}

namespace imports {

// One row of the batch list: an active employee, with the quantity and value
// of one stored line of the chosen type (both empty when there is none).
struct BatchRow {
    int employee = 0;
    QString name;
    int lineOrder = 0;       // ORDEM_LF of the line the row stands for; 0: none yet
    fb::Value quantity;      // QTDE_LF; null when empty
    fb::Value value;         // VALOR_LF; null when empty

    // Only rows with a value above zero are written.
    bool hasValue() const { return !value.isNull() && value.scaledTo(2) > 0; }
};

// The fields of the selection as typed.
struct BatchRequest {
    QString competence;
    QString order;
    QString entryType;
};

// "Lançamentos em Lote": one entry type for every active employee of the
// current company in the sheets of one competence and order.
class TdmLancLote {
public:
    static const QString kNoType;
    static const QString kBadCompetence;
    static const QString kNoOrder;
    static const QString kUnknownType;

    explicit TdmLancLote(core::TdmPrinc& dm) : dm_(dm) {}

    // The checks of "Abrir" in order; raises payroll::RuleError with the
    // message and the field ("TIPO", "COMPETENCIA", "ORDEM"). Returns the
    // entry type's code.
    int Validate(const BatchRequest& request);

    // Validates and lists the active employees by name, one row per stored
    // line of the type in the employee's sheet (one empty row when there is
    // no such line). The request is kept for Save.
    QList<BatchRow> Open(const BatchRequest& request);

    // Writes every row with a value above zero, in list order, each
    // employee's sheet header (when new), line and audit rows in one
    // transaction. A row updates the line it stands for; a row without one
    // updates the sheet's first line of the type, or adds a line after the
    // last. Rows written learn the line they wrote, so saving again changes
    // nothing more. A database error is raised after the rows before it were
    // committed. Returns the rows written.
    int Save(QList<BatchRow>& rows);

    // Text typed into the value and quantity cells; empty text gives a null
    // value; text that is not an amount gives nothing.
    static std::optional<fb::Value> ParseValue(const QString& text);
    static std::optional<fb::Value> ParseQuantity(const QString& text);
    static QString InvalidValueMessage(const QString& text);
    static QString InvalidQuantityMessage(const QString& text);

    // "Total Geral": the sum of the values, or "0" when no row has one.
    static QString TotalText(const QList<BatchRow>& rows);

    const QString& competence() const { return competence_; }
    const QString& order() const { return order_; }
    int entryType() const { return entryType_; }

private:
    void saveRow(BatchRow& row);

    core::TdmPrinc& dm_;
    QString competence_;
    QString order_;
    int entryType_ = 0;
};

}  // namespace imports
