// Opening every working window of the main menu, and its first search, on a
// database of 10,000 employees with a year of sheets (twelve "S" sheets of
// six lines each per employee), created with forced writes as users create
// theirs. Each window is opened through its menu command inside the MDI
// area, on the offscreen platform; the time runs from the command to the
// window painted. Prints "RESULT screen_open_ms_<name> <ms> ms" and, for
// windows with a search, "RESULT screen_search_ms_<name> <ms> ms": the median
// of three rounds. TALVIK_BENCH_FOLDER names a folder where the databases
// are kept and reused by later runs.

#include "BenchData.h"

#include "app/Screens.h"
#include "calculation/TFuncoes.h"
#include "core/AppConfig.h"
#include "core/DatabaseInstaller.h"
#include "core/Dialogs.h"
#include "core/IniFile.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPrincipal.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Employees filled; each gets twelve sheets of six lines, 720,000 line rows in all.
constexpr int kEmployees = 10000;
// The company every filled row belongs to and the one the data module is set to.
constexpr int kCompany = 1;

// Everything is written in one transaction and committed once; every 25th employee is dismissed.
void fill(fb::Connection& connection)
{
    fb::Transaction tx(connection);
    fb::Statement fixed(connection, tx,
                        "insert into FUNCIONARIO_LANCFOLHA (CODFUNC_FL, TIPOLANC_FL, VALOR_FL, COMPETENCIA_FL, "
                        "QTDE_FL, EMPRESA_FL) values (:C, :T, :V, 'S', 1, 1)");
    fb::Statement header(connection, tx,
                         "insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL, "
                         "PERIODO_INI_FL, PERIODO_FIM_FL, SALARIO_BASE_FL) values (:C, 1, :F, :COMP, 'S', :I, :E, :S)");
    fb::Statement line(connection, tx,
                       "insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, VALOR_LF, QTDE_LF) "
                       "values (:C, :O, :T, :D, :V, 1)");
    // Entry types of the six lines, in line order 1 to 6.
    const int types[6] = {1, 7, 8, 5, 906, 3};
    // Captured by the lambda and shared across employees, so sheet codes run from 1 to 120,000
    // without gaps.
    int code = 0;
    bench::addCompanyAndEmployees(connection, tx, kEmployees, 25, [&](int i, const fb::Value& salary) {
        // Two fixed entries per employee, types 9001 and 9090, each with a null value.
        fixed.run(tx, {{"C", i}, {"T", 9001}, {"V", fb::Value()}});
        fixed.run(tx, {{"C", i}, {"T", 9090}, {"V", fb::Value()}});
        for (int month = 1; month <= 12; ++month) {
            const QDate first(2024, month, 1);
            // Pre-increment means the first sheet gets code 1.
            header.run(tx, {{"C", ++code},
                            {"F", i},
                            {"COMP", first.toString("MM/yyyy")},
                            {"I", first},
                            {"E", QDate(2024, month, first.daysInMonth())},
                            {"S", salary}});
            for (int o = 0; o < 6; ++o)
                line.run(tx, {{"C", code},
                              {"O", o + 1},
                              {"T", types[o]},
                              {"D", first},
                              {"V", fb::Value::decimal(10000 + qint64(o) * 1234, 2)}});
        }
    });
    // The generator is set to the last code used, so codes the application draws later follow the
    // filled sheets.
    connection.executeImmediate(tx, QString("set generator COD_FOLHA to %1").arg(code));
    tx.commit();
}

// Decomposition splits accented letters into base letter and mark, and the mark is dropped:
// "Emissão do Recibo" becomes "emissao_do_recibo".
QString slug(const QString& caption)
{
    QString s = caption.normalized(QString::NormalizationForm_D).toLower();
    QString out;
    for (const QChar c : s) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            out += c;
        else if (c.isSpace() || c == u'-' || c == u'_')
            out += u'_';
    }
    return out;
}

QAbstractButton* buttonOf(QWidget* root, const QString& caption)
{
    // The first visible, enabled button whose text matches once mnemonic '&' markers are removed;
    // nullptr when there is none.
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (QString(b->text()).remove(u'&') == caption && b->isVisible() && b->isEnabled())
            return b;
    return nullptr;
}

// Runs `action`; a modal dialog it opens is searched ("Pesquisar" inside it,
// when it has one) and closed, as the operator would after a look.
void withModals(const std::function<void()>& action)
{
    // A zero-interval timer fires whenever the event loop runs, including the loop of a modal
    // dialog the action opens, so the dialog can be handled from inside it.
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Stopped at the first modal found, so one dialog per action is handled.
        watcher.stop();
        if (QAbstractButton* search = buttonOf(modal, QStringLiteral("Pesquisar")))
            search->click();
        // Pending events are processed so the search finishes before the dialog is closed.
        QCoreApplication::processEvents();
        modal->close();
    });
    watcher.start();
    action();
    // Stopped after the action so it cannot fire during later steps.
    watcher.stop();
}

double median(std::vector<double> v)
{
    // The vector is taken by value so sorting leaves the caller's untouched; it must not be empty,
    // and with three values the middle one, index 1, is returned.
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A menu command and how to run its window's first search.
struct Screen {
    QString command;
    // Fills what the first search needs and runs it; empty: the window's
    // "Pesquisar", when it has one.
    std::function<void(QWidget*)> search;
};

}  // namespace

int main(int argc, char* argv[])
{
    // Set before QApplication is built, since the platform is chosen at construction; a value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        // TALVIK_BENCH_FOLDER keeps the databases between runs (filled once).
        QTemporaryDir scratch;
        const QString folder = qEnvironmentVariableIsEmpty("TALVIK_BENCH_FOLDER")
            ? scratch.path()
            : QString::fromLocal8Bit(qgetenv("TALVIK_BENCH_FOLDER"));
        fb::ConnectionSettings settings;
        settings.address = QDir(folder).filePath("bench_screens.fdb");
        fb::ConnectionSettings accessSettings;
        accessSettings.address = QDir(folder).filePath("bench_screens_acesso.fdb");
        // When either file is missing both are removed and recreated, so a kept pair is always
        // filled together.
        if (!QFile::exists(settings.address) || !QFile::exists(accessSettings.address)) {
            QFile::remove(settings.address);
            QFile::remove(accessSettings.address);
            core::DatabaseInstaller::create(core::DatabaseInstaller::Kind::Main, settings);
            core::DatabaseInstaller::create(core::DatabaseInstaller::Kind::Access, accessSettings);
            fb::Connection connection(settings);
            QElapsedTimer filling;
            filling.start();
            fill(connection);
            // The fill time goes to stderr so stdout holds only RESULT lines.
            std::fprintf(stderr, "database filled in %.1f s\n", double(filling.elapsed()) / 1000);
        }

        const core::AppConfig config = core::AppConfig::fromIni(core::IniFile::parse(
            "[BDADOS]\nDBPRINC=" + settings.address + "\nDBACESSO=" + accessSettings.address + "\n"));
        core::TdmPrinc dm;
        dm.ConnectDatabase(config);
        dm.CurrentUser = "BENCH";
        dm.CurrentCompany = kCompany;
        calculation::TFuncoes funcoes(dm);
        // Its entries are cleared at the start of each round and printed after it.
        core::DialogRecorder dialogs;
        core::TfrmPrincipal window(dm, config, QCoreApplication::applicationFilePath());
        app::registerScreens(window, dm, config, funcoes);
        window.resize(1280, 900);
        window.show();
        // Events are processed so the main window is shown before the first timing.
        QCoreApplication::processEvents();

        auto field = [](QWidget* w, const char* name) { return w->findChild<QLineEdit*>(name); };
        const std::vector<Screen> screens = {
            {"Cadastro de Usuários", {}},
            {"Empresas", {}},
            {"Parametros do Sistema", {}},
            {"Tabelas Gerais", {}},
            {"Funcionários", {}},
            {"Tipos de Lançamentos", {}},
            {"Campo Calculado", {}},
            {"Tabela Faixas INSS", {}},
            {"Cadastro de Layout do Formulário", {}},
            {"Lançamentos",
             [&](QWidget* w) {
                 // setText does not emit editingFinished, so it is emitted by hand for whatever
                 // the window does when editing ends.
                 field(w, "edtFuncionario")->setText("5001");
                 emit field(w, "edtFuncionario")->editingFinished();
                 field(w, "edtCompetencia")->setText("06/2024");
                 emit field(w, "edtCompetencia")->editingFinished();
                 auto* order = w->findChild<QComboBox*>("cbOrdem");
                 // Selects the item whose data is "S".
                 order->setCurrentIndex(order->findData("S"));
                 buttonOf(w, "Abrir")->click();
             }},
            {"Gerar Folha de Pagamento Automatica",
             [&](QWidget* w) {
                 field(w, "edtCompetencia")->setText("06/2024");
                 emit field(w, "edtCompetencia")->editingFinished();
                 auto* order = w->findChild<QComboBox*>("cbOrdem");
                 order->setCurrentIndex(order->findData("S"));
                 w->findChild<QCheckBox*>("chkComFolha")->setChecked(true);
                 buttonOf(w, "Pesquisar")->click();
             }},
            {"Emissão do Recibo", {}},
        };

        for (const Screen& screen : screens) {
            // A missing or disabled command is reported on stderr and produces no RESULT lines.
            QAction* command = window.command(screen.command);
            if (!command || !command->isEnabled()) {
                std::fprintf(stderr, "command \"%s\" missing or off\n", qPrintable(screen.command));
                continue;
            }
            std::vector<double> opens;
            std::vector<double> searches;
            // Three rounds per window; medians are taken over them.
            for (int round = 0; round < 3; ++round) {
                dialogs.clear();
                QElapsedTimer timer;
                timer.start();
                // The open time includes handling any modal the command raises, up to the window
                // being painted by the processEvents call.
                withModals([&] { command->trigger(); });
                QCoreApplication::processEvents();
                opens.push_back(double(timer.nsecsElapsed()) / 1e6);
                // The first working window is the one searched; when none is open, no search time
                // is taken for this round.
                QWidget* w = window.workingWindows().isEmpty() ? nullptr : window.workingWindows().first();
                if (w) {
                    QElapsedTimer searching;
                    searching.start();
                    // Windows with neither a search function nor a "Pesquisar" button record no
                    // search time.
                    bool searched = true;
                    if (screen.search)
                        withModals([&] { screen.search(w); });
                    else if (QAbstractButton* b = buttonOf(w, "Pesquisar"))
                        withModals([&] { b->click(); });
                    else
                        searched = false;
                    QCoreApplication::processEvents();
                    if (searched)
                        searches.push_back(double(searching.nsecsElapsed()) / 1e6);
                }
                // Any dialog recorded during the round is printed with the command's name on
                // stderr.
                for (const auto& e : dialogs.entries)
                    std::fprintf(stderr, "%s: %s: %s\n", qPrintable(screen.command), qPrintable(e.kind),
                                 qPrintable(e.text));
                // All windows are closed and their deferred deletions run, so the next round
                // starts with no working window left over.
                window.mdiArea()->closeAllSubWindows();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QCoreApplication::processEvents();
            }
            const QString name = slug(screen.command);
            std::printf("RESULT screen_open_ms_%s %.1f ms\n", qPrintable(name), median(opens));
            // The search line is printed only when at least one round timed a search.
            if (!searches.empty())
                std::printf("RESULT screen_search_ms_%s %.1f ms\n", qPrintable(name), median(searches));
            std::fflush(stdout);
        }
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
