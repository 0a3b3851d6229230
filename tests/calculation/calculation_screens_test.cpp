/*
 * Drives the calculation windows with Qt Test, as a user would: the calculated-field register and
 * its button bar, the formula editor, the search window, and the INSS bracket table opened from
 * the main window's menu. A modal window blocks the click that opens it, so whenModal queues its
 * actions before that click. Message boxes go to a DialogRecorder that answers confirmations from
 * a queue, or to a FocusTakingDialogs during the INSS focus cases. Results are checked in the
 * database through count() on dm's connection. The INSS table opens its own connection from the
 * AppConfig, so these checks see only what it has committed.
 */
#include "calculation/TFuncoes.h"
#include "calculation/TfrmCadCampoCalculado.h"
#include "calculation/TfrmGerarCampoCalculado.h"
#include "calculation/TfrmTabelaInss.h"
#include "core/Dialogs.h"
#include "core/RecordSet.h"
#include "core/RegisterButtonBar.h"
#include "core/TfrmPesquisa.h"
#include "core/TfrmPrincipal.h"

#include "CalcTestDatabase.h"
#include "fixtures/FocusTakingDialogs.h"
#include "fixtures/GridInput.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

using calculation::TfrmCadCampoCalculado;
using calculation::TfrmGerarCampoCalculado;
using calculation::TfrmTabelaInss;

namespace {

// Runs `act` on the modal dialog of type D once it is open.
template <typename D>
void whenModal(std::function<void(D*)> act)
{
    // A zero-delay timer runs once the event loop turns again, which is inside the modal dialog's
    // own loop started by the click that follows.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        // When the active modal has another type, it is closed so the blocked click returns and
        // the test fails instead of hanging.
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        act(dialog);
    });
}

class ScreensTest : public calc_test::CalcDatabaseTest {
protected:
    void SetUp() override
    {
        CalcDatabaseTest::SetUp();
        dm.CurrentCompany = 1;
    }

    // Reads the first column of the first row through dm's connection.
    int count(const QString& sql) { return int(dm.connection().query(sql).scalar(0).toInt()); }

    // Selecting all first makes the typed code replace the current one; Return starts the lookup.
    void typeCode(TfrmCadCampoCalculado& form, const QString& code)
    {
        form.codigo()->setFocus();
        form.codigo()->selectAll();
        QTest::keyClicks(form.codigo(), code);
        QTest::keyClick(form.codigo(), Qt::Key_Return);
    }

    // The register form and its editor take this object as the source of the formula variables.
    calculation::TFuncoes funcoes{dm};
    // A fixture member, so every message box shown during a test is recorded in this one object.
    core::DialogRecorder dialogs;
};

}  // namespace

TEST_F(ScreensTest, RegisterStoresLoadsAndDeletes)
{
    // Before any record exists only "Novo" can be pressed; storing and generating a value are off.
    TfrmCadCampoCalculado form(dm, funcoes);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Cadastro de Campos Calculados");
    auto* bar = form.buttons();
    EXPECT_TRUE(bar->novo()->isEnabled());
    EXPECT_FALSE(bar->gravar()->isEnabled());
    EXPECT_FALSE(form.gerarValor()->isEnabled());

    QTest::mouseClick(bar->novo(), Qt::LeftButton);
    // A new record shows code 0 and the code field is locked until the record is stored.
    EXPECT_EQ(form.codigo()->text(), "0");
    EXPECT_FALSE(form.codigo()->isEnabled());
    EXPECT_TRUE(bar->gravar()->isEnabled());
    EXPECT_TRUE(bar->excluir()->isEnabled());
    EXPECT_TRUE(form.gerarQtde()->isEnabled());
    EXPECT_FALSE(bar->novo()->isEnabled());
    QTest::keyClicks(form.descricao(), "HORAS NOTURNAS");
    form.campoValor()->setPlainText("[SALDIA][*][DIASTRAB]");
    form.multiplicar()->setChecked(true);
    QTest::mouseClick(bar->gravar(), Qt::LeftButton);
    // Storing assigns the next code of company 1, here 1, and puts the bar back in browse state.
    EXPECT_EQ(form.codigo()->text(), "1");
    EXPECT_TRUE(bar->novo()->isEnabled());
    // The checked box is stored as "S".
    EXPECT_EQ(dm.connection().query("select MULTIPLICARQTDE_CC from CAMPO_CALCULADO").scalar(0).toString(), "S");

    QTest::mouseClick(bar->novo(), Qt::LeftButton);
    // A second "Novo" clears the checkbox left from the previous record.
    EXPECT_FALSE(form.multiplicar()->isChecked());
    QTest::keyClicks(form.descricao(), "SEGUNDO");
    QTest::mouseClick(bar->gravar(), Qt::LeftButton);
    EXPECT_EQ(form.codigo()->text(), "2");

    // Loading an existing code fills every field and shows no message.
    typeCode(form, "1");
    EXPECT_EQ(form.descricao()->text(), "HORAS NOTURNAS");
    EXPECT_EQ(form.campoValor()->toPlainText(), "[SALDIA][*][DIASTRAB]");
    EXPECT_TRUE(form.multiplicar()->isChecked());
    EXPECT_TRUE(dialogs.entries.empty());

    // An unknown code gives one error box.
    typeCode(form, "9");
    EXPECT_EQ(dialogs.texts(), QStringList{"Campo não encontrado!"});
    EXPECT_EQ(dialogs.entries[0].kind, "error");
    dialogs.clear();

    // Changes given up are not kept.
    typeCode(form, "2");
    QTest::mouseClick(bar->alterar(), Qt::LeftButton);
    EXPECT_TRUE(bar->gravar()->isEnabled());
    form.descricao()->setText("MUDADO");
    QTest::mouseClick(bar->desistir(), Qt::LeftButton);
    EXPECT_EQ(form.descricao()->text(), "SEGUNDO");
    EXPECT_EQ(count("select count(*) from CAMPO_CALCULADO where DESCRICAO_CC = 'SEGUNDO'"), 1);

    // Delete: "Não" keeps the field, "Sim" deletes it.
    QTest::mouseClick(bar->alterar(), Qt::LeftButton);
    // The answers match the two presses of "Excluir": "no" first, then "yes".
    dialogs.answers = {false};
    QTest::mouseClick(bar->excluir(), Qt::LeftButton);
    EXPECT_EQ(count("select count(*) from CAMPO_CALCULADO"), 2);
    dialogs.answers = {true};
    QTest::mouseClick(bar->excluir(), Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList({"Tem certeza que deseja excluir esse campo?",
                                            "Tem certeza que deseja excluir esse campo?"}));
    EXPECT_EQ(count("select count(*) from CAMPO_CALCULADO"), 1);
    // After deleting, the form is empty again at code 0.
    EXPECT_EQ(form.codigo()->text(), "0");
    EXPECT_TRUE(form.descricao()->text().isEmpty());
    EXPECT_TRUE(bar->novo()->isEnabled());

    QTest::mouseClick(bar->fechar(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    // Closing the form also closes the shared calculated-field set.
    EXPECT_FALSE(dm.shared(core::SharedSet::CalculatedFields).isActive());
}

TEST_F(ScreensTest, GerarFormulaFillsTheMemo)
{
    TfrmCadCampoCalculado form(dm, funcoes);
    form.show();
    QTest::mouseClick(form.buttons()->novo(), Qt::LeftButton);
    whenModal<TfrmGerarCampoCalculado>([](TfrmGerarCampoCalculado* editor) {
        EXPECT_EQ(editor->windowTitle(), "Gerar Campo Calculado");
        for (const char* token : {"[SALDIA]", "[*]", "[DIASTRAB]"})
            QTest::mouseClick(editor->buttonFor(token), Qt::LeftButton);
        QTest::mouseClick(editor->ok(), Qt::LeftButton);
    });
    QTest::mouseClick(form.gerarValor(), Qt::LeftButton);
    // The tokens come in the order they were clicked, with nothing between them.
    EXPECT_EQ(form.campoValor()->toPlainText(), "[SALDIA][*][DIASTRAB]");

    // "Cancelar" leaves the memo alone.
    whenModal<TfrmGerarCampoCalculado>([](TfrmGerarCampoCalculado* editor) {
        EXPECT_EQ(editor->formula(), "[SALDIA][*][DIASTRAB]");
        editor->editor()->setPlainText("[1]");
        QTest::mouseClick(editor->cancelar(), Qt::LeftButton);
    });
    QTest::mouseClick(form.gerarValor(), Qt::LeftButton);
    EXPECT_EQ(form.campoValor()->toPlainText(), "[SALDIA][*][DIASTRAB]");
    // The quantity memo is never touched by the value editor.
    EXPECT_TRUE(form.campoQtde()->toPlainText().isEmpty());
}

TEST_F(ScreensTest, EditorInsertsAtTheCaretAndTests)
{
    // Built with no variables and without the register form.
    TfrmGerarCampoCalculado editor({});
    editor.show();
    editor.setFormula("[3]\n([1][+][2])");
    QTextCursor cursor = editor.editor()->textCursor();
    // Position 3 falls just after "[3]" on the first line.
    cursor.setPosition(3);  // end of the first line
    editor.editor()->setTextCursor(cursor);
    QTest::mouseClick(editor.buttonFor("[*]"), Qt::LeftButton);
    EXPECT_EQ(editor.formula(), "[3][*]\n([1][+][2])");
    // The caret ends after the inserted token: 3 + 3 = 6.
    EXPECT_EQ(editor.editor()->textCursor().position(), 6);
    ASSERT_NE(editor.buttonFor("[DIASTRABAVISOPREVIO]"), nullptr);
    // Buttons marked with an asterisk carry this warning as their tooltip.
    EXPECT_EQ(editor.buttonFor("[DIASTRABAVISOPREVIO]")->text(), "Dias Aviso Previo *");
    EXPECT_EQ(editor.buttonFor("[DIASTRABAVISOPREVIO]")->toolTip(),
              "Usar esse campo apenas para informar a quantidade, não usar no cáculo.");

    QTest::mouseClick(editor.teste(), Qt::LeftButton);  // lines joined: [3][*]([1][+][2])
    // No box means the joined formula evaluated without error.
    EXPECT_TRUE(dialogs.entries.empty());
    editor.setFormula("[3][*]\n[SALARIO]");
    QTest::mouseClick(editor.teste(), Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{"'SALARIO' não é um valor numérico válido."});
    editor.setFormula("[1][/][0]");
    QTest::mouseClick(editor.teste(), Qt::LeftButton);
    EXPECT_EQ(dialogs.last(), "Divisão por zero.");
}

TEST_F(ScreensTest, SearchLoadsTheChosenFieldOfTheCompany)
{
    // Fields 1 and 2 belong to company 1 and field 3 to company 2; the search must list only the
    // first two.
    exec("insert into CAMPO_CALCULADO (CODIGO_CC, EMPRESA_CC, DESCRICAO_CC) values (1, 1, 'ADICIONAL')");
    exec("insert into CAMPO_CALCULADO (CODIGO_CC, EMPRESA_CC, DESCRICAO_CC) values (2, 1, 'BONUS')");
    exec("insert into CAMPO_CALCULADO (CODIGO_CC, EMPRESA_CC, DESCRICAO_CC) values (3, 2, 'ALHEIO')");
    TfrmCadCampoCalculado form(dm, funcoes);
    form.show();
    whenModal<core::TfrmPesquisa>([](core::TfrmPesquisa* search) {
        EXPECT_EQ(search->windowTitle(), "Pesquisa Campos Calculados");
        // With empty search text, runSearch lists every field of the current company.
        QTest::keyClicks(search->localizar(), "");
        search->runSearch();
        EXPECT_EQ(search->records().rowCount(), 2);  // only the current company's
        // The test expects row 1 to hold code 2, "BONUS", which the form must then load.
        search->grid()->selectRow(1);
        search->accept();
    });
    QTest::mouseClick(form.buttons()->pesquisar(), Qt::LeftButton);
    EXPECT_EQ(form.codigo()->text(), "2");
    EXPECT_EQ(form.descricao()->text(), "BONUS");
}

TEST_F(ScreensTest, InssTableEditsTheProgressiveRowsOnItsOwnConnection)
{
    const core::AppConfig appConfig = config();
    core::TfrmPrincipal window(dm, appConfig, QCoreApplication::applicationFilePath());
    // The window builds the table through this factory when the menu command runs.
    window.registerWindow("Tabela Faixas INSS", [&] { return new TfrmTabelaInss(appConfig); });
    window.show();
    window.command("Tabela Faixas INSS")->trigger();
    ASSERT_EQ(window.workingWindows().size(), 1);
    // A QPointer, because closing the table may delete it, and the last check must see that.
    QPointer<TfrmTabelaInss> screen = qobject_cast<TfrmTabelaInss*>(window.workingWindows().front());
    ASSERT_NE(screen, nullptr);
    TfrmTabelaInss& form = *screen;
    EXPECT_EQ(form.windowTitle(), "Tabela Faixas INSS");
    // The table has a connection of its own, apart from dm's.
    EXPECT_NE(&form.dataModule().connection(), &dm.connection());
    QAbstractItemModel* model = form.grid()->model();
    // 16 rows are shown; together with the 3 rows left out, the table holds the 19 rows that
    // remain after the final deletion plus the one row that deletion removes.
    ASSERT_EQ(model->rowCount(), 16);  // the single-rate rows are not shown
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Vigência");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Valor Até");
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "Alíquota");
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), "Valor Teto");
    auto text = [&](int row, int column) { return model->data(model->index(row, column)).toString(); };
    auto rowOf = [&](const QString& validity, const QString& limit) {
        for (int r = 0; r < model->rowCount(); ++r)
            if (text(r, 0) == validity && text(r, 1) == limit)
                return r;
        return -1;
    };
    // Newest set first, each by limit; the rows without a date last.
    EXPECT_EQ(text(0, 0), "01/01/2026");
    EXPECT_EQ(text(0, 1), "1.621,00");
    EXPECT_EQ(text(3, 1), "8.475,55");
    EXPECT_EQ(text(3, 3), "576,98");
    EXPECT_EQ(text(4, 0), "01/01/2025");
    EXPECT_EQ(text(8, 0), "01/01/2024");
    EXPECT_EQ(text(12, 0), "");
    EXPECT_EQ(text(12, 1), "1.045,00");
    EXPECT_EQ(text(15, 3), "415,33");
    EXPECT_FALSE(model->flags(model->index(0, 3)) & Qt::ItemIsEditable);  // filled from limit and rate

    // A limit typed in place is stored at once, the ceiling filled again.
    ASSERT_TRUE(model->setData(model->index(15, 1), "6.200,00"));
    // Setting the limit writes the row at once, and the ceiling stored with it is computed again
    // from the new limit.
    EXPECT_EQ(count("select count(*) from INSS where ID_IN = 7 and VALOR_IN = 6200 and VALOR_TETO_IN = 429.18"), 1);
    EXPECT_EQ(text(15, 3), "429,18");

    // "Inserir" on a row of 2026: a new bracket of that set, numbered by
    // the database; edits of it find it afterwards.
    form.grid()->setCurrentIndex(model->index(0, 1));
    QTest::mouseClick(form.inserir(), Qt::LeftButton);
    EXPECT_EQ(count("select count(*) from INSS where TIPO_CALCULO_IN = 'R'"), 17);
    // The new bracket gets ID 20 from the database, limit 0 and the validity of the row the cursor
    // stood on.
    EXPECT_EQ(count("select count(*) from INSS where ID_IN = 20 and VALOR_IN = 0 and VIGENCIA_IN = '2026-01-01'"), 1);
    ASSERT_EQ(model->rowCount(), 17);
    const int row = form.grid()->currentIndex().row();
    ASSERT_GE(row, 0);
    ASSERT_TRUE(model->setData(model->index(row, 1), "9.000,00"));
    // The record cursor is still on the new bracket, so recNo() gives its row.
    ASSERT_TRUE(model->setData(model->index(form.records().recNo(), 2), "16"));
    // The ceiling counts from the previous limit of the 2026 set: (9.000,00 - 8.475,55) x 16% =
    // 83,912, stored as 83,91.
    EXPECT_EQ(count("select count(*) from INSS where ID_IN = 20 and VALOR_IN = 9000 and ALIQUOTA_IN = 16 "
                    "and VALOR_TETO_IN = 83.91"),
              1);
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();

    // A limit that breaks the order of its set is refused and kept for
    // correction; typing the right one stores.
    const int second = rowOf("01/01/2026", "2.902,84");
    ASSERT_GE(second, 0);
    // 5.000,00 is above the 2026 limits that follow it, so it is refused; setData still accepts it
    // into the pending buffer.
    ASSERT_TRUE(model->setData(model->index(second, 1), "5.000,00"));
    EXPECT_EQ(dialogs.last(), TfrmTabelaInss::increasingLimitsMessage());
    EXPECT_TRUE(form.records().hasPendingChanges());
    EXPECT_EQ(count("select count(*) from INSS where VALOR_IN = 5000"), 0);
    EXPECT_EQ(form.grid()->currentIndex(), model->index(second, 1));  // back on the row typed
    dialogs.clear();
    // Typing the original limit back restores the order, so it is stored and nothing stays
    // pending.
    ASSERT_TRUE(model->setData(model->index(second, 1), "2.902,84"));
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    EXPECT_FALSE(form.records().hasPendingChanges());

    // The validity is edited in place: the new bracket becomes a set of its
    // own, its ceiling counted from zero. A date that does not exist is not taken.
    const int added = rowOf("01/01/2026", "9.000,00");
    ASSERT_GE(added, 0);
    // 31/02/2026 is not a date: setData returns false and nothing changes.
    EXPECT_FALSE(model->setData(model->index(added, 0), "31/02/2026"));
    ASSERT_TRUE(model->setData(model->index(added, 0), "01/07/2026"));
    // Alone in the 01/07/2026 set, the ceiling counts from zero: 9.000,00 x 16% = 1.440,00.
    EXPECT_EQ(count("select count(*) from INSS where ID_IN = 20 and VIGENCIA_IN = '2026-07-01' "
                    "and VALOR_TETO_IN = 1440"),
              1);

    // "Excluir" asks first, then deletes the current row.
    const int first = rowOf("", "1.045,00");
    ASSERT_GE(first, 0);
    form.grid()->setCurrentIndex(model->index(first, 0));
    // "No" on the first press, "yes" on the second.
    dialogs.answers = {false, true};
    QTest::mouseClick(form.excluir(), Qt::LeftButton);
    EXPECT_EQ(count("select count(*) from INSS where TIPO_CALCULO_IN = 'R'"), 17);
    QTest::mouseClick(form.excluir(), Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList({"Confirma a Exclusão da Faixa de Inss?",
                                            "Confirma a Exclusão da Faixa de Inss?"}));
    EXPECT_EQ(count("select count(*) from INSS where TIPO_CALCULO_IN = 'R'"), 16);
    EXPECT_EQ(count("select count(*) from INSS where VALOR_IN = 1045"), 0);
    // 16 progressive rows remain, plus 3 rows of another calculation type that the table leaves
    // out.
    EXPECT_EQ(count("select count(*) from INSS"), 19);

    QTest::mouseClick(form.fechar(), Qt::LeftButton);
    // Deferred deletes are flushed so the QPointer shows whether the window was destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull() || !screen->isVisible());
}

TEST_F(ScreensTest, InssTableShowsTheDatabaseRefusal)
{
    // Opened directly, without the main window.
    TfrmTabelaInss form(config());
    form.show();
    QAbstractItemModel* model = form.grid()->model();
    // A rate too large for NUMERIC(15,2) is refused by the server; the
    // change stays pending and the window stays open on "Fechar".
    ASSERT_TRUE(model->setData(model->index(model->rowCount() - 1, 1), "99999999999999999"));
    // Exactly one box, of kind error, shows the server's refusal.
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].kind, "error");
    EXPECT_TRUE(form.records().hasPendingChanges());
    QTest::mouseClick(form.fechar(), Qt::LeftButton);
    // "Fechar" keeps the window open while a change is pending; once it is cancelled, the window
    // closes.
    EXPECT_TRUE(form.isVisible());
    form.records().cancelUpdates();
    QTest::mouseClick(form.fechar(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

// A limit that breaks the order of its set typed into a cell and left by
// Enter, by a click on another cell or by "Fechar", the window opened from
// the main window's menu: the refusal is told once, by a message box that
// takes the focus; the cursor goes back to the cell, the limit stays
// pending, nothing is stored and the window stays open.
TEST_F(ScreensTest, InssTableTellsARefusedLimitOnceHoweverItIsLeft)
{
    const core::AppConfig appConfig = config();
    core::TfrmPrincipal window(dm, appConfig, QCoreApplication::applicationFilePath());
    window.registerWindow("Tabela Faixas INSS", [&] { return new TfrmTabelaInss(appConfig); });
    window.show();
    // The same refused limit is left in three ways: by Enter, by a click on another cell and by
    // "Fechar".
    for (const char* how : {"Enter", "another cell", "Fechar"}) {
        // The main window is activated again before each pass, so the menu command opens the table
        // from it.
        QApplication::setActiveWindow(&window);
        window.command("Tabela Faixas INSS")->trigger();
        ASSERT_EQ(window.workingWindows().size(), 1) << how;
        auto* form = qobject_cast<TfrmTabelaInss*>(window.workingWindows().front());
        ASSERT_NE(form, nullptr) << how;
        QAbstractItemModel* model = form->grid()->model();
        ASSERT_EQ(model->index(1, 1).data().toString(), "2.902,84") << how;  // second bracket of 2026
        // Created inside the loop, so its texts() holds only the boxes of this pass.
        testing_support::FocusTakingDialogs boxes;

        QWidget* editor = testing_support::typeInCell(form->grid(), model->index(1, 1), "5000");
        ASSERT_NE(editor, nullptr) << how;
        if (QString(how) == "Enter")
            QTest::keyClick(editor, Qt::Key_Return);
        else if (QString(how) == "another cell")
            testing_support::clickCell(form->grid(), model->index(5, 2));
        else
            QTest::mouseClick(form->fechar(), Qt::LeftButton);
        // Lets queued events and focus changes run, so a second message box would show up before
        // the checks.
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&window);

        EXPECT_EQ(boxes.texts(), QStringList({TfrmTabelaInss::increasingLimitsMessage()})) << how;
        // Row and column are compared as a pair so a failure prints both.
        EXPECT_EQ(std::make_pair(form->grid()->currentIndex().row(), form->grid()->currentIndex().column()),
                  std::make_pair(1, 1))
            << how;
        // The pending value is shown formatted, as typed, even though it was not stored.
        EXPECT_EQ(model->index(1, 1).data().toString(), "5.000,00") << how;
        EXPECT_TRUE(form->records().hasPendingChanges()) << how;
        EXPECT_EQ(count("select count(*) from INSS where VALOR_IN = 5000"), 0) << how;
        EXPECT_EQ(window.workingWindows().size(), 1) << how;

        // The pending limit is dropped before "Fechar" and deferred deletes are flushed, so the
        // next pass starts with no open window.
        form->records().cancelUpdates();
        QTest::mouseClick(form->fechar(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.workingWindows().isEmpty()) << how;
    }

    // A limit in order, left by Enter, is stored without a word.
    QApplication::setActiveWindow(&window);
    window.command("Tabela Faixas INSS")->trigger();
    auto* form = qobject_cast<TfrmTabelaInss*>(window.workingWindows().front());
    ASSERT_NE(form, nullptr);
    testing_support::FocusTakingDialogs boxes;
    // 2950 keeps the 2026 limits increasing, so this limit must be stored with no message box.
    QWidget* editor = testing_support::typeInCell(form->grid(), form->grid()->model()->index(1, 1), "2950");
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.last().toStdString();
    EXPECT_FALSE(form->records().hasPendingChanges());
    EXPECT_EQ(count("select count(*) from INSS where VALOR_IN = 2950"), 1);
}
