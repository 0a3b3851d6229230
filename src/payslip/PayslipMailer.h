#pragma once

#include "payslip/PayslipReportPages.h"
#include "platform/mail/MailMessage.h"
#include "platform/report/RenderedReport.h"

#include <QList>
#include <QString>

#include <functional>

namespace payslip {

// The outcome of sending one employee's payslips.
struct MailResult {
    enum class Status { Sent, Failed, NoEmail };
    int employee = 0;
    QString name;
    QString email;
    Status status = Status::Sent;
    QString detail;  // the server's answer of a failure

    static QString statusText(Status status);
};

// Sends payslips by e-mail: one PDF per employee with all of that
// employee's payslip pages, to the employee's address. A failure for one
// employee does not stop the others; employees without an address are
// listed at the end.
class PayslipMailer {
public:
    struct Employee {
        int code = 0;
        QString name;
        QString email;
    };
    // The report of one employee's page records.
    using Renderer = std::function<report::RenderedReport(const PayslipReportPages&)>;
    // Sends one message; raises mail::MailError.
    using Sender = std::function<void(const mail::MailMessage&)>;
    // The employee's name and address.
    using EmployeeOf = std::function<Employee(int code)>;

    PayslipMailer(Renderer renderer, Sender sender, EmployeeOf employeeOf);

    void setFrom(const QString& address, const QString& name) { from_ = address, fromName_ = name; }
    void setCompanyName(const QString& name) { companyName_ = name; }
    // Called after each employee with the number done and the total.
    void onProgress(std::function<void(int, int)> progress) { progress_ = std::move(progress); }

    // `sheets` holds the report query's rows (any order; employees keep the
    // order of their first sheet).
    QList<MailResult> send(const fb::ResultSet& sheets, const PayslipReportPages::LinesOf& linesOf, int linesPerPage);

    // The list of results as a printable report.
    static report::RenderedReport resultReport(const QList<MailResult>& results, const QString& companyName);

private:
    Renderer renderer_;
    Sender sender_;
    EmployeeOf employeeOf_;
    QString from_;
    QString fromName_;
    QString companyName_;
    std::function<void(int, int)> progress_;
};

}  // namespace payslip
