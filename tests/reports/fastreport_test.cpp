/*
 * Tests TdmFastReport, which lists the report templates stored in the REPORTS table for a screen,
 * fills the chosen one with variables and data sets, sorts the data the way the template's dialog
 * page calls for, renders it and saves edited designs. Everything an operator would see goes
 * through ReportUi: ScriptedUi answers from queued choices and records what was shown, and
 * DialogRecorder collects message boxes. FastReportTest connects to a test database, adds a
 * company and two record sets, and addTemplate stores templates as the component will look them
 * up. The last tests drive the selection, save and description windows directly.
 */
#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "fixtures/TestDatabase.h"
#include "platform/report/ReportEngine.h"
#include "reports/TdmFastReport.h"
#include "reports/TfrmDescricaoRelatorio.h"
#include "reports/TfrmRelatorios.h"
#include "reports/TfrmSalvarFastReport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using reports::ReportUi;
using reports::SortDialogState;
using reports::TdmFastReport;

namespace {

// The windows of the component answered by the test: what the operator
// would choose, and what was shown.
struct ScriptedUi : ReportUi {
    // chooseTemplate takes these front to back; once the list is empty it returns 0, which ends
    // the selection loop.
    QList<int> choices;             // codes chosen in turn; 0 ends
    // One entry per chooseTemplate call, so tests can see how many times the window was shown.
    QList<bool> canEditSeen;
    int previews = 0;
    QStringList previewTexts;
    SaveChoice saveChoice = SaveChoice::Save;
    QStringList descriptions;       // typed in turn
    QStringList refusals;           // messages of the description check
    std::function<bool(SortDialogState&)> sortAnswer;  // null: confirm as shown
    QList<SortDialogState> sortShown;

    int chooseTemplate(const std::function<core::RecordSet()>& templates, bool canEdit,
                       const std::function<void(int)>&) override
    {
        // Calls the loader just as a real window would, so the template query runs.
        templates();
        canEditSeen << canEdit;
        return choices.isEmpty() ? 0 : choices.takeFirst();
    }
    void showPreview(const report::RenderedReport& rendered) override
    {
        ++previews;
        // Keeps only the texts of the most recent preview's first page.
        previewTexts = rendered.texts(0);
    }
    void showDesigner(report::ReportEngine&, const std::function<bool(const QByteArray&)>&,
                      const std::function<bool()>&) override
    {
    }
    SaveChoice askSaveChoice() override { return saveChoice; }
    // Offers the queued descriptions one by one to the check; the first with an empty refusal is
    // taken, and running out of them returns false, as if the operator gave up.
    bool askDescription(QString& description, const std::function<QString(const QString&)>& check) override
    {
        while (!descriptions.isEmpty()) {
            const QString typed = descriptions.takeFirst();
            const QString refusal = check(typed);
            if (refusal.isEmpty()) {
                description = typed;
                return true;
            }
            refusals << refusal;
        }
        return false;
    }
    bool editSort(const report::DialogPage&, SortDialogState& state,
                  const std::function<void(SortDialogState&)>&) override
    {
        // The state is recorded before sortAnswer can change it.
        sortShown << state;
        return sortAnswer ? sortAnswer(state) : true;
    }
};

// The header prints four variables joined by "|" so one text shows them all; the master band
// prints one name per row of frxDBDataset1; list() fills %DIALOG%.
const char* kList = R"(<report name="Lista">
  <band type="PageHeader" name="Cab" height="6"><text name="mT" x="0" y="0" width="190" height="5">[TITULO_RELATORIO]|[NOME_EMPRESA]|[COD_EMPRESA]|[EXTRA]</text></band>
  <band type="MasterData" name="MasterData1" height="5" dataset="frxDBDataset1"><text name="m" x="0" y="0" width="100" height="5">[NOME_FU]</text></band>
  %DIALOG%
</report>)";

const char* kSingleDialog = R"(<dialog name="dpOrdenacao" caption="Ordenação"><listbox name="listDisp"/><listbox name="listSelec"/></dialog>)";
const char* kMultiDialog = R"(<dialog name="dpOrdenacao" caption="Ordenação"><listbox name="listDisp"/><listbox name="listSelec"/><combobox name="cbListaDB"/></dialog>)";

class FastReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The configuration is parsed from INI text that names the test database file.
        dm.ConnectDatabase(core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n")));
        // The company name holds an apostrophe, doubled in the SQL literal, so variable quoting
        // can be checked.
        dm.connection().execute("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM) values (7, 'PADARIA D''OURO', '1')");
        dm.CurrentCompany = 7;
        dm.CurrentUser = "ANA";
        // Codes come in the order 2, 1, 3 and names are not in alphabetical order either, so any
        // sort shows up in the rendered rows.
        employees.open(dm.connection(), "select 2 as CODIGO_FU, cast('BEATRIZ' as varchar(40)) as NOME_FU from RDB$DATABASE "
                                        "union all select 1, 'CARLA' from RDB$DATABASE "
                                        "union all select 3, 'ANA' from RDB$DATABASE");
        entries.open(dm.connection(), "select 10 as ID, cast('Z' as varchar(5)) as T from RDB$DATABASE union all select 20, 'A' from RDB$DATABASE");
    }

    int addTemplate(const QString& key, const QString& description, const QByteArray& content, const QString& order = {},
                    int standard = 0, const QString& fileName = {})
    {
        const int code = int(dm.connection().query("select gen_id(COD_REPORTS, 1) from RDB$DATABASE").scalar(0).toInt());
        // SISTEMA_RP is always 8 here, and NOMEARQUIVO_RP is NULL when no file name is given.
        dm.connection().execute(
            "insert into REPORTS (CODIGO_RP, DESCRICAO_RP, NOMEARQUIVO_RP, ARQUIVO_RP, FORMULARIO_RP, PADRAO_RP, ORDEM_RP, "
            "SISTEMA_RP) values (:C, :D, :N, :A, :F, :P, :O, 8)",
            {{"C", code}, {"D", description}, {"N", fileName.isEmpty() ? fb::Value() : fb::Value(fileName)},
             {"A", fb::Value::blob(content)}, {"F", key}, {"P", standard}, {"O", order}});
        return code;
    }
    // replace works on the copy made from kList, so the constant stays unchanged.
    static QByteArray list(const char* dialog = "") { return QByteArray(kList).replace("%DIALOG%", dialog); }

    // Each call builds a new component with the same data set, title, screen key and an extra
    // variable containing an apostrophe.
    std::unique_ptr<TdmFastReport> component()
    {
        auto fr = std::make_unique<TdmFastReport>(dm, &ui);
        fr->setDataSet(&employees);
        fr->setTitle("LISTAGEM");
        fr->setScreenKey("frmTeste");
        fr->addVariable("EXTRA", "it's");
        return fr;
    }
    QStringList names(TdmFastReport& fr) const
    {
        // The first text is the page header line, so dropping it leaves one name per data row.
        QStringList out = fr.lastRendered().texts(0);
        out.removeFirst();
        return out;
    }

    testing_support::TestDatabase db;
    core::TdmPrinc dm;
    core::RecordSet employees;
    core::RecordSet entries;
    ScriptedUi ui;
    core::DialogRecorder dialogs;
};

}  // namespace

TEST_F(FastReportTest, WarnsWithoutScreenKeyOrTemplates)
{
    auto fr = component();
    // An empty screen key gives the first warning; the second screen key has no templates, which
    // gives the second.
    fr->setScreenKey("");
    fr->Print();
    fr->setScreenKey("frmVazio");
    fr->Print();
    EXPECT_EQ(dialogs.texts(), (QStringList{"DMFastReport: Formulário de origem não informado",
                                            "DMFastReport: Não existe nenhum relatório configurado para o formulário \"frmVazio\"."}));
    EXPECT_EQ(dialogs.entries[0].kind, "warning");
    EXPECT_EQ(ui.previews, 0);
}

TEST_F(FastReportTest, SelectionLoopShowsTheWindowAgainUntilNothingIsChosen)
{
    const int code = addTemplate("frmTeste", "Lista", list());
    // Two codes then 0: two previews, after which the window is shown a third time and nothing is
    // chosen.
    ui.choices = {code, code, 0};
    auto fr = component();
    fr->Print();
    EXPECT_EQ(ui.previews, 2);
    EXPECT_EQ(ui.canEditSeen, (QList<bool>{false, false, false}));
    // Unlike the first user, the two user names set here are each offered editing.
    dm.CurrentUser = "MASTER";
    fr->Print();
    dm.CurrentUser = "TALVIK";
    fr->Print();
    EXPECT_EQ(ui.canEditSeen.mid(3), (QList<bool>{true, true}));
}

TEST_F(FastReportTest, VariablesInOrderAndQuoted)
{
    const int code = addTemplate("frmTeste", "Lista", list());
    auto fr = component();
    fr->addVariable("DATA_INICIAL", "01/03/2024");
    const auto vars = fr->reportVariables();
    QStringList rendered;
    for (const auto& v : vars)
        rendered << v.first + "=" + v.second;
    // The fixed variables come first (title, company name, company code), then the added ones in
    // order; each value is put in single quotes with inner quotes doubled, so it's becomes
    // 'it''s'. The rendered header shows the values unquoted.
    EXPECT_EQ(rendered, (QStringList{"TITULO_RELATORIO='LISTAGEM'", "NOME_EMPRESA='PADARIA D''OURO'", "COD_EMPRESA='7'",
                                     "EXTRA='it''s'", "DATA_INICIAL='01/03/2024'"}));
    ASSERT_TRUE(fr->runTemplate(code, false));
    EXPECT_EQ(fr->lastRendered().texts(0).first(), "LISTAGEM|PADARIA D'OURO|7|it's");
}

TEST_F(FastReportTest, SortModesFollowTheDialogPageComponents)
{
    struct Case {
        const char* dialog;
        QString order;
        QString mainIndex;
        TdmFastReport::SortMode mode;
        QStringList names;
    };
    // Without a dialog page the rows keep their record set order (codes 2, 1, 3). A single dialog
    // sorts by the stored order: "CODIGO_FU @DESC" gives codes 3, 2, 1; an empty order falls back
    // to the main index, giving 1, 2, 3; " @DESC" names no field and leaves 2, 1, 3.
    const QList<Case> cases = {
        {"", "NOME_FU", "", TdmFastReport::SortMode::Simple, {"BEATRIZ", "CARLA", "ANA"}},
        {kSingleDialog, "NOME_FU", "", TdmFastReport::SortMode::SingleDataSet, {"ANA", "BEATRIZ", "CARLA"}},
        {kSingleDialog, "CODIGO_FU @DESC", "", TdmFastReport::SortMode::SingleDataSet, {"ANA", "BEATRIZ", "CARLA"}},
        {kSingleDialog, "", "CODIGO_FU", TdmFastReport::SortMode::SingleDataSet, {"CARLA", "BEATRIZ", "ANA"}},
        {kSingleDialog, " @DESC", "", TdmFastReport::SortMode::SingleDataSet, {"BEATRIZ", "CARLA", "ANA"}},
        {kMultiDialog, "NOME_FU @DESC", "", TdmFastReport::SortMode::MultiDataSet, {"CARLA", "BEATRIZ", "ANA"}},
    };
    for (const Case& c : cases) {
        employees.setIndexFieldNames(c.mainIndex);
        // The case's index in the list gives each template its own description.
        const int code = addTemplate("frmTeste", QString("T%1").arg(&c - &cases[0]), list(c.dialog), c.order);
        auto fr = component();
        ui.choices = {code, 0};
        fr->Print();
        EXPECT_EQ(fr->sortMode(), c.mode) << c.order.toStdString();
        EXPECT_EQ(ui.previewTexts.mid(1), c.names) << c.order.toStdString();
        // The record set itself keeps its rows and position.
        EXPECT_EQ(employees.valueAt(0, 1).toString(), "BEATRIZ");
        EXPECT_TRUE(fr->currentOrder(&employees).fields.isEmpty());
    }
    EXPECT_TRUE(dialogs.entries.empty());
}

TEST_F(FastReportTest, MultiDataSetModeKeepsSortRowsPerDataSet)
{
    // The template's stored order applies to the main data set, and a separate stored row sorts
    // frxLanctos by T.
    const int code = addTemplate("frmTeste", "Multi", list(kMultiDialog), "NOME_FU");
    dm.connection().execute("insert into REPORTS_ORDENACAO (ID_RO, COD_REPORTS_RO, FRX_USER_NAME_RO, ORDENACAO_RO) "
                            "values (0, :C, 'frxLanctos', 'T')", {{"C", code}});
    auto fr = component();
    fr->addDataSet("frxLanctos", &entries);
    fr->addDataSet("frxDetalhe", &entries, true);  // a detail set is never sorted
    ui.sortAnswer = [](SortDialogState& s) {
        // The dialog lists only data sets that are not detail sets, the main one first, with the
        // stored field chosen and the remaining field available.
        EXPECT_EQ(s.dataSets, (QStringList{"frxDBDataset1", "frxLanctos"}));
        EXPECT_EQ(s.chosen, QStringList{"NOME_FU"});
        EXPECT_EQ(s.available, QStringList{"CODIGO_FU"});
        return true;
    };
    ASSERT_TRUE(fr->runTemplate(code, false));
    // The stored frxLanctos row comes first, then the row for the main data set.
    ASSERT_EQ(fr->sortRows().size(), 2);
    EXPECT_EQ(fr->sortRows()[0].dataSetName, "frxLanctos");
    EXPECT_EQ(fr->sortRows()[1].dataSetName, "frxDBDataset1");
    EXPECT_EQ(fr->sortRows()[1].sortText, "NOME_FU");
    EXPECT_EQ(fr->currentOrder(&entries).fields, QStringList{"T"});
    EXPECT_EQ(names(*fr), (QStringList{"ANA", "BEATRIZ", "CARLA"}));

    // A stored sort naming a field the data set lacks: message, then unsorted.
    dm.connection().execute("update REPORTS_ORDENACAO set ORDENACAO_RO='NAO_HA' where COD_REPORTS_RO=:C", {{"C", code}});
    ui.sortAnswer = nullptr;
    ASSERT_TRUE(fr->runTemplate(code, false));
    EXPECT_EQ(dialogs.texts(), QStringList{"Erro ao ordernar os campos \"NAO_HA\" do \"frxLanctos\"."});
    EXPECT_TRUE(fr->currentOrder(&entries).fields.isEmpty());

    // Cancelling the sort dialog page cancels the run.
    ui.sortAnswer = [](SortDialogState&) { return false; };
    EXPECT_FALSE(fr->runTemplate(code, false));
}

TEST_F(FastReportTest, BaseTemplateComesFromTheParameterWhateverTheParentName)
{
    const QByteArray base = R"(<report name="Base"><band type="PageFooter" name="Rodape" height="5"><text name="b" x="0" y="0" width="50" height="5">BASE PADRÃO</text></band></report>)";
    const QByteArray other = R"(<report name="Outra"><band type="PageFooter" name="Rodape" height="5"><text name="b" x="0" y="0" width="50" height="5">OUTRA BASE</text></band></report>)";
    // The delivered base template, with a recognisable footer.
    dm.connection().execute("update REPORTS set ARQUIVO_RP=:A where NOMEARQUIVO_RP='RelatorioBase2.fr3'",
                            {{"A", fb::Value::blob(base)}});
    addTemplate("BASE", "Outra", other, {}, 1, "Outra.fr3");
    // The parent path names a file that is not there, yet the base is still found, since it is
    // taken from the database.
    const QByteArray child = R"(<report name="F" parent="C:\Talvik\QualquerCoisa.fr3"><band type="MasterData" name="MasterData1" height="5" dataset="frxDBDataset1"><text name="m" x="0" y="0" width="50" height="5">[NOME_FU]</text></band></report>)";
    const int code = addTemplate("frmTeste", "Filho", child);
    auto fr = component();
    ASSERT_TRUE(fr->runTemplate(code, false));
    EXPECT_EQ(fr->lastRendered().texts(0).last(), "BASE PADRÃO");
    // The parameter's directory matches nothing stored, yet the template with file name Outra.fr3
    // supplies the footer.
    dm.WriteParam("CONFIG_RELATORIOS", "RELATORIO_BASE", "C:\\Relatorios\\Outra.fr3");
    ASSERT_TRUE(fr->runTemplate(code, false));
    EXPECT_EQ(fr->lastRendered().texts(0).last(), "OUTRA BASE");
    dm.WriteParam("CONFIG_RELATORIOS", "RELATORIO_BASE", "NaoExiste.fr3");
    ASSERT_TRUE(fr->runTemplate(code, false));
    // With no base found, the last text is just the last data row.
    EXPECT_EQ(fr->lastRendered().texts(0).last(), "ANA");  // no base: nothing inherited
}

TEST_F(FastReportTest, BrokenTemplatesShowAMessageNamingThem)
{
    // Three bad contents: cut-off markup, a field the data set lacks, and nothing at all.
    const int broken = addTemplate("frmTeste", "Quebrado", "<report><band");
    const int badField = addTemplate("frmTeste", "Campo", R"(<report><band type="MasterData" name="M" dataset="frxDBDataset1"><text name="mX">[SALARIO]</text></band></report>)");
    const int empty = addTemplate("frmTeste", "Vazio", "");
    auto fr = component();
    EXPECT_FALSE(fr->runTemplate(broken, false));
    EXPECT_FALSE(fr->runTemplate(badField, false));
    // Empty content and an unknown code both succeed without a message, so only two messages are
    // recorded.
    EXPECT_TRUE(fr->runTemplate(empty, false));  // nothing loaded: an empty page
    EXPECT_TRUE(fr->runTemplate(9999, false));
    ASSERT_EQ(dialogs.entries.size(), 2u);
    EXPECT_TRUE(dialogs.texts()[0].contains("\"Quebrado\""));
    EXPECT_EQ(dialogs.texts()[1], "Relatório \"Campo\": o objeto \"mX\" usa o campo \"SALARIO\", que não existe");
}

TEST_F(FastReportTest, SavingReplacesUserTemplatesAndCopiesStandardOnes)
{
    // Counts the templates the test database already holds, so later counts can be compared
    // against it.
    const qint64 delivered = dm.connection().query("select count(*) from REPORTS").scalar(0).toInt();
    const int user = addTemplate("frmTeste", "Minha lista", list(), "NOME_FU");
    const int standard = addTemplate("frmTeste", "Lista padrão", list(kMultiDialog), "", 1, "ListaPadrao.fr3");
    addTemplate("frmOutra", "Outra tela", list());
    dm.connection().execute("insert into REPORTS_ORDENACAO (ID_RO, COD_REPORTS_RO, FRX_USER_NAME_RO, ORDENACAO_RO) "
                            "values (0, :C, 'frxLanctos', 'T @DESC')", {{"C", standard}});
    auto fr = component();
    fr->addDataSet("frxLanctos", &entries);
    dm.CurrentUser = "TALVIK";

    // "Salvar Relatório" on a user template replaces it.
    fr->Design(user);
    EXPECT_TRUE(fr->saveDesign("<report name='novo'/>"));
    EXPECT_EQ(dm.connection().query("select ARQUIVO_RP from REPORTS where CODIGO_RP=:C", {{"C", user}}).scalar(0).toBytes(),
              QByteArray("<report name='novo'/>"));
    // The save replaced the row in place: the count grew only by the three templates added above.
    EXPECT_EQ(dm.connection().query("select count(*) from REPORTS").scalar(0).toInt(), delivered + 3);

    // "Cancelar" saves nothing.
    ui.saveChoice = ReportUi::SaveChoice::Cancel;
    EXPECT_FALSE(fr->saveDesign("x"));

    // "Salvar Relatório" on a standard template makes a new one; the
    // description of another template of the screen is refused, that of
    // another screen is not.
    ui.saveChoice = ReportUi::SaveChoice::Save;
    fr->Design(standard);
    ui.descriptions = {"Minha lista", "Outra tela"};
    ASSERT_TRUE(fr->saveDesign("<report name='copia'/>"));
    EXPECT_EQ(ui.refusals, QStringList{"A descrição informada já existe. Informe uma descrição diferente."});
    const int created = fr->currentCode();
    // The three templates added earlier took user, user + 1 and user + 2, so the copy gets user +
    // 3.
    EXPECT_EQ(created, user + 3);  // the generator numbers the operators' templates
    const fb::ResultSet row = dm.connection().query(
        "select DESCRICAO_RP, PADRAO_RP, FORMULARIO_RP, SISTEMA_RP, USUARIO_RP, NOMEARQUIVO_RP, DTALTER_RP from REPORTS "
        "where CODIGO_RP=:C", {{"C", created}});
    ASSERT_EQ(row.rows.size(), 1u);
    EXPECT_EQ(row.rows[0][0].toString(), "Outra tela");
    EXPECT_EQ(row.rows[0][1].toInt(), 0);
    EXPECT_EQ(row.rows[0][2].toString(), "frmTeste");
    EXPECT_EQ(row.rows[0][3].toInt(), 8);
    EXPECT_EQ(row.rows[0][4].toString(), "TALVIK");
    // The copy has no file name and is not standard, even though its source has both.
    EXPECT_TRUE(row.rows[0][5].isNull());
    EXPECT_FALSE(row.rows[0][6].isNull());
    // Every sort row of the edited template went with it.
    const fb::ResultSet sorts = dm.connection().query(
        "select FRX_USER_NAME_RO, ORDENACAO_RO from REPORTS_ORDENACAO where COD_REPORTS_RO=:C order by 1", {{"C", created}});
    // One row for the main data set and one copied from the source template's frxLanctos row.
    ASSERT_EQ(sorts.rows.size(), 2u);
    EXPECT_EQ(sorts.rows[0][0].toString(), "frxDBDataset1");
    EXPECT_EQ(sorts.rows[1][0].toString(), "frxLanctos");
    EXPECT_EQ(sorts.rows[1][1].toString(), "T @DESC");
    EXPECT_EQ(dm.connection().query("select PADRAO_RP from REPORTS where CODIGO_RP=:C", {{"C", standard}}).scalar(0).toInt(), 1);

    // Giving up on the description saves nothing.
    ui.saveChoice = ReportUi::SaveChoice::CreateNew;
    ui.descriptions = {};
    EXPECT_FALSE(fr->saveDesign("y"));
    // Only the copy was added; giving up on the description added nothing.
    EXPECT_EQ(dm.connection().query("select count(*) from REPORTS").scalar(0).toInt(), delivered + 4);
}

TEST_F(FastReportTest, DesignerSortEditingIsForTalvikOnly)
{
    const int code = addTemplate("frmTeste", "Single", list(kSingleDialog), "NOME_FU");
    auto fr = component();
    dm.CurrentUser = "MASTER";
    fr->Design(code);
    // The first user name set here is refused sort editing from the designer.
    EXPECT_FALSE(fr->editSortFromDesigner());
    dm.CurrentUser = "TALVIK";
    // Calls the designer's sort callback while the designer is open, as the operator's action
    // there would.
    struct DesignUi : ScriptedUi {
        TdmFastReport* fr = nullptr;
        bool edited = false;
        void showDesigner(report::ReportEngine&, const std::function<bool(const QByteArray&)>&,
                          const std::function<bool()>& editSort) override
        {
            edited = editSort();
        }
    } designUi;
    // The answer changes the chosen field and direction, which must then show up in sortText.
    designUi.sortAnswer = [](SortDialogState& s) {
        s.chosen = {"CODIGO_FU"};
        s.descending = true;
        return true;
    };
    TdmFastReport fr2(dm, &designUi);
    fr2.setDataSet(&employees);
    fr2.setScreenKey("frmTeste");
    fr2.Design(code);
    EXPECT_TRUE(designUi.edited);
    EXPECT_EQ(fr2.sortText(), "CODIGO_FU @DESC");
}

TEST(ConverterParaHora, TurnsSecondsIntoHours)
{
    struct Case {
        double seconds;
        QString text;
    };
    // 3725 s is 1 h 2 min 5 s; fractions are dropped (59.9 gives 59); hours take at least three
    // digits and grow as needed (4000000 s is 1111 h 6 min 40 s); a minus sign goes in front.
    for (const Case& c : QList<Case>{{3725, "001:02:05"}, {0, "000:00:00"}, {59.9, "000:00:59"},
                                     {360000, "100:00:00"}, {4000000, "1111:06:40"}, {-3725, "-001:02:05"}})
        EXPECT_EQ(TdmFastReport::ConverterParaHora(c.seconds), c.text) << c.seconds;
}

TEST_F(FastReportTest, TemplateFunctionIsRegisteredForTemplates)
{
    // Code 2 gives 2 × 3725 = 7450 s, rendered as 002:04:10.
    const int code = addTemplate("frmTeste", "Horas", R"(<report><band type="MasterData" name="M" dataset="frxDBDataset1"><text name="h">[ConverterParaHora(CODIGO_FU * 3725)]</text></band></report>)");
    auto fr = component();
    ASSERT_TRUE(fr->runTemplate(code, false));
    EXPECT_EQ(fr->lastRendered().texts(0), (QStringList{"002:04:10", "001:02:05", "003:06:15"}));
    const auto& f = fr->engine().functions().first();
    EXPECT_EQ(f.declaration, "function ConverterParaHora(xValor: Currency): string");
    EXPECT_EQ(f.category, "Lumar Recibo - Funções");
    EXPECT_EQ(f.description, "Texto convertido em Hora");
}

TEST_F(FastReportTest, SelectionAndSaveWindows)
{
    // The descriptions are added out of alphabetical order, so the grid's sort by description puts
    // code b in row 0 and code a in row 1.
    const int a = addTemplate("frmTeste", "B relatório", list());
    const int b = addTemplate("frmTeste", "A relatório", list());
    QList<int> edited;
    auto fr = component();
    reports::TfrmRelatorios window([&] { return fr->loadTemplates(); }, false, [&](int c) { edited << c; });
    EXPECT_EQ(window.windowTitle(), "Relatórios Disponíveis");
    auto* grid = window.findChild<QTableWidget*>("grdRelatorios");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Código");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Relatórios");
    EXPECT_EQ(grid->item(0, 1)->text(), "A relatório");  // by description
    // Without edit rights the change button is disabled.
    EXPECT_FALSE(window.findChild<QPushButton*>("btnAlterar")->isEnabled());
    grid->selectRow(1);
    window.findChild<QPushButton*>("btnImprimir")->click();
    EXPECT_EQ(window.chosenCode(), a);
    EXPECT_EQ(window.result(), QDialog::Accepted);

    reports::TfrmRelatorios editable([&] { return fr->loadTemplates(); }, true, [&](int c) { edited << c; });
    // Row 0 is selected by default, so the callback gets code b and the window stays open.
    editable.findChild<QPushButton*>("btnAlterar")->click();
    EXPECT_EQ(edited, QList<int>{b});
    EXPECT_EQ(editable.result(), 0);  // stays open
    editable.findChild<QPushButton*>("btnDesistir")->click();
    // Giving up leaves the chosen code at 0.
    EXPECT_EQ(editable.chosenCode(), 0);

    reports::TfrmSalvarFastReport save;
    EXPECT_EQ(save.windowTitle(), "Salvar Fast Report");
    EXPECT_EQ(save.choice(), ReportUi::SaveChoice::Save);
    save.reject();  // closing does nothing
    EXPECT_EQ(save.result(), 0);
    // Picking the new-report option and confirming changes the choice to CreateNew.
    save.findChild<QRadioButton*>("rbNovo")->setChecked(true);
    save.findChild<QPushButton*>("btnOK")->click();
    EXPECT_EQ(save.choice(), ReportUi::SaveChoice::CreateNew);

    // The check refuses only the current description, so pressing save with the unchanged text
    // shows the duplicate message and keeps the window open.
    reports::TfrmDescricaoRelatorio description("Atual", [](const QString& d) {
        return d == "Atual" ? QString(TdmFastReport::kDuplicateDescription) : QString();
    });
    EXPECT_EQ(description.windowTitle(), "Descrição do Relatório");
    description.findChild<QPushButton*>("btnGravar")->click();
    EXPECT_EQ(dialogs.last(), "A descrição informada já existe. Informe uma descrição diferente.");
    EXPECT_EQ(description.result(), 0);
    description.findChild<QLineEdit*>("edtDescricao")->setText("Nova");
    description.findChild<QPushButton*>("btnGravar")->click();
    EXPECT_EQ(description.result(), QDialog::Accepted);
    EXPECT_EQ(description.description(), "Nova");
}
