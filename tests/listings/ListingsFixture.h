/*
 * Shared setup for the listings tests. MenuTest connects a TdmPrinc to a fresh test database as
 * user MARIA of company 1 and inserts that company's row. It opens the main window, with every
 * screen registered, only when a test first asks for a screen through openFromMenu. ChoosingUi
 * implements reports::ReportUi without opening any window: it returns the template code a test put
 * in `choice` and collects the text of every previewed page.
 */
#pragma once

#include "app/Screens.h"
#include "calculation/TFuncoes.h"
#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/IniFile.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPrincipal.h"
#include "fixtures/TestDatabase.h"
#include "platform/report/RenderedReport.h"
#include "reports/ReportUi.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace listings_test {

// The report component's windows: chooses one template once and keeps the
// preview's texts.
struct ChoosingUi : reports::ReportUi {
    int choice = 0;
    int previews = 0;
    QStringList texts;
    int chooseTemplate(const std::function<core::RecordSet()>&, bool, const std::function<void(int)>&) override
    {
        // Returns the chosen code and resets it to 0, so each choice serves one run; later calls
        // get 0 until a test sets it again.
        return std::exchange(choice, 0);
    }
    void showPreview(const report::RenderedReport& rendered) override
    {
        ++previews;
        // Appends every page's texts in page order, across all previews.
        for (int page = 0; page < rendered.pageCount(); ++page)
            texts << rendered.texts(page);
    }
    // The designer, save, description and sort dialogs do nothing or decline, so a report run
    // never stops for them.
    void showDesigner(report::ReportEngine&, const std::function<bool(const QByteArray&)>&,
                      const std::function<bool()>&) override
    {
    }
    SaveChoice askSaveChoice() override { return SaveChoice::Cancel; }
    bool askDescription(QString&, const std::function<QString(const QString&)>&) override { return false; }
    bool editSort(const report::DialogPage&, reports::SortDialogState&,
                  const std::function<void(reports::SortDialogState&)>&) override
    {
        return false;
    }
};

// A fresh database with company 1 and the main window with every screen
// registered; `extraCompanyColumns` adds columns to the company row.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Config built from INI text whose only entry is the test database's path.
        config = core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n"));
        dm.ConnectDatabase(config);
        dm.CurrentUser = "MARIA";
        dm.CurrentCompany = 1;
        execute("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, CIDADE_EM) values (1, 'PADARIA PAO QUENTE', "
                "'11222333000181', 'CURITIBA')");
    }
    void openMainWindow()
    {
        // TFuncoes is created before registerScreens, which receives it.
        funcoes = std::make_unique<calculation::TFuncoes>(dm);
        window = std::make_unique<core::TfrmPrincipal>(dm, config, QCoreApplication::applicationFilePath());
        app::registerScreens(*window, dm, config, *funcoes);
        window->show();
    }
    void TearDown() override
    {
        // Nothing to close when no test opened a screen.
        if (!window)
            return;
        // Closes the screens and runs their pending deletions while the main window still exists,
        // then destroys it.
        window->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.reset();
    }
    void execute(const QString& sql, const fb::Params& params = {}) { dm.connection().execute(sql, params); }

    template <typename Screen>
    Screen* openFromMenu(const QString& command)
    {
        if (!window)
            openMainWindow();
        QAction* action = window->command(command);
        // Records a failure when the command is missing or disabled, but still triggers a disabled
        // one.
        EXPECT_TRUE(action && action->isEnabled()) << command.toStdString();
        if (!action)
            return nullptr;
        action->trigger();
        QMdiSubWindow* sub = window->mdiArea()->activeSubWindow();
        // Null when no subwindow is active or its widget is not a `Screen`.
        return sub ? qobject_cast<Screen*>(sub->widget()) : nullptr;
    }

    // Declared first, so it is destroyed after dm and the window.
    testing_support::TestDatabase db;
    core::AppConfig config;
    core::TdmPrinc dm;
    core::DialogRecorder dialogs;
    std::unique_ptr<calculation::TFuncoes> funcoes;
    std::unique_ptr<core::TfrmPrincipal> window;
    ChoosingUi ui;
};

}  // namespace listings_test
