#include "app/Screens.h"

#include "calculation/TFuncoes.h"
#include "calculation/TfrmCadCampoCalculado.h"
#include "calculation/TfrmGerarCampoCalculado.h"
#include "calculation/TfrmTabelaInss.h"
#include "core/AppConfig.h"
#include "core/TdmPrinc.h"
#include "core/TfrmCadEmpresa.h"
#include "core/TfrmCadTabelas.h"
#include "core/TfrmCadUsuario.h"
#include "core/TfrmParametros.h"
#include "core/TfrmPrincipal.h"
#include "employees/TfrmCadFunc.h"
#include "month/TfrmGerarFolha.h"
#include "month/TfrmLancFolha.h"
#include "payroll/TfrmTipoLanc.h"
#include "payslip/TfrmImpRecibo.h"
#include "reports/TfrmCadLayoutForm.h"

#include <QCoreApplication>

namespace app {

void registerScreens(core::TfrmPrincipal& window, core::TdmPrinc& dm, const core::AppConfig& config,
                     calculation::TFuncoes& funcoes)
{
    window.registerWindow(QStringLiteral("Cadastro de Usuários"), [config] { return new core::TfrmCadUsuario(config); });
    window.registerWindow(QStringLiteral("Empresas"), [&dm] { return new core::TfrmCadEmpresa(dm); });
    window.registerWindow(QStringLiteral("Parametros do Sistema"), [&dm] { return new core::TfrmParametros(dm); });
    window.registerWindow(QStringLiteral("Tabelas Gerais"), [&dm] { return new core::TfrmCadTabelas(dm); });
    window.registerWindow(QStringLiteral("Funcionários"), [&dm] { return new employees::TfrmCadFunc(dm); });
    window.registerWindow(QStringLiteral("Tipos de Lançamentos"), [&dm] { return new payroll::TfrmTipoLanc(dm); });
    window.registerWindow(QStringLiteral("Campo Calculado"),
                          [&dm, &funcoes] { return new calculation::TfrmCadCampoCalculado(dm, funcoes); });
    window.registerAction(QStringLiteral("Gerar Campo Calculado Temp"), [&window, &funcoes] {
        calculation::TfrmGerarCampoCalculado::Execute(QString(), funcoes.FieldVariables, &window);
    });
    window.registerWindow(QStringLiteral("Emissão do Recibo"), [&dm] { return new payslip::TfrmImpRecibo(dm); });
    window.registerWindow(QStringLiteral("Lançamentos"), [&window, &dm, &funcoes] {
        auto* screen = new month::TfrmLancFolha(dm, funcoes);
        // "Imprimir" prints the saved sheet through the payslip screen.
        screen->setPayslipPrinter([&window](const month::PayslipRequest& request) {
            // The payslip screen works minimised with its filters set for this
            // sheet, and closes once the payslip is printed.
            auto* payslips = qobject_cast<payslip::TfrmImpRecibo*>(window.openWindow(QStringLiteral("Emissão do Recibo")));
            if (!payslips)
                return;
            QWidget* frame = payslips->parentWidget() ? payslips->parentWidget() : payslips;
            frame->showMinimized();
            payslips->printSheet(request.competence, request.employee, request.order, request.dotMatrix);
            frame->close();
        });
        return screen;
    });
    window.registerWindow(QStringLiteral("Gerar Folha de Pagamento Automatica"),
                          [&dm, &funcoes] { return new month::TfrmGerarFolha(dm, funcoes); });
    window.registerWindow(QStringLiteral("Cadastro de Layout do Formulário"), [&dm] {
        return new reports::TfrmCadLayoutForm(dm, nullptr, QCoreApplication::applicationDirPath());
    });
    window.registerWindow(QStringLiteral("Tabela Faixas INSS"),
                          [config] { return new calculation::TfrmTabelaInss(config); });
}

}  // namespace app
