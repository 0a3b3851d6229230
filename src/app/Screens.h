#pragma once

namespace core {
class AppConfig;
class TdmPrinc;
class TfrmPrincipal;
}

namespace calculation {
class TFuncoes;
}

namespace app {

// Connects every menu command to the screen it opens. The payroll routines
// are the run's one shared instance.
void registerScreens(core::TfrmPrincipal& window, core::TdmPrinc& dm, const core::AppConfig& config,
                     calculation::TFuncoes& funcoes);

}  // namespace app
