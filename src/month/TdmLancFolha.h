#pragma once

#include "core/CalcResult.h"
#include "core/TRegDadosFunc.h"
#include "month/EntryLine.h"
#include "month/EntryRates.h"
#include "payroll/TdmFolha.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <vector>

namespace calculation {
class TFuncoes;
}
namespace core {
class TdmPrinc;
}

namespace month {

struct FixedEntryLine;

// The work of the entry screen "Lançamentos ": one employee's sheet of a
// competence and order opened (or started), its lines kept in memory,
// calculated and checked, and the sheet saved in one transaction.
//
// Rule failures are raised as payroll::RuleError with the operator's text
// and the field at fault ("FUNCIONARIO", "COMPETENCIA", or a grid field);
// database errors as fb::Error, calculation errors as core::CalcError.
class TdmLancFolha {
public:
    TdmLancFolha(core::TdmPrinc& dm, calculation::TFuncoes& funcoes);

    // Employee chosen on the screen: active employees of the current company.
    void SetEmployee(int code);
    const core::TRegDadosFunc& employee() const { return employee_; }

    // Opens the sheet (or starts a new one) and fills the lines.
    void Open(const QString& competence, const QString& order);
    bool isOpen() const { return open_; }
    bool isNewSheet() const { return newSheet_; }
    const QString& competence() const { return competence_; }
    const QString& order() const { return order_; }
    QDate periodStart() const { return periodStart_; }
    QDate periodEnd() const { return periodEnd_; }
    void SetPeriod(const QDate& start, const QDate& end);
    QString remittance() const;
    int sheetCode() const;

    // Lines.
    const std::vector<EntryLine>& lines() const { return lines_; }
    int editingRow() const { return editing_; }
    QDate lastDate() const { return lastDate_; }
    // Posts the line being edited and starts a new one with the last date.
    int AddLine();
    // Each change makes the row the one being edited, posting the row edited
    // before it first.
    void SetType(int row, int type);
    void SetQuantity(int row, double quantity);
    void SetDate(int row, const QDate& date);
    void SetCredit(int row, core::Currency credit);
    void SetDebit(int row, core::Currency debit);
    void SetText(int row, const QString& text);
    // Runs the line checks on the line being edited and marks it valid.
    void PostLine();
    void DeleteLine(int row);
    // A line added on screen and left without type, amounts or text.
    bool isBlankNewLine(int row) const;
    // Drops the line when it is such a blank new line; true when dropped.
    bool DropBlankLine(int row);
    EntryTotals totals() const;

    // Calculations.
    const calculation::TFuncoes& funcoes() const { return funcoes_; }
    calculation::TFuncoes& funcoes() { return funcoes_; }
    // PrepareContext for the employee and the period shown.
    void PrepareContext();
    // Overwrites the line of the result's type or adds one; nothing while
    // priming or when the result carries no amount.
    void PutResult(const core::CalcResult& result);
    EntryRates& rates() { return rates_; }
    const EntryRates& rates() const { return rates_; }
    bool priming() const { return priming_; }

    // Saves header and lines in one transaction and closes the sheet; on
    // failure everything stays as it was, pending.
    int Save();
    // Forgets the sheet without saving.
    void Cancel();
    // Deletes the stored sheet with its audit row and closes.
    void DeleteSheet();

    QString typeDescription(int type) const { return types_.value(type).description; }
    bool isDebitType(int type) const { return types_.value(type).debCred == QLatin1String("D"); }

private:
    struct TypeInfo {
        QString description;
        QString debCred;
    };

    void loadTypes();
    void copyFixedEntries();
    void copyStoredLines();
    void addAutomaticLines();
    void prime();
    void addFixedEntryLine(const FixedEntryLine& fixed);
    int touch(int row);  // the row's index once the line edited before is posted
    int rowOfKey(int key) const;
    void checkLine(const EntryLine& line) const;
    void applyQuantityRule(EntryLine& line);
    void rememberOvertime(const EntryLine& line);
    void sortIfWanted();
    void clear();
    void moveChangesToRecordSet();

    core::TdmPrinc& dm_;
    calculation::TFuncoes& funcoes_;
    payroll::TdmFolha sheets_;
    core::TRegDadosFunc employee_;
    QHash<int, TypeInfo> types_;
    EntryRates rates_;

    bool open_ = false;
    bool newSheet_ = false;
    bool loading_ = false;
    bool priming_ = false;
    bool quantityRule_ = true;
    QString competence_;
    QString order_;
    QDate periodStart_;
    QDate periodEnd_;
    QDate lastDate_;
    std::vector<EntryLine> lines_;
    std::vector<int> deletedOrders_;
    int editing_ = -1;
    int nextKey_ = 1;
    int basketType_ = -1;  // CODIGO_CESTA_BASICA: exempt from the side checks
};

}  // namespace month
