/*
 * Connects the main database and then runs the one-time fills. A driver error is shown and
 * returned as ConnectFailed before any fill starts.
 */
#include "core/Startup.h"

#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/StartupFills.h"
#include "core/TdmPrinc.h"
#include "platform/firebird/Error.h"

namespace core {

Startup::Outcome Startup::connect(TdmPrinc& dm, const AppConfig& config, const QString& userName)
{
    try {
        dm.ConnectDatabase(config);
    } catch (const fb::Error& e) {
        Dialogs::ShowError(e.message());
        return Outcome::ConnectFailed;
    }
    StartupFills fills(dm);
    // The dependants fill runs only when the fixed-entries fill returned true. Each fill shows its
    // own error box before returning false.
    if (!fills.fillFixedEntriesCompany() || !fills.fillDependantsCompany())
        return Outcome::FillFailed;
    dm.CurrentUser = userName;
    return Outcome::Connected;
}

}  // namespace core
