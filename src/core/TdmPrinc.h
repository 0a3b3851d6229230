#pragma once

#include "core/AppConfig.h"
#include "core/AuditLog.h"
#include "core/RecordSet.h"
#include "platform/firebird/Connection.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace core {

// The record sets every screen shares, each with its select, its table and
// how its rows are located when changes are applied.
enum class SharedSet {
    Companies,
    EntryTypes,
    SheetHeader,
    SheetLines,
    ParamGroups,
    Params,
    Employee,
    FixedEntries,
    Dependants,
    CalculatedFields,
    Overtime,
    InssBrackets,
    EmployeeAgenda,
    Orders,
    Count
};

struct SharedSetDefinition {
    QString select;
    QString table;     // empty: read only
    QString keyList;   // empty: rows located by all old values
};

const SharedSetDefinition& sharedSetDefinition(SharedSet set);

// The main data module: the one main connection of the run, the current
// company and user, the shared record sets, parameters and the audit log.
class TdmPrinc {
public:
    TdmPrinc();
    ~TdmPrinc();
    TdmPrinc(const TdmPrinc&) = delete;
    TdmPrinc& operator=(const TdmPrinc&) = delete;

    fb::Connection& connection() { return connection_; }

    // Configures the main connection from the configuration and reads the
    // start-up state (company choice, orders, sort flag). Database errors are
    // raised unchanged.
    void ConnectDatabase(const AppConfig& config);
    QString databaseAddress() const { return connection_.settings().address; }

    int CurrentCompany = 0;
    QString CurrentUser;
    bool sortLinesByType() const { return sortByType_; }

    // Shared record sets.
    RecordSet& shared(SharedSet set) { return shared_[size_t(set)]; }
    // Opens a shared record set with its select and marks its key columns.
    RecordSet& openShared(SharedSet set, const fb::Params& params = {});
    // Records the pending changes in the audit log, applies them in one
    // transaction and clears the change log; on failure they stay pending.
    void applyShared(SharedSet set, const QString& auditTable = QString());
    RecordSet& orders() { return shared(SharedSet::Orders); }

    // Marks key columns (substring rule of RecordSet::setKeyFields).
    static void SetKeyFields(RecordSet& records, const QString& keyList) { records.setKeyFields(keyList); }

    // Ad-hoc reads.
    RecordSet OpenQuery(const QString& sql, const fb::Params& params = {});
    void FillRecordSet(RecordSet& records, const QString& sql);  // text run in upper case
    RecordSet QueryRecordSet(const QString& sql);                // text run in lower case
    QDateTime ServerNow();

    // Audit log.
    AuditLog& audit() { return audit_; }
    void LogChanges(const QString& table, const RecordSet& records, fb::Transaction* transaction = nullptr)
    {
        audit_.LogChanges(table, records, transaction);
    }
    void WriteAuditLog(const QString& key, const QString& table, const QString& field, const QString& oldValue,
                       const QString& newValue, fb::Transaction* transaction = nullptr)
    {
        audit_.WriteAuditLog(key, table, field, oldValue, newValue, transaction);
    }

    // Parameters.
    QString ReadParam(const QString& group, const QString& name);
    void WriteParam(const QString& group, const QString& name, const QString& value);
    QStringList ReadParamGroup(const QString& group);

    // Company choice persisted in EMPRESA.SELEC_EM.
    int SelectedCompany();
    void SelectCompany(int code);

    // Current company.
    QString CompanyName();
    QString CompanyCnpj();
    // Loads the company into the shared companies record set; a code without
    // a row gives a new row with that code.
    RecordSet& OpenCompany(int code);
    bool CompanyHasSheets(int code);
    // Highest company code in use, in EMPRESA or in any table that keeps
    // rows per company, plus one: a new company never takes over rows left
    // under the code of a company deleted before.
    int NewCompanyCode();
    // Why the company cannot be deleted: the warning for the first kind of
    // its own rows found (sheets, employees, accounts, terminations,
    // overtime ...), empty when it has none. Runs in `transaction` when given.
    QString CompanyDeletionRefusal(int code, fb::Transaction* transaction = nullptr);

    // Job-function list: group "FUNCOES" of PARAM, ordered by value.
    void LoadJobFunctions();
    const QStringList& jobFunctions() const { return jobFunctions_; }

private:
    fb::Connection connection_;
    AuditLog audit_;
    std::array<RecordSet, size_t(SharedSet::Count)> shared_;
    bool sortByType_ = false;
    QStringList jobFunctions_;
};

}  // namespace core
