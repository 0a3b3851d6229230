#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace core {
class TdmPrinc;
}
namespace spreadsheet {
class SheetReader;
struct Cell;
}

namespace imports {

// One data row of the payroll spreadsheet.
struct XlsRow {
    int id = 0;
    QString nome;
    QString cpf;
    qint64 cents = 0;  // VALOR, when valueOk
    bool valueOk = false;
    int employee = 0;  // CODIGO_FUNCIONARIO, 0 when not found
    QStringList problems;

    bool hasProblem() const { return !problems.isEmpty(); }
    // INCONSISTENCIAS: the problems joined by " | ", up to 1000 characters.
    QString inconsistencias() const;
};

// Payroll sheets of one competence and order made from a spreadsheet: one
// sheet per row, each with a single earning line.
class TdmFolhaXls {
public:
    static const QString kInvalidCpf;
    static const QString kInvalidValue;
    static const QString kNotFound;
    static const QString kDuplicate;
    static const QString kInconsistent;
    static const QString kAlreadyGenerated;
    static const QString kChooseType;

    explicit TdmFolhaXls(core::TdmPrinc& dm) : dm_(dm) {}

    // The checks before the file is read, in the screen's order; raises
    // payroll::RuleError with the message and the field ("COMPETENCIA",
    // "ORDEM", "ARQUIVO"). The last check reads the database: a competence
    // and order that already have lines are refused.
    void ValidateOpen(const QString& competence, const QString& order, const QString& file);

    // The rows of the sheet from its second row to the first whose column A
    // is blank, each checked and matched to an active employee of the
    // current company by CPF.
    QList<XlsRow> Read(const spreadsheet::SheetReader& sheet);

    // Column B as CPF digits: a text keeps its digits; a number is written
    // as a whole number padded with zeros to 11 digits.
    static QString CpfDigits(const spreadsheet::Cell& cell);

    // Creates the sheets of every row, all of them or none: one transaction
    // that repeats the "already has lines" check, reuses a header of the
    // employee that has no lines, and writes header, audit row and line per
    // row. Raises payroll::RuleError when a row has a problem
    // (kInconsistent), when the entry type is not an earning type
    // (kChooseType, field "TIPO") or when lines appeared meanwhile
    // (kAlreadyGenerated). Returns the sheets written.
    int Generate(const QString& competence, const QString& order, int entryType, const QList<XlsRow>& rows);

private:
    qint64 countLines(const QString& competence, const QString& order);
    core::TdmPrinc& dm_;
};

}  // namespace imports
