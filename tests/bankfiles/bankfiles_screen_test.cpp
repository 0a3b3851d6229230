// The four "Folha Escritural" screens opened through the main window's menu,
// in its frame, on a fresh database, driven as the operator drives them.

#include "BankFixture.h"

#include "app/Screens.h"
#include "bankfiles/SheetListModel.h"
#include "bankfiles/TfrmCadContaBanco.h"
#include "bankfiles/TfrmCadLayout.h"
#include "bankfiles/TfrmCancelarRemessa.h"
#include "bankfiles/TfrmGeracaoArquivos.h"
#include "calculation/TFuncoes.h"
#include "core/RecordSetModel.h"
#include "core/TfrmPrincipal.h"
#include "platform/textprinter/TextOutput.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace bankfiles;
using bank_test::BankTest;

namespace {

// Drives the bank-file screens as an operator would. Each screen is opened through the main
// window's menu command, filled by typed keys, combo choices and button clicks, and checked
// through its widgets, the fixture's recorded dialogs and the database. ScreenTest builds the main
// window from an ini that points at the fixture's database and registers the screens before each
// test, while dialogs supplies queued answers to questions. CapturedOutput takes the printed
// listing so its pages can be read. The last test generates on one screen and cancels on another,
// and their only link is the sheet mark in the database.
class CapturedOutput : public textprinter::TextOutput {
public:
    void deliver(const textprinter::TextDocument& document) override { documents << document; }
    QList<textprinter::TextDocument> documents;
};

}  // namespace

class ScreenTest : public BankTest {
protected:
    void SetUp() override
    {
        BankTest::SetUp();
        // The config comes from a one-line ini naming only the fixture's database; the screens are
        // registered before the window is shown, so open() finds enabled menu commands.
        config = core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n"));
        funcoes = std::make_unique<calculation::TFuncoes>(dm);
        window = std::make_unique<core::TfrmPrincipal>(dm, config, QCoreApplication::applicationFilePath());
        app::registerScreens(*window, dm, config, *funcoes);
        window->show();
    }
    void TearDown() override
    {
        // A default answer of true lets every close question accept, so each subwindow really
        // closes. The posted deferred deletes then run, so the screens are destroyed before the
        // main window.
        dialogs.defaultAnswer = true;
        window->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.reset();
    }
    template <typename T>
    T* open(const QString& command)
    {
        QAction* action = window->command(command);
        EXPECT_TRUE(action && action->isEnabled()) << command.toStdString();
        action->trigger();
        QMdiSubWindow* sub = window->mdiArea()->activeSubWindow();
        EXPECT_NE(sub, nullptr);
        return sub ? qobject_cast<T*>(sub->widget()) : nullptr;
    }
    static void type(QLineEdit* edit, const QString& text)
    {
        // Selecting everything first makes the typed keys replace the old text, and typing key by
        // key runs the editor's own handlers, such as the upper-casing in the cancellation screen.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // findData returns -1 when no item carries the value, and that clears the selection.
    static void choose(QComboBox* combo, const QVariant& data) { combo->setCurrentIndex(combo->findData(data)); }

    core::AppConfig config;
    std::unique_ptr<calculation::TFuncoes> funcoes;
    std::unique_ptr<core::TfrmPrincipal> window;
};

TEST_F(ScreenTest, AccountRegisterChecksEveryFieldAndKeepsCodesUnique)
{
    auto* screen = open<TfrmCadContaBanco>("Cadastro Conta Banco");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->windowTitle(), "Cadastro Conta Banco");
    // In browse state saving is disabled, and the folder button answers with a message instead of
    // acting.
    EXPECT_FALSE(screen->buttons()->gravar()->isEnabled());

    screen->folderButton()->click();
    EXPECT_EQ(dialogs.last(), "O registro deve estar em inserção ou edição.");

    screen->buttons()->novo()->click();
    // Each save reports only the first empty field, in this order, and focuses it; the step then
    // fills that field so the next save reports the next one.
    const struct {
        const char* column;
        const char* text;
        const char* messageBefore;
    } steps[] = {
        {"ID_CB", "7", "O campo Código deve ser preenchido!"},
        {"DESCRICAO_CB", "FOLHA BB", "O campo Descrição deve ser preenchido!"},
        {"BANCO_CB", "001", "O campo Banco deve ser preenchido!"},
        {"AGENCIA_CB", "0321", "O campo Agencia deve ser preenchido!"},
        {"RAZAO_CB", "12", "O campo Razão deve ser preenchido!"},
        {"CONTA_CB", "12345", "O campo Conta deve ser preenchido!"},
        {"DIGITO_CB", "6", "O campo Dígito deve ser preenchido!"},
        {"CODEMPRESABANCO_CB", "EMP01", "O campo Cod. Emp. Banco deve ser preenchido!"},
    };
    for (const auto& step : steps) {
        dialogs.clear();
        screen->buttons()->gravar()->click();
        EXPECT_EQ(dialogs.last(), QString::fromUtf8(step.messageBefore));
        EXPECT_EQ(screen->focusWidget(), screen->field(step.column)) << step.column;
        type(screen->field(step.column), step.text);
    }
    // Typing bank code 001 makes the bank combo show that bank's name.
    EXPECT_EQ(screen->bankCombo()->currentText(), "BANCO DO BRASIL");
    // The injected chooser lets the folder button run without a dialog and returns the fixture's
    // folder.
    screen->setFolderChooser([&](const QString&) { return folder; });
    screen->folderButton()->click();
    EXPECT_EQ(screen->field("LOCAL_REMESSA_CB")->text(), folder);
    dialogs.clear();
    screen->buttons()->gravar()->click();
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    // The account is saved under company 1 even though no company field was filled.
    EXPECT_EQ(count("select count(*) from CONTA_BANCO where ID_CB = 7 and EMPRESA_CB = 1 and BANCO_CB = '001' and "
                    "LOCAL_REMESSA_CB = :P",
                    {{"P", folder}}),
              1);

    // The same code again, even from another company's point of view, is refused.
    screen->buttons()->novo()->click();
    for (const auto& step : steps)
        type(screen->field(step.column), step.text);
    // After the refusal the screen stays in Insert with the typed record, and Desistir then leaves
    // it.
    screen->buttons()->gravar()->click();
    EXPECT_EQ(dialogs.last(), "Já existe uma conta com esse código!");
    EXPECT_EQ(screen->buttons()->state(), core::RegisterButtonBar::State::Insert);
    screen->buttons()->desistir()->click();

    // Edit, then close: the question defaults to "Não" and keeps the window.
    screen->load(7);
    screen->buttons()->alterar()->click();
    type(screen->field("DESCRICAO_CB"), "OUTRA");
    // Answers are consumed one per question; false to the close question keeps the screen among
    // the working windows.
    dialogs.answers = {false};
    screen->window()->close();
    EXPECT_EQ(window->workingWindows().size(), 1);
    EXPECT_EQ(dialogs.last(), "As modificações não foram gravadas. Sair assim mesmo ?");

    // Excluir asks; "Não" keeps the account, "Sim" removes it.
    dialogs.answers = {false};
    screen->buttons()->excluir()->click();
    EXPECT_EQ(dialogs.last(), "Tem certeza que deseja excluir essa conta?");
    EXPECT_EQ(count("select count(*) from CONTA_BANCO"), 1);
    dialogs.answers = {true};
    screen->buttons()->excluir()->click();
    EXPECT_EQ(count("select count(*) from CONTA_BANCO"), 0);
    // A confirmed delete returns the bar to Browse.
    EXPECT_EQ(screen->buttons()->state(), core::RegisterButtonBar::State::Browse);
}

TEST_F(ScreenTest, LayoutRegisterEditsASectionAndCopiesTheTemplate)
{
    auto* screen = open<TfrmCadLayout>("Cadastro Layout Bancário");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->windowTitle(), "Cadastro Layout");
    EXPECT_FALSE(screen->grid()->isEnabled());

    // Abrir checks bank, file type and section in that order, and each failure focuses the field
    // to fill next.
    const struct {
        std::function<void()> fill;
        const char* message;
        QWidget* focus;
    } checks[] = {
        {[] {}, "O campo Banco deve ser preenchido!", screen->bankCode()},
        {[&] { type(screen->bankCode(), "104"); }, "O campo Tipo Arquivo deve ser preenchido!", screen->fileType()},
        {[&] { choose(screen->fileType(), "RE"); }, "O campo Secao deve ser preenchido!", screen->section()},
    };
    for (const auto& c : checks) {
        c.fill();
        screen->button("btnAbrir")->click();
        EXPECT_EQ(dialogs.last(), QString::fromUtf8(c.message));
        EXPECT_EQ(screen->focusWidget(), c.focus);
    }
    EXPECT_EQ(screen->bankCombo()->currentData().toString(), "104");
    choose(screen->section(), "HA");
    screen->button("btnAbrir")->click();
    ASSERT_TRUE(screen->editing());
    EXPECT_FALSE(screen->bankCode()->isEnabled());

    core::RecordSetModel* model = screen->model();
    // Grid columns are name, start, end, a fourth value, content and type. The two rows cover
    // position 1 and positions 3 to 9, so position 2 is left uncovered.
    const QStringList rows[] = {{"TIPO", "1", "1", "0", "0", "C"}, {"NOME", "3", "9", "0", "NOME_EM", "A"}};
    for (const QStringList& values : rows) {
        screen->button("btnInserir")->click();
        const int row = model->rowCount() - 1;
        for (int col = 0; col < values.size(); ++col)
            ASSERT_TRUE(model->setData(model->index(row, col), values[col])) << col;
    }
    dialogs.clear();
    // Saving reports the gap in a single dialog yet still stores both rows and leaves edit mode.
    screen->button("btnGravar")->click();
    EXPECT_EQ(dialogs.entries.size(), 1u);
    EXPECT_TRUE(dialogs.last().contains("Faltam as posições 2 a 2")) << dialogs.last().toStdString();
    EXPECT_FALSE(screen->editing());
    EXPECT_EQ(count("select count(*) from LAYOUT_BANCO where BANCO_LB = '104' and SECAO_LB = 'HA' and ID_LB > 50"), 2);

    // Rows removed by "Excluir" leave the database only with "Gravar".
    screen->button("btnAbrir")->click();
    screen->grid()->setCurrentIndex(model->index(0, 0));
    screen->button("btnExcluir")->click();
    EXPECT_EQ(model->rowCount(), 1);
    // Desistir drops the pending removal, so bank 104 keeps its two stored rows.
    screen->button("btnDesistir")->click();
    EXPECT_EQ(count("select count(*) from LAYOUT_BANCO where BANCO_LB = '104'"), 2);

    // Copy the CNAB 240 template to bank 001.
    type(screen->bankCode(), "001");
    QStringList offered;
    // The chooser receives the banks that already have a layout, FEB and 104, and picks FEB.
    screen->setSourceChooser([&](const QStringList& banks) {
        offered = banks;
        return QStringLiteral("FEB");
    });
    screen->button("btnCopiar")->click();
    EXPECT_EQ(offered, QStringList({"FEB", "104"}));
    const qint64 template240 = count("select count(*) from LAYOUT_BANCO where BANCO_LB = 'FEB'");
    EXPECT_EQ(count("select count(*) from LAYOUT_BANCO where BANCO_LB = '001'"), template240);
    EXPECT_EQ(dialogs.last(), QString("%1 campos copiados para o banco 001.").arg(template240));
    // Copying again asks first; "Não" keeps what is there.
    exec("delete from LAYOUT_BANCO where BANCO_LB = '001' and SECAO_LB = 'TP'");
    dialogs.answers = {false};
    screen->button("btnCopiar")->click();
    EXPECT_TRUE(dialogs.last().startsWith("O banco 001 já possui layout."));
    EXPECT_LT(count("select count(*) from LAYOUT_BANCO where BANCO_LB = '001'"), template240);

    // While editing with changes, closing asks.
    choose(screen->section(), "TP");
    screen->button("btnAbrir")->click();
    screen->button("btnInserir")->click();
    dialogs.answers = {false};
    screen->window()->close();
    EXPECT_EQ(window->workingWindows().size(), 1);
    EXPECT_TRUE(screen->editing());
}

TEST_F(ScreenTest, GenerationListsTicksWritesAndPrintsThenCancellationReleases)
{
    addEmployee(1, "ANA");
    addEmployee(2, "JOÃO");
    addSheet(10, 1, "1500.00", "120.50");
    addSheet(11, 2, "800.00");
    addAccount(7, "104", folder);
    addSmallLayout();

    auto* screen = open<TfrmGeracaoArquivos>("Geração de Arquivos");
    ASSERT_NE(screen, nullptr);
    auto output = std::make_shared<CapturedOutput>();
    screen->setListingOutput(output);
    EXPECT_FALSE(screen->button("btnGerar")->isEnabled());

    const struct {
        std::function<void()> fill;
        const char* message;
        QWidget* focus;
    } checks[] = {
        {[] {}, "O campo Competencia deve ser preenchido!", screen->competencia()},
        {[&] {
             type(screen->competencia(), "112026");
             choose(screen->ordem(), "S");
         },
         "O campo Conta deve ser preenchido!", screen->conta()},
        {[&] { type(screen->conta(), "7"); }, "O campo Data Débito deve ser preenchido!", screen->dataDebito()},
        {[&] {
             type(screen->dataDebito(), "11122026");
             type(screen->funcionarios(), "1, 2 or 1=1");
         },
         "\"2 or 1=1\"", screen->funcionarios()},
    };
    // Each Pesquisar reports the first problem and focuses its field; the last message quotes only
    // the bad item "2 or 1=1", so the list is split on commas.
    for (const auto& c : checks) {
        c.fill();
        dialogs.clear();
        screen->button("btnPesquisar")->click();
        EXPECT_TRUE(dialogs.last().contains(QString::fromUtf8(c.message))) << dialogs.last().toStdString();
        EXPECT_EQ(screen->focusWidget(), c.focus) << c.message;
    }
    // Account 7 is shown by its description.
    EXPECT_EQ(screen->contaCombo()->currentText(), "CONTA");
    screen->funcionarios()->clear();
    // Both sheets list, with totals in Brazilian format: 1379.50 + 800.00 = 2.179,50, and nothing
    // is ticked yet.
    screen->button("btnPesquisar")->click();
    ASSERT_EQ(screen->model()->rowCount(), 2);
    EXPECT_EQ(screen->total()->text(), "2.179,50");
    EXPECT_EQ(screen->totalSelecionados()->text(), "0,00");
    screen->button("btnMarcar")->click();
    EXPECT_EQ(screen->totalSelecionados()->text(), "2.179,50");
    const QRect cell = screen->grid()->visualRect(screen->model()->index(1, SheetListModel::Selec));
    // Clicking JOÃO's tick cell unticks him, leaving ANA's 1.379,50.
    QTest::mouseClick(screen->grid()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(screen->totalSelecionados()->text(), "1.379,50");

    // Generating writes the file, prints the listing of the ticked sheets to the captured output,
    // clears the list and re-enables Pesquisar.
    screen->button("btnGerar")->click();
    const QString name = screen->lastResult().fileName;
    EXPECT_FALSE(name.isEmpty()) << dialogs.last().toStdString();
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(name)));
    ASSERT_EQ(output->documents.size(), 1);
    const QStringList page = output->documents[0].pages[0].trimmedGrid(66, 136);
    EXPECT_TRUE(page[5].startsWith("11/2026S    ANA")) << page[5].toStdString();
    EXPECT_TRUE(page[7].endsWith("Total --> 1.379,50"));
    EXPECT_EQ(screen->model()->rowCount(), 0);
    EXPECT_TRUE(screen->button("btnPesquisar")->isEnabled());
    EXPECT_EQ(markOf(10), name);
    EXPECT_EQ(markOf(11), "");

    // Cancel it.
    auto* cancel = open<TfrmCancelarRemessa>("Cancelar Remessa");
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->button("btnCancelarRemessa")->isEnabled());
    // An unknown name is reported; a name that is found locks the name field while its sheets are
    // listed.
    type(cancel->arquivo(), "NAO_EXISTE.REM");
    cancel->button("btnPesquisar")->click();
    EXPECT_EQ(dialogs.last(), "Não existe nenhuma remessa com esse Nome!");
    type(cancel->arquivo(), name);
    cancel->button("btnPesquisar")->click();
    ASSERT_EQ(cancel->model()->rowCount(), 1);
    EXPECT_EQ(cancel->model()->item(0, 0)->text(), "ANA");
    EXPECT_FALSE(cancel->arquivo()->isEnabled());
    // Only the whole word CANCELAR confirms; a partial word is refused and the mark stays.
    type(cancel->confirmacao(), "cancela");
    cancel->button("btnCancelarRemessa")->click();
    EXPECT_EQ(dialogs.last(), "Digite a palavra CANCELAR para concluir a operação!");
    EXPECT_EQ(markOf(10), name);
    type(cancel->confirmacao(), "cancelar");
    // The field upper-cases what is typed, so lower-case typing still confirms.
    EXPECT_EQ(cancel->confirmacao()->text(), "CANCELAR");
    cancel->button("btnCancelarRemessa")->click();
    EXPECT_EQ(markOf(10), "");
    // After cancelling, the list and the confirmation are cleared and the name field is unlocked
    // for another search.
    EXPECT_EQ(cancel->model()->rowCount(), 0);
    EXPECT_TRUE(cancel->arquivo()->isEnabled());
    EXPECT_TRUE(cancel->confirmacao()->text().isEmpty());
}
