// "Cópia de Segurança (Backup)" opened from the main window's menu and driven
// as the operator drives it, on a fresh database the program holds open.

#include "app/Screens.h"
#include "calculation/TFuncoes.h"
#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/IniFile.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPrincipal.h"
#include "fixtures/TestDatabase.h"
#include "maintenance/IniWriter.h"
#include "maintenance/TfrmBackup.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using maintenance::TfrmBackup;

namespace {

// Builds the main window on a fresh test database, as the program does, with its screens
// registered.
class BackupScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        config = core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n"));
        dm.ConnectDatabase(config);
        dm.CurrentUser = "ANA";
        dm.CurrentCompany = 1;
        funcoes = std::make_unique<calculation::TFuncoes>(dm);
        window = std::make_unique<core::TfrmPrincipal>(dm, config, QCoreApplication::applicationFilePath());
        app::registerScreens(*window, dm, config, *funcoes);
        window->show();
    }
    // TearDown runs before the members are destroyed, so sub-windows close while dm and window
    // still exist.
    void TearDown() override { window->mdiArea()->closeAllSubWindows(); }

    // The screen as the menu builds it, then pointed at this test's INI.
    TfrmBackup* openScreen(const QString& ini)
    {
        QAction* action = window->command("Cópia de Segurança (Backup)");
        EXPECT_TRUE(action);
        action->trigger();
        QMdiSubWindow* sub = window->mdiArea()->activeSubWindow();
        // The menu-built screen only proves that the command opens a TfrmBackup. It is closed, and
        // the screen under test is built on this test's INI instead.
        EXPECT_TRUE(sub && qobject_cast<TfrmBackup*>(sub->widget()));
        sub->close();
        auto* screen = new TfrmBackup(config, ini);
        window->mdiArea()->addSubWindow(screen)->show();
        // The fixed clock gives the file name FOLHA_111226_2015.fbk: day, month and two-digit
        // year, then hour and minute, with the seconds dropped.
        screen->setClock([] { return QDateTime(QDate(2026, 12, 11), QTime(20, 15, 40)); });
        return screen;
    }

    static QPushButton* button(QWidget* screen, const char* name) { return screen->findChild<QPushButton*>(name); }

    testing_support::TestDatabase db;
    core::DialogRecorder dialogs;
    core::AppConfig config;
    core::TdmPrinc dm;
    std::unique_ptr<calculation::TFuncoes> funcoes;
    std::unique_ptr<core::TfrmPrincipal> window;
    QTemporaryDir dir;
};

}  // namespace

TEST_F(BackupScreenTest, BacksUpTheOpenDatabaseIntoTheChosenFolderAndKeepsTheFolder)
{
    const QString ini = dir.filePath("Talvik_Folha.INI");
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // This INI has no BACKUP section, so opening the screen reports that the backup is not
        // configured. DBPRINC is checked later to stay as written.
        f.write("[BDADOS]\r\nDBPRINC=x.fdb\r\n");
    }
    TfrmBackup* screen = openScreen(ini);
    EXPECT_EQ(dialogs.last(), "Parâmetros do Backup não configurado.");
    auto* folder = screen->findChild<QLineEdit*>("edtPasta");
    EXPECT_TRUE(folder->text().isEmpty());

    // Without a folder.
    dialogs.clear();
    screen->startBackup();
    EXPECT_EQ(dialogs.last(), "Nenhuma Pasta de Destino para o backup foi selecionada.\n\nSelecione uma Pasta para Gravação do Backup.");

    // Typing is refused; only the picker chooses.
    folder->setFocus();
    // A keystroke in the folder field shows a hint and leaves the field empty. Start stays
    // disabled until a folder is chosen.
    QTest::keyClick(folder, Qt::Key_A);
    EXPECT_EQ(dialogs.last(), "Clique no Ícone ao lado e Selecione a Pasta para Gravação do Backup.");
    EXPECT_TRUE(folder->text().isEmpty());
    EXPECT_FALSE(button(screen, "btnIniciar")->isEnabled());

    QDir(dir.path()).mkdir("bk");
    const QString target = dir.filePath("bk");
    // The stub chooser returns the bk folder without opening a real dialog.
    screen->setFolderChooser([&](QWidget*, const QString&) { return target; });
    screen->findChild<QToolButton*>("btnPasta")->click();
    EXPECT_EQ(folder->text(), target);
    ASSERT_TRUE(button(screen, "btnIniciar")->isEnabled());

    button(screen, "btnIniciar")->click();
    EXPECT_FALSE(button(screen, "btnIniciar")->isEnabled());
    EXPECT_FALSE(button(screen, "btnFechar")->isEnabled());
    EXPECT_TRUE(button(screen, "btnCancelar")->isEnabled());
    // waitForFinished blocks until the job ends, so the button states afterwards are the ones for
    // a finished run.
    EXPECT_EQ(screen->job().waitForFinished(), maintenance::BackupJob::Outcome::Succeeded);
    EXPECT_TRUE(button(screen, "btnIniciar")->isEnabled());
    EXPECT_TRUE(button(screen, "btnFechar")->isEnabled());
    EXPECT_FALSE(button(screen, "btnCancelar")->isEnabled());
    const QString log = screen->findChild<QPlainTextEdit*>("memLog")->toPlainText();
    EXPECT_TRUE(log.contains("gbak:")) << log.toStdString();
    EXPECT_TRUE(log.trimmed().endsWith("SUCESSO: " + target + "/FOLHA_111226_2015.fbk *****")) << log.toStdString();
    // Hidden files are listed too, so any hidden file left beside the backup would make the list
    // differ.
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden), QStringList{"FOLHA_111226_2015.fbk"});

    // Closing keeps the folder in the INI, the other keys untouched.
    button(screen, "btnFechar")->click();
    const core::IniFile saved = core::IniFile::load(ini);
    EXPECT_EQ(saved.value("BACKUP", "dir"), target);
    EXPECT_EQ(saved.value("BDADOS", "DBPRINC"), "x.fdb");
    EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty());
}

TEST_F(BackupScreenTest, CancellingAndClosingMidRunLeaveNoFile)
{
    const QString ini = dir.filePath("Talvik_Folha.INI");
    // With BACKUP/dir set, the screen opens with the folder already filled in.
    ASSERT_TRUE(maintenance::WriteIniValue(ini, "BACKUP", "dir", dir.filePath("bk")));
    QDir(dir.path()).mkdir("bk");
    for (const bool closeWindow : {false, true}) {
        SCOPED_TRACE(closeWindow ? "closing the window" : "Cancelar Backup");
        TfrmBackup* screen = openScreen(ini);
        EXPECT_EQ(screen->findChild<QLineEdit*>("edtPasta")->text(), dir.filePath("bk"));
        bool asked = false;
        // std::exchange sets asked and returns its old value, so only the first output line
        // cancels or closes. Later output is ignored.
        QObject::connect(&screen->job(), &maintenance::BackupJob::output, screen, [&, screen] {
            if (std::exchange(asked, true))
                return;
            if (closeWindow)
                screen->parentWidget()->close();
            else
                button(screen, "btnCancelar")->click();
        });
        // Closing the window may destroy the screen. The QPointer becomes null in that case, so
        // the checks below are skipped.
        QPointer<TfrmBackup> alive(screen);
        button(screen, "btnIniciar")->click();
        if (alive) {
            screen->job().waitForFinished();
            const QString log = screen->findChild<QPlainTextEdit*>("memLog")->toPlainText();
            EXPECT_TRUE(log.endsWith("\n\n***** BACKUP CANCELADO !!! *****")) << log.right(300).toStdString();
            EXPECT_TRUE(button(screen, "btnIniciar")->isEnabled());
            EXPECT_FALSE(button(screen, "btnCancelar")->isEnabled());
            screen->parentWidget()->close();
        }
        // Lets queued events run, so the closed window's cleanup finishes before the folder is
        // checked.
        QTest::qWait(0);
        // Whether the run was cancelled or the window closed, no backup file may remain in the
        // folder.
        EXPECT_TRUE(QDir(dir.filePath("bk")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}
