#include "app/Screens.h"

#include "core/AppConfig.h"
#include "core/TdmPrinc.h"
#include "core/TfrmCadEmpresa.h"
#include "core/TfrmCadTabelas.h"
#include "core/TfrmCadUsuario.h"
#include "core/TfrmParametros.h"
#include "core/TfrmPrincipal.h"

namespace app {

void registerScreens(core::TfrmPrincipal& window, core::TdmPrinc& dm, const core::AppConfig& config)
{
    window.registerWindow(QStringLiteral("Cadastro de Usuários"), [config] { return new core::TfrmCadUsuario(config); });
    window.registerWindow(QStringLiteral("Empresas"), [&dm] { return new core::TfrmCadEmpresa(dm); });
    window.registerWindow(QStringLiteral("Parametros do Sistema"), [&dm] { return new core::TfrmParametros(dm); });
    window.registerWindow(QStringLiteral("Tabelas Gerais"), [&dm] { return new core::TfrmCadTabelas(dm); });
}

}  // namespace app
