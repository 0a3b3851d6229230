#pragma once

namespace core {
class AppConfig;
class TdmPrinc;
class TfrmPrincipal;
}

namespace app {

// Connects every menu command to the screen it opens.
void registerScreens(core::TfrmPrincipal& window, core::TdmPrinc& dm, const core::AppConfig& config);

}  // namespace app
