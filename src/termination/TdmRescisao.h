#pragma once

#include "core/Currency.h"
#include "core/RecordSet.h"
#include "core/TRegDadosFunc.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace core {
class TdmPrinc;
}
namespace fb {
class Connection;
}

namespace termination {

struct TermData;

// One termination item type of the company.
struct ItemType {
    int id = 0;
    QString description;
    QString debCred;
    int systemId = 0;  // 0: a type of the company's own
};

// A code of a general table with its description.
struct CodeText {
    QString code;
    QString text;
};

// The termination data module: one termination (header and items) of the
// current company loaded, started, calculated, totalled, saved and deleted.
//
// Rule failures are raised as payroll::RuleError with the operator's text
// and the field at fault; database errors as fb::Error, unchanged.
class TdmRescisao {
public:
    using Clock = std::function<QDate()>;

    static inline const QString kScreenKey = QStringLiteral("frmRescisao");

    // Creates the company's system item types that are missing. `clock`
    // answers "today" (the computer's date when empty).
    explicit TdmRescisao(core::TdmPrinc& dm, Clock clock = {});

    // Creates, in one transaction, the system item types (identifiers 1 to
    // 10) that the company lacks.
    static void EnsureSystemTypes(fb::Connection& connection, int company);

    core::RecordSet& header() { return header_; }
    core::RecordSet& items() { return items_; }
    const core::RecordSet& header() const { return header_; }
    const core::RecordSet& items() const { return items_; }

    // A termination is loaded (new or stored).
    bool isLoaded() const { return header_.isActive() && !header_.isEmpty(); }
    // Header being inserted or edited.
    bool isEditing() const { return isLoaded() && editing_; }
    int terminationId() const;

    void NewTermination();
    void OpenTermination(int id);
    // Whether the employee already has a termination in the company.
    bool HasTermination(int employee);
    // Asks "Já existe uma rescisão ..." when one exists; true only on Yes.
    bool FindTermination(int employee);
    // The whole employee row with DESCBANCO and DESCFUNC.
    core::RecordSet ReadTerminationEmployee(int employee);
    // DTAVISO_RE := the employee's notice start (worked) or notice date.
    void SetNoticeDate(bool worked);
    void CalculateTermination();
    core::Currency RecalculateTotal();
    core::Currency total() const { return total_; }
    void EditTermination();
    // The checks of the calculation and of saving: notice date and type.
    void CheckNotice() const;
    // Header, items, the employee's dismissal and its audit rows in one
    // transaction; on failure nothing is written and the changes stay pending.
    void SaveTermination();
    // Items and header in one transaction; then the sets are closed.
    void DeleteTermination();
    void CancelTermination();

    // Header changes made on the screen.
    void SetEmployee(int code);
    const core::TRegDadosFunc& employee() const { return employee_; }
    void SetMotive(const QString& code);
    void SetNoticeType(const QString& code);
    void SetNoticeDateValue(const QDate& date);
    void SetNoticeAbsences(int days);
    void SetVacationAbsences(int days);
    QDate dateOf(const QString& field) const;
    QString textOf(const QString& field) const;

    // Items.
    int AppendItem();
    void DeleteItem(int row);
    void SetItemType(int row, int type);
    void SetItemQuantity(int row, double quantity);
    void SetItemValue(int row, double value);
    void SetItemSide(int row, const QString& side);

    // Lists of the company's types and of the general tables.
    const QList<ItemType>& types() const { return types_; }  // by description
    const ItemType* typeById(int id) const;
    const ItemType* typeBySystemId(int systemId) const;
    const QList<CodeText>& motives() const { return motives_; }
    const QList<CodeText>& noticeTypes() const { return noticeTypes_; }
    void LoadTypes();

    // What the printed term shows, read from the stored termination.
    TermData ReadTermData(int id);
    // The report record (one row) and its items, for the report template.
    core::RecordSet ReportRecord(int id);
    core::RecordSet ReportItems(int id);

private:
    void setHeader(const QString& field, const fb::Value& value);
    void setItem(int row, const QString& field, const fb::Value& value);
    void employeeChanged();
    QDate today() const;

    core::TdmPrinc& dm_;
    Clock clock_;
    core::RecordSet header_;
    core::RecordSet items_;
    core::TRegDadosFunc employee_;
    QList<ItemType> types_;
    QList<CodeText> motives_;
    QList<CodeText> noticeTypes_;
    core::Currency total_;
    bool editing_ = false;
    bool generating_ = false;
};

}  // namespace termination
