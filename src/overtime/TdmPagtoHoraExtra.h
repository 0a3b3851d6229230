#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace calculation {
class TFuncoes;
}
namespace core {
class TdmPrinc;
}

namespace overtime {

// One overtime record as the payment screens list it.
struct PaymentRecord {
    bool selected = false;
    int company = 0;
    int employee = 0;
    QDate date;
    int percentage = 0;
    qint64 credit = 0;
    qint64 debit = 0;
    QDateTime paid;  // null while open
    QString note;
    bool isPaid() const { return paid.isValid(); }
};

// "Pagamento de Horas Extras".
struct TFiltrosPagtoHoraExtra {
    int employee = 0;
    QDate start;
    QDate end;
    QDate payStart;
    QDate payEnd;
    bool open = true;
    bool paid = false;
};

// One balance of the batch screen: an employee's open hours at one
// percentage.
struct BalanceRow {
    bool selected = false;
    int employee = 0;
    QString name;
    int percentage = 0;
    qint64 balance = 0;  // seconds
    double value = 0;
    QList<PaymentRecord> records;  // the open records behind the balance
};

// "Pagamento de Horas Extras em Lote".
struct TFiltrosPagtoLote {
    QDate start;
    QDate end;
    QString employees;
    bool exceptEmployees = false;
    enum class Status { All, Active, Inactive } status = Status::All;
};

struct TRegPagtoLote {
    QDate payDate;
    bool registerLine = false;
    QString competence;
    QString order;
    int entryType = 0;
};

// Hours paid meanwhile at another station: the payment of these rows was
// rolled back and nothing of it was written.
class PaymentConflict : public std::runtime_error {
public:
    explicit PaymentConflict(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// Payment of overtime records: stamping DTPAGTO_HE, singly or by balances,
// and the payroll line of a paid balance.
class TdmPagtoHoraExtra {
public:
    static inline const QString kConflict = QStringLiteral(
        "As horas extras de %1 foram alteradas ou pagas por outra estação. O pagamento dessas horas não foi "
        "gravado; pesquise novamente.");

    TdmPagtoHoraExtra(core::TdmPrinc& dm, calculation::TFuncoes& funcoes) : dm_(dm), funcoes_(funcoes) {}

    // The single screen: checks (payroll::RuleError) and lists the records
    // of the employee of the current company.
    QList<PaymentRecord> Search(const TFiltrosPagtoHoraExtra& filters);
    // Stamps the ticked open rows (one transaction with their audit rows);
    // a row paid meanwhile rolls everything back with PaymentConflict.
    // Answers the rows stamped.
    int Pay(const QList<PaymentRecord>& rows, const QDate& payDate);
    // Clears the payment of the ticked paid rows, in one transaction.
    int CancelPayments(const QList<PaymentRecord>& rows, const QDate& today);

    // The batch screen: open balances per employee and percentage of the
    // current company, negative ones left out, ordered by percentage and
    // code.
    QList<BalanceRow> SearchBalances(const TFiltrosPagtoLote& filters);
    // The sheet of the current company for employee, competence and order.
    std::optional<int> SheetOf(int employee, const QString& competence, const QString& order);
    // Checks of "Gerar Pagtos" that need no question (payroll::RuleError).
    void CheckPayment(const QList<BalanceRow>& rows, const TRegPagtoLote& payment);

    // Pays the ticked balances in list order, each all-or-nothing: its
    // records stamped (only those still open; when fewer than listed are
    // stamped, that balance is rolled back and reported in conflicts()),
    // its payroll line and audit rows. A failure keeps the balances before
    // it paid and raises. Answers the balances paid.
    int PayBalances(const QList<BalanceRow>& rows, const TRegPagtoLote& payment);
    const QStringList& conflicts() const { return conflicts_; }

private:
    core::TdmPrinc& dm_;
    calculation::TFuncoes& funcoes_;
    QStringList conflicts_;
};

}  // namespace overtime
