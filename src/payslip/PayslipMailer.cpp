/*
 * Emails each employee their payslips as a PDF and sums up the outcome in a report. send groups
 * the sheet rows by employee, renders each group and builds a message for the sender, keeping one
 * MailResult per employee. resultReport turns those results into a printable list with a count for
 * each status. The caller supplies the renderer, the sender and the employee lookup, so send only
 * orders the work and catches failures.
 */
#include "payslip/PayslipMailer.h"

#include "platform/report/DataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportExport.h"
#include "reports/EmailSettings.h"

#include <QMap>

namespace payslip {

QString MailResult::statusText(Status status)
{
    switch (status) {
    case Status::Sent:
        return QStringLiteral("Enviado");
    case Status::Failed:
        return QStringLiteral("Falhou");
    case Status::NoEmail:
        return QStringLiteral("Sem e-mail");
    }
    // Reached only for a value outside the three statuses; gives an empty text.
    return QString();
}

PayslipMailer::PayslipMailer(Renderer renderer, Sender sender, EmployeeOf employeeOf)
    : renderer_(std::move(renderer)), sender_(std::move(sender)), employeeOf_(std::move(employeeOf))
{
}

QList<MailResult> PayslipMailer::send(const fb::ResultSet& sheets, const PayslipReportPages::LinesOf& linesOf,
                                      int linesPerPage)
{
    const int employeeColumn = sheets.columnIndex(QStringLiteral("FUNCIONARIO_FL"));
    const int competenceColumn = sheets.columnIndex(QStringLiteral("COMPETENCIA_FL"));
    // order keeps employees in the order they first appear in the rows, since the map itself sorts
    // by code.
    QList<int> order;
    QMap<int, fb::ResultSet> byEmployee;
    for (const auto& row : sheets.rows) {
        const int code = int(row[size_t(employeeColumn)].toInt());
        // An employee's first row creates an empty result set with the same columns, and each of
        // that employee's rows is then appended to it.
        if (!byEmployee.contains(code)) {
            order << code;
            fb::ResultSet subset;
            subset.columns = sheets.columns;
            byEmployee.insert(code, subset);
        }
        byEmployee[code].rows.push_back(row);
    }

    QList<MailResult> done;
    QList<MailResult> withoutEmail;
    int count = 0;
    for (int code : order) {
        const fb::ResultSet& own = byEmployee[code];
        const Employee employee = employeeOf_(code);
        MailResult result{code, employee.name, employee.email.trimmed(), MailResult::Status::Sent, QString()};
        // An employee with no address after trimming is neither rendered nor mailed, and is listed
        // after all the attempted ones.
        if (result.email.isEmpty()) {
            result.status = MailResult::Status::NoEmail;
            withoutEmail << result;
        } else {
            try {
                // Distinct competences in row order, e.g. rows for 01/2024, 01/2024 and 02/2024
                // give "01/2024, 02/2024" in the subject and body.
                QStringList competences;
                for (const auto& row : own.rows)
                    if (!competences.contains(row[size_t(competenceColumn)].toString()))
                        competences << row[size_t(competenceColumn)].toString();
                const PayslipReportPages pages(own, linesOf, linesPerPage);
                const report::RenderedReport rendered = renderer_(pages);
                mail::MailMessage message;
                message.from = from_;
                // Without a sender name the company name is used.
                message.fromName = fromName_.isEmpty() ? companyName_ : fromName_;
                message.to = result.email;
                message.toName = employee.name;
                message.subject = QStringLiteral("Recibo de pagamento - %1").arg(competences.join(QStringLiteral(", ")));
                message.body = QStringLiteral("Olá, %1.\n\nSegue em anexo o seu recibo de pagamento (competência %2).\n\n%3\n")
                                   .arg(employee.name, competences.join(QStringLiteral(", ")), companyName_);
                // The attachment is named from the first competence and the code padded to five
                // digits, e.g. code 42 as 00042, passed through safeFileName.
                message.attachments.append(
                    {reports::safeFileName(QStringLiteral("Recibo %1 %2").arg(competences.value(0)).arg(code, 5, 10, QLatin1Char('0')))
                         + QStringLiteral(".pdf"),
                     QStringLiteral("application/pdf"), report::ReportExport::toPdf(rendered)});
                sender_(message);
            } catch (const mail::MailError& e) {
                result.status = MailResult::Status::Failed;
                result.detail = e.message();
            } catch (const std::exception& e) {
                result.status = MailResult::Status::Failed;
                result.detail = QString::fromUtf8(e.what());
            }
            done << result;
        }
        // Progress counts every employee, those without an address included, against the total
        // number of employees.
        if (progress_)
            progress_(++count, int(order.size()));
    }
    // Attempted employees come first in their original order, then those without an address.
    return done + withoutEmail;
}

report::RenderedReport PayslipMailer::resultReport(const QList<MailResult>& results, const QString& companyName)
{
    static const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="EnvioRecibos">
  <page width="210" height="297" margin-left="10" margin-top="10" margin-right="10" margin-bottom="10" font-family="Arial" font-size="9"/>
  <band type="PageHeader" name="Cabecalho" height="22">
    <text name="mEmpresa" x="0" y="0" width="130" height="6" font-size="11" bold="true">[NOME_EMPRESA]</text>
    <text name="mEmissao" x="130" y="0" width="60" height="5" align="right" font-size="8">Emitido em [FormatDateTime('dd/mm/yyyy hh:nn', Now)]</text>
    <text name="mTitulo" x="0" y="7" width="190" height="7" align="center" font-size="13" bold="true">ENVIO DE RECIBOS POR E-MAIL</text>
    <text name="hCodigo" x="0" y="16" width="14" height="5" bold="true">Código</text>
    <text name="hNome" x="14" y="16" width="62" height="5" bold="true">Funcionário</text>
    <text name="hEmail" x="76" y="16" width="62" height="5" bold="true">E-mail</text>
    <text name="hSituacao" x="138" y="16" width="52" height="5" bold="true">Situação</text>
    <line name="lCabecalho" x1="0" y1="21.5" x2="190" y2="21.5" line-width="0.3"/>
  </band>
  <band type="MasterData" name="MasterData1" height="5" dataset="frxDBDataset1">
    <text name="dCodigo" x="0" y="0.3" width="14" height="4.5">[CODIGO]</text>
    <text name="dNome" x="14" y="0.3" width="62" height="4.5">[NOME]</text>
    <text name="dEmail" x="76" y="0.3" width="62" height="4.5">[EMAIL]</text>
    <text name="dSituacao" x="138" y="0.3" width="52" height="4.5" stretch="true">[SITUACAO]</text>
  </band>
  <band type="Summary" name="Resumo" height="8">
    <line name="lResumo" x1="0" y1="1" x2="190" y2="1" line-width="0.3"/>
    <text name="sTotal" x="0" y="2" width="190" height="5" bold="true">Enviados: [ENVIADOS]   Falharam: [FALHARAM]   Sem e-mail: [SEM_EMAIL]</text>
  </band>
</report>)";
    report::TableDataSource rows({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("EMAIL"),
                                  QStringLiteral("SITUACAO")});
    int sent = 0, failed = 0, missing = 0;
    for (const MailResult& r : results) {
        QString situation = MailResult::statusText(r.status);
        // The detail, such as a sending error, follows the status after a colon.
        if (!r.detail.isEmpty())
            situation += QStringLiteral(": ") + r.detail;
        rows.addRow({fb::Value(r.employee), fb::Value(r.name), fb::Value(r.email), fb::Value(situation)});
        (r.status == MailResult::Status::Sent ? sent : r.status == MailResult::Status::Failed ? failed : missing)++;
    }
    report::ReportEngine engine;
    engine.loadFromBytes(xml, QStringLiteral("EnvioRecibos"));
    // The data source name matches the dataset named by the MasterData band in the layout above.
    engine.setDataSource(QStringLiteral("frxDBDataset1"), &rows);
    // The company name is wrapped in apostrophes with inner ones doubled, e.g. A'B as 'A''B',
    // while the counts are set as bare numbers.
    auto quoted = [](const QString& text) { return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\''; };
    engine.setVariable(QStringLiteral("NOME_EMPRESA"), quoted(companyName));
    engine.setVariable(QStringLiteral("ENVIADOS"), QString::number(sent));
    engine.setVariable(QStringLiteral("FALHARAM"), QString::number(failed));
    engine.setVariable(QStringLiteral("SEM_EMAIL"), QString::number(missing));
    report::RenderedReport rendered = engine.prepare();
    rendered.title = QStringLiteral("Envio de Recibos por E-mail");
    return rendered;
}

}  // namespace payslip
