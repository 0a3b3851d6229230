#pragma once

// The month fixture (fresh database, companies 1 and 2, a connected main
// data module, the dialog recorder) with what the import tests add: CPFs
// and the screens opened through the main window's menu.

#include "app/Screens.h"
#include "core/AppConfig.h"
#include "core/IniFile.h"
#include "core/TfrmPrincipal.h"
#include "month/MonthFixture.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace imports_test {

class ImportsTest : public month_test::MonthTest {
protected:
    void addEmployeeWithCpf(int code, const QString& name, const QString& cpf, int company = kCompany,
                            const char* status = "A", const char* function = nullptr)
    {
        addEmployee(code, name, "2000.00", QDate(2020, 1, 6), status, company, nullptr, function);
        exec("update FUNCIONARIO set CPF_FU = :CPF where EMPRESA_FU = :E and CODIGO_FU = :C",
             {{"CPF", cpf}, {"E", company}, {"C", code}});
    }
    qint64 auditRows(const QString& table)
    {
        return count("select count(*) from LOG where ARQUIVO_LG = :T", {{"T", table}});
    }

    // Opens the window of a menu command in the main window's area.
    template <class Screen>
    Screen* openFromMenu(const QString& command)
    {
        if (!window) {
            config = core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n"));
            window = std::make_unique<core::TfrmPrincipal>(dm, config, QCoreApplication::applicationFilePath());
            app::registerScreens(*window, dm, config, funcoes);
            window->show();
        }
        QAction* action = window->command(command);
        if (!action)
            return nullptr;
        action->trigger();
        for (QWidget* w : window->workingWindows())
            if (auto* screen = qobject_cast<Screen*>(w))
                return screen;
        return nullptr;
    }

    core::AppConfig config;
    std::unique_ptr<core::TfrmPrincipal> window;
};

}  // namespace imports_test
