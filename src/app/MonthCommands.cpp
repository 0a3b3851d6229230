/*
 * Runs the generate and payslips commands without windows. Options parses the words after the
 * command name, connect opens the main data module through a temporary INI, and chooseCompany and
 * checkOrder check the company and the order in the database. The work then goes to the sheet
 * generator or to the payslip report. ConsoleDialogs must exist while the shared code runs, since
 * it sends message boxes to standard error and counts errors. A UsageError in either command
 * becomes the message plus the usage and status 2.
 */
#include "app/MonthCommands.h"

#include "calculation/TFuncoes.h"
#include "core/AppConfig.h"
#include "core/BrFormat.h"
#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "month/SheetPeriod.h"
#include "month/TdmGerarFolha.h"
#include "payslip/TdmImpRecibo.h"
#include "platform/report/ReportExport.h"
#include "reports/ReportUi.h"
#include "reports/TdmFastReport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <csignal>
#include <unistd.h>
#include <optional>
#include <stdexcept>

namespace app {

namespace {

// A bad command line: the message and the usage, status 2.
class UsageError : public std::runtime_error {
public:
    // The QString is kept beside the std::string given to runtime_error, and message() is what the
    // commands print.
    explicit UsageError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// "--name value" options and "--flag" switches after the command's name.
class Options {
public:
    Options(const QStringList& args, const QStringList& valued, const QStringList& switches)
    {
        // Index 0 is the command name and is skipped. A switch may repeat, as it only goes into a
        // set, while a valued option given twice, one missing its value at the end, or any other
        // word is a UsageError.
        for (int i = 1; i < args.size(); ++i) {
            const QString& a = args[i];
            if (switches.contains(a)) {
                switches_.insert(a);
            } else if (valued.contains(a)) {
                if (i + 1 >= args.size())
                    throw UsageError(QStringLiteral("Falta o valor de %1.").arg(a));
                if (values_.contains(a))
                    throw UsageError(QStringLiteral("%1 informado mais de uma vez.").arg(a));
                // The ++i consumes the value, so a value that looks like an option is taken as is:
                // "--order --pdf" makes "--pdf" the order.
                values_.insert(a, args[++i]);
            } else {
                throw UsageError(QStringLiteral("Opção desconhecida: %1").arg(a));
            }
        }
    }

    // Absent and blank values are both refused, since QHash::value gives an empty string for a
    // missing key and the value is trimmed first.
    QString required(const QString& name) const
    {
        const QString v = values_.value(name).trimmed();
        if (v.isEmpty())
            throw UsageError(QStringLiteral("Informe %1.").arg(name));
        return v;
    }
    // Empty when the option was not given; the callers treat empty as "use the default" (the
    // period, all employees, FOLHA-ADMIN).
    QString value(const QString& name) const { return values_.value(name).trimmed(); }
    bool has(const QString& name) const { return switches_.contains(name) || values_.contains(name); }

    // Only a positive integer passes: "0", "-3" and "12a" are all refused.
    int company() const
    {
        bool ok = false;
        const int code = required(QStringLiteral("--company")).toInt(&ok);
        if (!ok || code <= 0)
            throw UsageError(QStringLiteral("--company deve ser o código numérico da empresa."));
        return code;
    }
    // The text is returned as typed once SheetPeriod accepts it as the start of a competence.
    QString competence() const
    {
        const QString c = required(QStringLiteral("--competence"));
        if (!month::SheetPeriod::competenceStart(c).isValid())
            throw UsageError(QStringLiteral("Mes/Ano competencia inválido."));
        return c;
    }

private:
    QHash<QString, QString> values_;
    QSet<QString> switches_;
};

// Messages the shared code would show in a box go to standard error; a
// question is answered "Não".
class ConsoleDialogs : public core::DialogService {
public:
    // Installing in the constructor and removing in the destructor ties the redirection to this
    // object's scope. Both commands declare it before the data module, so the module is destroyed
    // first while messages still go to the console.
    explicit ConsoleDialogs(QTextStream& err) : err_(err) { core::Dialogs::install(this); }
    ~ConsoleDialogs() override { core::Dialogs::install(nullptr); }

    void error(QWidget*, const QString&, const QString& text) override
    {
        // Errors and warnings both count; runPayslips ends with status 1 when any was shown.
        ++errors;
        write(QStringLiteral("Erro: ") + text);
    }
    void warning(QWidget*, const QString&, const QString& text) override
    {
        ++errors;
        write(QStringLiteral("Aviso: ") + text);
    }
    void information(QWidget*, const QString&, const QString& text) override { write(text); }
    // The default answer passed in is ignored, so every question the shared code asks is declined.
    bool question(QWidget*, const QString&, const QString& text, bool) override
    {
        write(text + QStringLiteral(" Não."));
        return false;
    }

    int errors = 0;

private:
    void write(const QString& text)
    {
        err_ << text << "\n";
        err_.flush();
    }
    QTextStream& err_;
};

// The report component's windows, none of which may open here: the
// template is chosen by the command and nothing is previewed.
class HeadlessReportUi : public reports::ReportUi {
public:
    // Returns 0 without listing anything; runPayslips selects the template itself and runs it by
    // its code.
    int chooseTemplate(const std::function<core::RecordSet()>&, bool, const std::function<void(int)>&) override
    {
        return 0;
    }
    void showPreview(const report::RenderedReport&) override {}
    void showDesigner(report::ReportEngine&, const std::function<bool(const QByteArray&)>&,
                      const std::function<bool()>&) override
    {
    }
    SaveChoice askSaveChoice() override { return SaveChoice::Cancel; }
    bool askDescription(QString&, const std::function<QString(const QString&)>&) override { return false; }
    // The template's own sort, as the operator would confirm it.
    bool editSort(const report::DialogPage&, reports::SortDialogState&,
                  const std::function<void(reports::SortDialogState&)>&) override
    {
        return true;
    }
};

// The main data module on the database named on the command line. The
// server password, when one is needed, comes from the installation's
// secrets as for the program (CHAVE of the INI beside the executable).
void connect(core::TdmPrinc& dm, const QString& database)
{
    // The address is written into one line of the INI below, where a line break would start
    // another key, so such input is refused.
    if (database.contains(u'\n') || database.contains(u'\r'))
        throw UsageError(QStringLiteral("Endereço do banco inválido."));
    const QString exe = QCoreApplication::applicationDirPath() + QStringLiteral("/Talvik_Folha");
    const core::AppConfig installed = core::AppConfig::forExecutable(exe);
    // An address without a host is a file: made absolute, as the engine
    // would otherwise look for it beside its own files.
    static const QRegularExpression remote(QStringLiteral("^[A-Za-z0-9_.\\-]+(/\\d+)?:"));
    // Example: "srv/3050:/data/folha.fdb" matches and is kept, while "folha.fdb" does not and
    // becomes an absolute path under the current directory.
    const QString address = remote.match(database).hasMatch() ? database : QFileInfo(database).absoluteFilePath();
    // The temporary directory and the INI in it are removed when dir goes out of scope at the end
    // of this function.
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("folha-admin.INI"));
    QFile file(ini);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("Não foi possível preparar a configuração temporária.");
    // Only the database address comes from the command line; the key and the Firebird version are
    // copied from the installed program's configuration.
    file.write(QStringLiteral("[BDADOS]\nDBPRINC=%1\nCHAVE=%2\nVersaoFirebird=%3\n")
                   .arg(address, installed.chave(), installed.firebirdVersion())
                   .toUtf8());
    file.close();
    dm.ConnectDatabase(core::AppConfig::fromFiles(ini, core::AppConfig::secretsPathFor(exe)));
}

void chooseCompany(core::TdmPrinc& dm, int company)
{
    // A company code with no EMPRESA row raises std::runtime_error, which neither command catches,
    // so it reaches their caller rather than becoming a status.
    if (dm.connection()
            .query(QStringLiteral("select CODIGO_EM from EMPRESA where CODIGO_EM = :C"), {{QStringLiteral("C"), company}})
            .rows.empty())
        throw std::runtime_error(QStringLiteral("Empresa %1 não encontrada.").arg(company).toStdString());
    dm.CurrentCompany = company;
}

void checkOrder(core::TdmPrinc& dm, const QString& order)
{
    // The order must be the COD_TA of a CO row in TABELA. As with an unknown company, a failure
    // here propagates out of the command.
    if (dm.connection()
            .query(QStringLiteral("SELECT T.COD_TA FROM TABELA T WHERE T.NUM_TA = 'CO' AND T.COD_TA = :O"),
                   {{QStringLiteral("O"), order}})
            .rows.empty())
        throw std::runtime_error(QStringLiteral("Ordem \"%1\" não existe na tabela CO.").arg(order).toStdString());
}

QDate dateOption(const Options& options, const QString& name)
{
    const QString text = options.value(name);
    // An absent option gives an invalid QDate, which runGenerate reads as "keep that bound of the
    // competence's period".
    if (text.isEmpty())
        return QDate();
    const QDate d = core::BrFormat::parseDate(text);
    if (!d.isValid())
        throw UsageError(QStringLiteral("%1 deve ser uma data dd/mm/aaaa.").arg(name));
    return d;
}

// Set only by the signal handler and read by the generator's cancel callback; sig_atomic_t keeps
// the write from the handler well defined.
volatile std::sig_atomic_t interrupted = 0;
void onInterrupt(int) { interrupted = 1; }

int fail(QTextStream& err, const QString& message)
{
    err << message << "\n";
    err.flush();
    return 1;
}

}  // namespace

QString monthCommandsUsage()
{
    return QStringLiteral(
        "  folha-admin generate --database D --company N --competence MM/AAAA --order S\n"
        "                       [--employees 1,2,3] [--regenerate] [--start DD/MM/AAAA --end DD/MM/AAAA]\n"
        "                       [--user NOME]\n"
        "  folha-admin payslips --database D --company N --competence MM/AAAA --order S --pdf ARQUIVO.pdf\n"
        "                       [--employees 1,2,3]\n");
}

int runGenerate(const QStringList& args, QTextStream& out, QTextStream& err)
{
    try {
        // Built first, so a bad command line fails before any connection is opened.
        const Options options(args,
                              {QStringLiteral("--database"), QStringLiteral("--company"), QStringLiteral("--competence"),
                               QStringLiteral("--order"), QStringLiteral("--employees"), QStringLiteral("--start"),
                               QStringLiteral("--end"), QStringLiteral("--user")},
                              {QStringLiteral("--regenerate")});
        const QString database = options.required(QStringLiteral("--database"));
        const int company = options.company();
        month::TFiltrosGerarFolha f;
        f.competence = options.competence();
        f.order = options.required(QStringLiteral("--order")).toUpper();
        // The competence's default period for this order. --start and --end each replace one bound
        // on their own, and a reversed range is refused.
        const month::SheetPeriod period = month::SheetPeriod::forCompetence(f.competence, f.order);
        const QDate start = dateOption(options, QStringLiteral("--start"));
        const QDate end = dateOption(options, QStringLiteral("--end"));
        f.periodStart = start.isValid() ? start : period.start;
        f.periodEnd = end.isValid() ? end : period.end;
        if (f.periodEnd < f.periodStart)
            throw UsageError(QStringLiteral("O período final é anterior ao inicial."));
        f.employees = options.value(QStringLiteral("--employees"));
        f.withSheets = true;
        const bool regenerate = options.has(QStringLiteral("--regenerate"));
        const QString user = options.value(QStringLiteral("--user")).toUpper();

        ConsoleDialogs dialogs(err);
        core::TdmPrinc dm;
        connect(dm, database);
        chooseCompany(dm, company);
        checkOrder(dm, f.order);
        // A blank --user falls back to FOLHA-ADMIN, and a longer name is cut to 20 characters.
        dm.CurrentUser = user.isEmpty() ? QStringLiteral("FOLHA-ADMIN") : user.left(20);

        calculation::TFuncoes funcoes(dm);
        month::TdmGerarFolha generator(dm, funcoes);
        QList<month::GenerationRow> rows = generator.Search(f);
        // Without --regenerate, employees that already have a sheet for this competence and order
        // are dropped and their count reported. For example, 30 found with 4 sheets leaves 26 to
        // generate.
        if (!regenerate) {
            const qsizetype before = rows.size();
            rows.removeIf([](const month::GenerationRow& r) { return r.hasSheet(); });
            if (const qsizetype left = before - rows.size(); left > 0)
                err << left
                    << " funcionário(s) já possuem folha desta competência e ordem e ficaram de fora "
                       "(--regenerate gera de novo).\n";
        }
        const int total = int(rows.size());
        err << "Gerando " << total << " folha(s) de " << f.competence << " ordem " << f.order << " ("
            << core::BrFormat::date(f.periodStart) << " a " << core::BrFormat::date(f.periodEnd) << ").\n";
        err.flush();

        // The flag is reset before the handlers go in, so an interrupt left from an earlier run in
        // the same process does not cancel this one.
        interrupted = 0;
        auto previousInt = std::signal(SIGINT, onInterrupt);
        auto previousTerm = std::signal(SIGTERM, onInterrupt);
        // On a terminal one line that counts up; in a log one line per step.
        const bool terminal = isatty(STDERR_FILENO) != 0;
        // Example: 5000 rows report every 5th row on a terminal and every 250th in a log. Below
        // 1000 or 20 rows the step is 1, so every row is reported.
        const int step = qMax(1, total / (terminal ? 1000 : 20));
        // An exception from Generate is kept rather than rethrown, so the previous handlers are
        // restored and the generated count is printed before the status is chosen.
        std::optional<QString> failure;
        try {
            generator.Generate(
                f, rows,
                [&](int done) {
                    // The last row is always reported, even when total is not a multiple of step.
                    if (done % step == 0 || done == total) {
                        err << (terminal ? "\r" : "") << done << "/" << total << (terminal ? "" : "\n");
                        err.flush();
                    }
                },
                [] { return interrupted != 0; });
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        std::signal(SIGINT, previousInt);
        std::signal(SIGTERM, previousTerm);
        // On a terminal the counter line ends in a carriage return, so a newline is added before
        // any further message.
        if (total > 0 && terminal)
            err << "\n";
        if (!generator.remitted().isEmpty())
            err << month::TdmGerarFolha::remittedMessage(generator.remitted()) << "\n";
        out << "Folhas geradas: " << generator.generatedCount() << "\n";
        out.flush();
        // A failure takes precedence over an interrupt, and both give status 1 only after the
        // generated count has been printed.
        if (failure)
            return fail(err, QStringLiteral("Erro: ") + *failure);
        if (interrupted)
            return fail(err, QStringLiteral("Geração interrompida; as folhas geradas até aqui foram gravadas."));
        return 0;
    } catch (const UsageError& e) {
        err << e.message() << "\nUso:\n" << monthCommandsUsage();
        err.flush();
        return 2;
    }
}

int runPayslips(const QStringList& args, QTextStream& out, QTextStream& err)
{
    try {
        const Options options(args,
                              {QStringLiteral("--database"), QStringLiteral("--company"), QStringLiteral("--competence"),
                               QStringLiteral("--order"), QStringLiteral("--pdf"), QStringLiteral("--employees")},
                              {});
        const QString database = options.required(QStringLiteral("--database"));
        const int company = options.company();
        payslip::TFiltrosCdsFolha f;
        f.initialCompetence = f.finalCompetence = options.competence();
        f.order = options.required(QStringLiteral("--order")).toUpper();
        f.employees = options.value(QStringLiteral("--employees"));
        f.onlyEmployees = true;
        // Made absolute before the connection, relative to the directory the command was started
        // in.
        const QString pdf = QFileInfo(options.required(QStringLiteral("--pdf"))).absoluteFilePath();

        ConsoleDialogs dialogs(err);
        core::TdmPrinc dm;
        connect(dm, database);
        chooseCompany(dm, company);
        checkOrder(dm, f.order);

        payslip::TdmImpRecibo data(dm);
        const payslip::TdmImpRecibo::Settings settings = data.readSettings();
        const std::unique_ptr<payslip::PayslipReportPages> pages = data.buildReportPages(f, settings);
        // With no matching payslip the status is 1 before any report is prepared.
        if (pages->pages().isEmpty())
            return fail(err, QStringLiteral("Nenhum recibo encontrado para os filtros informados."));

        HeadlessReportUi ui;
        reports::TdmFastReport report(dm, &ui);
        payslip::TdmImpRecibo::feedReport(report, *pages);
        // The standard template of the payslips (PADRAO_RP), else the first.
        const core::RecordSet templates = report.loadTemplates();
        const int codeField = templates.fieldIndex(QStringLiteral("CODIGO_RP"));
        const int standardField = templates.fieldIndex(QStringLiteral("PADRAO_RP"));
        // Code 0 stands for "none found": the first row with PADRAO_RP = 1 wins, otherwise the
        // first row's CODIGO_RP is used.
        int code = 0;
        for (int row = 0; row < templates.rowCount() && code == 0; ++row)
            if (templates.valueAt(row, standardField).toInt() == 1)
                code = int(templates.valueAt(row, codeField).toInt());
        if (code == 0 && templates.rowCount() > 0)
            code = int(templates.valueAt(0, codeField).toInt());
        if (code == 0)
            return fail(err, reports::TdmFastReport::kNoTemplates + QStringLiteral(" \"")
                                 + payslip::TdmImpRecibo::kScreenKey + QStringLiteral("\"."));
        // A failed runTemplate, or any error or warning shown through ConsoleDialogs, gives status
        // 1 with no further message; whatever was shown is already on standard error.
        if (!report.runTemplate(code, false) || dialogs.errors > 0)
            return 1;
        // The PDF is written from the last rendered report, and the summary line reports its page
        // count and the number of payslip rows.
        report::ReportExport::savePdf(report.lastRendered(), pdf);
        out << "Recibos gravados em " << pdf << " (" << report.lastRendered().pageCount() << " página(s), "
            << pages->pages().rowCount() << " recibo(s)).\n";
        out.flush();
        return 0;
    } catch (const UsageError& e) {
        err << e.message() << "\nUso:\n" << monthCommandsUsage();
        err.flush();
        return 2;
    }
}

}  // namespace app
