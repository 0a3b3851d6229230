/*
 * Fills the main window's menu. Each caption is registered either with a factory that returns a
 * new screen (registerWindow) or with a callback run in place (registerAction). The factories
 * capture the window, the data module and the calculation functions by reference, so these must
 * outlive the window's use of them, while the configuration is copied into the lambdas that take
 * it. Some entries are linked: Lançamentos prints through the screen registered as Emissão do
 * Recibo, and Atualiza Aplicativo carries the structure-update action.
 */
#include "app/Screens.h"

#include "bankfiles/TfrmCadContaBanco.h"
#include "bankfiles/TfrmCadLayout.h"
#include "bankfiles/TfrmCancelarRemessa.h"
#include "bankfiles/TfrmGeracaoArquivos.h"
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
#include "listings/TfrmContratoExperiencia.h"
#include "listings/TfrmRelFuncionarios.h"
#include "listings/TfrmResumoFolha.h"
#include "employees/TfrmCadFunc.h"
#include "imports/TfrmExportaCheque.h"
#include "imports/TfrmExclusaoFolha.h"
#include "imports/TfrmFolhaXls.h"
#include "imports/TfrmImpFarmacia.h"
#include "imports/TfrmLancLote.h"
#include "listings/TfrmRelPeriodo.h"
#include "maintenance/NetUpdateTransport.h"
#include "maintenance/TfrmAtualizaEstrutura.h"
#include "maintenance/TfrmBackup.h"
#include "maintenance/TfrmFTPLumar.h"
#include "maintenance/TfrmValidaBkp.h"
#include "month/TfrmGerarFolha.h"
#include "month/TfrmLancFolha.h"
#include "overtime/TfrmCadHoraExtra.h"
#include "overtime/TfrmCadHoraExtraLote.h"
#include "overtime/TfrmPagtoHoraExtra.h"
#include "overtime/TfrmPagtoHoraExtraLote.h"
#include "overtime/TfrmReciboHoraExtra.h"
#include "overtime/TfrmRelHoraExtra.h"
#include "payroll/TfrmTipoLanc.h"
#include "payslip/TfrmImpRecibo.h"
#include "reports/TfrmCadLayoutForm.h"
#include "reports/TfrmRelatoriosDownload.h"
#include "termination/TfrmRescisao.h"
#include "termination/TfrmTipoLancRescisao.h"

#include <QCoreApplication>

namespace app {

void registerScreens(core::TfrmPrincipal& window, core::TdmPrinc& dm, const core::AppConfig& config,
                     calculation::TFuncoes& funcoes)
{
    // config is captured by value, so the screen is built from the copy taken at registration.
    window.registerWindow(QStringLiteral("Cadastro de Usuários"), [config] { return new core::TfrmCadUsuario(config); });
    window.registerWindow(QStringLiteral("Empresas"), [&window, &dm] {
        auto* screen = new core::TfrmCadEmpresa(dm);
        // Queued, so TfrmPrincipal::chooseCompany runs later from the event loop, after the
        // emitting screen's code has returned.
        QObject::connect(screen, &core::TfrmCadEmpresa::currentCompanyDeleted, &window,
                         &core::TfrmPrincipal::chooseCompany, Qt::QueuedConnection);
        return screen;
    });
    window.registerWindow(QStringLiteral("Parametros do Sistema"), [&dm] { return new core::TfrmParametros(dm); });
    window.registerWindow(QStringLiteral("Tabelas Gerais"), [&dm] { return new core::TfrmCadTabelas(dm); });
    window.registerWindow(QStringLiteral("Funcionários"), [&dm] { return new employees::TfrmCadFunc(dm); });
    window.registerWindow(QStringLiteral("Tipos de Lançamentos"), [&dm] { return new payroll::TfrmTipoLanc(dm); });
    window.registerWindow(QStringLiteral("Campo Calculado"),
                          [&dm, &funcoes] { return new calculation::TfrmCadCampoCalculado(dm, funcoes); });
    // An action, not a window: it runs TfrmGerarCampoCalculado::Execute with an empty first
    // argument and the FieldVariables that funcoes holds at that moment.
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
            // The parent frame, when the screen has one, is what gets minimised and closed;
            // without one, the screen itself is.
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
        // applicationDirPath is read each time the screen is created, since the call sits inside
        // the factory.
        return new reports::TfrmCadLayoutForm(dm, nullptr, QCoreApplication::applicationDirPath());
    });
    window.registerWindow(QStringLiteral("Tabela Faixas INSS"),
                          [config] { return new calculation::TfrmTabelaInss(config); });
    // "Today" of a termination is the server's date, as every station sees it.
    window.registerWindow(QStringLiteral("Rescisão Contratual"), [&dm] {
        // The nested lambda captures the reference dm from the outer one, so it still names the
        // main data module, and the date is asked of the server on each call.
        return new termination::TfrmRescisao(dm, [&dm] { return dm.ServerNow().date(); });
    });
    window.registerWindow(QStringLiteral("Tipo de Lançamentos da Rescisão"),
                          [&dm] { return new termination::TfrmTipoLancRescisao(dm); });
    // Hora Extra
    window.registerWindow(QStringLiteral("Cadastro"), [&dm] { return new overtime::TfrmCadHoraExtra(dm); });
    window.registerWindow(QStringLiteral("Cadastro em Lote"), [&dm] { return new overtime::TfrmCadHoraExtraLote(dm); });
    window.registerWindow(QStringLiteral("Pagamento"),
                          [&dm, &funcoes] { return new overtime::TfrmPagtoHoraExtra(dm, funcoes); });
    window.registerWindow(QStringLiteral("Pagamento em Lote"),
                          [&dm, &funcoes] { return new overtime::TfrmPagtoHoraExtraLote(dm, funcoes); });
    window.registerWindow(QStringLiteral("Listagem das Horas Extras"), [&dm] {
        return new overtime::TfrmRelHoraExtra(dm, QCoreApplication::applicationDirPath());
    });
    window.registerWindow(QStringLiteral("Recibo Hora Extra"), [&dm] {
        return new overtime::TfrmReciboHoraExtra(dm, QCoreApplication::applicationDirPath());
    });
    // Folha Escritural: bank accounts, layouts, remittance files and their cancellation.
    window.registerWindow(QStringLiteral("Cadastro Conta Banco"), [&dm] { return new bankfiles::TfrmCadContaBanco(dm); });
    window.registerWindow(QStringLiteral("Cadastro Layout Bancário"), [&dm] { return new bankfiles::TfrmCadLayout(dm); });
    window.registerWindow(QStringLiteral("Geração de Arquivos"), [&dm] {
        return new bankfiles::TfrmGeracaoArquivos(dm, QCoreApplication::applicationDirPath());
    });
    window.registerWindow(QStringLiteral("Cancelar Remessa"), [&dm] { return new bankfiles::TfrmCancelarRemessa(dm); });
    // Sistema: backup of the main database and validation of the copies.
    window.registerWindow(QStringLiteral("Cópia de Segurança (Backup)"), [config] {
        // The INI path is derived from the executable's file path each time the backup screen is
        // opened.
        return new maintenance::TfrmBackup(config, core::AppConfig::iniPathFor(QCoreApplication::applicationFilePath()));
    });
    window.registerWindow(QStringLiteral("Validação da Cópia de Segurança (Backup)"),
                          [&dm] { return new maintenance::TfrmValidaBkp(dm); });
    // Sistema: the database structure updater (TalvikSQL) kept current and
    // started, and the download of the system's new files, which ends with it.
    const auto updateSettings = [] {
        // Both paths come from QCoreApplication, so this needs the application object to exist. It
        // is called only from the menu callbacks below, and each call reloads the settings, so a
        // changed INI is seen on the next use.
        return maintenance::UpdateSettings::load(core::AppConfig::iniPathFor(QCoreApplication::applicationFilePath()),
                                                 QCoreApplication::applicationDirPath());
    };
    // Captures updateSettings and config by value and window and dm by reference. dm.CurrentUser
    // is read when the action runs, so it names whoever is logged in at that time.
    const auto structureUpdate = [&window, &dm, config, updateSettings] {
        maintenance::TfrmAtualizaEstrutura::Start(updateSettings(), config.mainSettings(), dm.CurrentUser, &window);
    };
    // The same callback serves as this menu action and is also handed to the application update
    // below.
    window.registerAction(QStringLiteral("Atualiza Estrutura do Banco de Dados"), structureUpdate);
    // structureUpdate is copied into this factory and passed to TfrmFTPLumar as its last argument.
    // The transport, URL, public key and folder all come from one load of the settings.
    window.registerWindow(QStringLiteral("Atualiza Aplicativo"), [updateSettings, structureUpdate] {
        const maintenance::UpdateSettings settings = updateSettings();
        return new maintenance::TfrmFTPLumar(maintenance::NetUpdateTransport::create(settings), settings.downloadUrl,
                                             settings.publicKey, settings.appFolder, structureUpdate);
    });
    // Sistema: new standard report templates from the maker's service.
    window.registerAction(QStringLiteral("Atualizar Relatórios"), [&window, &dm, config] {
        // The service settings are rebuilt from the copied config each time the action runs.
        reports::TfrmRelatoriosDownload::Execute(dm, reports::ReportServiceSettings::fromConfig(config), &window);
    });
    window.registerWindow(QStringLiteral("Listagem por Periodo"), [&dm] { return new listings::TfrmRelPeriodo(dm); });
    // Folha > Relatórios: summary, listings and hiring documents.
    window.registerWindow(QStringLiteral("Resumo"), [&dm] { return new listings::TfrmResumoFolha(dm); });
    window.registerWindow(QStringLiteral("Contrato de Experiência / Aviso Prévio"),
                          [&dm] { return new listings::TfrmContratoExperiencia(dm); });
    window.registerWindow(QStringLiteral("Listagem dos Funcionários"), [&dm] { return new listings::TfrmRelFuncionarios(dm); });
    // Folha: sheets made from a spreadsheet, pharmacy expenses read from a text file.
    window.registerWindow(QStringLiteral("Gerar Folha de Pagamento pela Importação do Arquivo (XLS)"), [&dm] {
        // As for Rescisão, the date comes from the server on each call rather than from the
        // station's clock.
        return new imports::TfrmFolhaXls(dm, [&dm] { return dm.ServerNow().date(); });
    });
    window.registerWindow(QStringLiteral("Importar Despesas da Farmácia"),
                          [&dm] { return new imports::TfrmImpFarmacia(dm); });
    // Folha: one entry type typed for every active employee.
    window.registerWindow(QStringLiteral("Lançamentos em Lote"), [&dm] { return new imports::TfrmLancLote(dm); });
    // Folha: one file per sheet for the cheque-printing program, in the program's folder.
    window.registerWindow(QStringLiteral("Exportar Folha para Impressão de Cheques"), [&dm] {
        return new imports::TfrmExportaCheque(dm, QCoreApplication::applicationDirPath());
    });
    // Folha: whole sheets of one competence and order deleted at once.
    window.registerWindow(QStringLiteral("Exclusão Folha Pagamento"),
                          [&dm] { return new imports::TfrmExclusaoFolha(dm); });
}

}  // namespace app
