#pragma once

#include "platform/firebird/ResultSet.h"
#include "platform/firebird/Value.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>
#include <stdexcept>

namespace bankfiles {

// One row of a select as column name (upper case) and value; empty when
// nothing is loaded.
class DataRow {
public:
    DataRow() = default;
    static DataRow fromResult(const fb::ResultSet& result, size_t row = 0);

    bool isLoaded() const { return loaded_; }
    bool has(const QString& column) const { return values_.contains(column.toUpper()); }
    fb::Value value(const QString& column) const { return values_.value(column.toUpper()); }
    // The value as text (empty for null); numbers without grouping.
    QString text(const QString& column) const;

private:
    QHash<QString, fb::Value> values_;
    bool loaded_ = false;
};

// One payroll sheet of the list of the remittance screen.
struct SheetRow {
    bool selected = false;
    int sheet = 0;        // CODIGO_FL ("Id. Folha")
    int employee = 0;     // CODIGO_FU
    QString name;         // NOME_FU
    qint64 cents = 0;     // net pay in centavos, never below 0
    QString branch;       // AGENCIA_FU
    QString account;      // CONTA_FU
    QString digit;        // DIGITOCONTA_FU
    QString competence;   // COMPETENCIA_FL + ORDEM_FL
};

// A record could not be built: the text names bank, section, field and,
// in the records of a sheet, the sheet.
class BuildError : public std::runtime_error {
public:
    explicit BuildError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// What the sources of a layout read while one file is built.
struct GenerationContext {
    DataRow account;   // CONTA_BANCO
    DataRow company;   // EMPRESA
    DataRow employee;  // FUNCIONARIO of the current sheet
    const SheetRow* sheet = nullptr;
    QDate debitDate;
    QDateTime now;     // read once per run
    qint64 lot = 0;
    qint64 recordCounter = 1;
    qint64 segmentCounter = 1;
    qint64 totalCents = 0;
    // Draws the next transaction identifier (COD_FUNC); the builder keeps
    // the last one drawn for the current sheet in `transactionId`.
    std::function<qint64()> drawTransactionId;
    qint64 transactionId = 0;

    // For messages.
    QString bank;
    QString section;
};

}  // namespace bankfiles
