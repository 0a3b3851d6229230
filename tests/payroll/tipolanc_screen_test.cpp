/*
 * Drives the entry-type screen as an operator would: through its buttons, its grid model and the
 * main window's menu, against a test database. A DialogRecorder fixture member records the
 * messages the screen shows and answers its questions from a queue. Tests check those texts and
 * kinds together with what reached TIPOLANC and LOG. Edits go through the model's setData or
 * through real editors typed into grid cells. Saving, deleting, undoing and closing are checked
 * for their refusals and for what stays pending.
 */
#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/IniFile.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPrincipal.h"
#include "fixtures/FocusTakingDialogs.h"
#include "fixtures/GridInput.h"
#include "fixtures/TestDatabase.h"
#include "payroll/RowEditModel.h"
#include "payroll/TfrmTipoLanc.h"
#include "platform/firebird/Transaction.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using core::DialogRecorder;

namespace {

class TipoLancScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm.ConnectDatabase(core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n")));
        // The LOG rows written by the screen are expected to carry this user.
        dm.CurrentUser = "JOSE";
    }
    qint64 count(const QString& sql) { return dm.connection().query(sql).scalar(0).toInt(); }
    // Types into a cell of the grid as the operator would.
    void type(payroll::TfrmTipoLanc& screen, int row, const QString& field, const QString& text)
    {
        payroll::RowEditModel* model = screen.model();
        // Calls setData directly on the model cell of the named column, without opening an editor
        // widget.
        model->setData(model->index(row, model->columnOf(field)), text);
    }
    QString cell(payroll::TfrmTipoLanc& screen, int row, const QString& field)
    {
        return screen.model()->index(row, screen.model()->columnOf(field)).data().toString();
    }

    testing_support::TestDatabase db;
    core::TdmPrinc dm;
    // answers is consumed one value per question asked; last() and entries give what was shown,
    // newest at the back.
    DialogRecorder dialogs;
};

}  // namespace

TEST_F(TipoLancScreenTest, NewTypeIsCheckedSavedAndLocated)
{
    payroll::TfrmTipoLanc screen(dm);
    screen.show();
    EXPECT_EQ(screen.windowTitle(), "Tipos de Lançamentos");
    // The number of stored rows is also the index the new row is expected to take.
    const int stored = screen.model()->rowCount();
    EXPECT_EQ(cell(screen, 0, "DESC_TL"), "1/3 DE FERIAS");  // ordered by description

    QTest::mouseClick(screen.button("Novo"), Qt::LeftButton);
    const int row = screen.model()->editingRow();
    EXPECT_EQ(row, stored);
    // The new row gets the next free code below 900, 84 on the seeded table, and the cursor moves
    // to it.
    EXPECT_EQ(cell(screen, row, "CODIGO_TL"), "84");
    EXPECT_EQ(screen.grid()->currentIndex().row(), row);
    type(screen, row, "DESC_TL", "ADIANTAMENTO VALE");
    type(screen, row, "DEBCRED_TL", "X");

    QTest::mouseClick(screen.button("Gravar"), Qt::LeftButton);
    EXPECT_EQ(dialogs.last(), "Informe D para débito e C para crédito.");
    EXPECT_EQ(dialogs.entries.back().kind, "error");
    // The refused save keeps the new row in edit and writes nothing.
    EXPECT_EQ(screen.model()->editingRow(), row);
    EXPECT_EQ(count("select count(*) from TIPOLANC where CODIGO_TL = 84"), 0);

    // Moving the edit to another row is refused the same way.
    dialogs.clear();
    // While the new row is invalid, an edit on row 0 is refused with the same message, and row 0
    // keeps its value.
    type(screen, 0, "DESC_TL", "OUTRA");
    EXPECT_EQ(dialogs.last(), "Informe D para débito e C para crédito.");
    EXPECT_EQ(cell(screen, 0, "DESC_TL"), "1/3 DE FERIAS");

    type(screen, row, "DEBCRED_TL", "D");
    QTest::mouseClick(screen.button("Gravar"), Qt::LeftButton);
    EXPECT_EQ(count("select count(*) from TIPOLANC where CODIGO_TL = 84 and DESC_TL = 'ADIANTAMENTO VALE' "
                    "and DEBCRED_TL = 'D'"),
              1);
    EXPECT_EQ(count("select count(*) from LOG where ARQUIVO_LG = 'TIPOLANC' and CAMPO_LG = 'INSERIDO'"), 1);
    // Saved, reloaded in description order, the cursor on the saved code.
    EXPECT_EQ(screen.model()->editingRow(), -1);
    const int at = screen.grid()->currentIndex().row();
    EXPECT_EQ(cell(screen, at, "CODIGO_TL"), "84");
    // The saved type sorts by description just before ADICIONAL NOTURNO.
    EXPECT_EQ(cell(screen, at + 1, "DESC_TL"), "ADICIONAL NOTURNO");
}

TEST_F(TipoLancScreenTest, DeleteAsksAndAppliesAtOnce)
{
    dm.connection().execute("insert into TIPOLANC (CODIGO_TL, DESC_TL, DEBCRED_TL) values (50, '0 VALE', 'D')");
    payroll::TfrmTipoLanc screen(dm);
    screen.show();
    // The description 0 VALE sorts first, so code 50 is row 0.
    ASSERT_EQ(cell(screen, 0, "CODIGO_TL"), "50");
    screen.grid()->setCurrentIndex(screen.model()->index(0, 0));

    // A refused confirmation leaves the type stored.
    dialogs.answers = {false};
    screen.excluir();
    EXPECT_EQ(dialogs.last(), "Excluir o tipo ?");
    EXPECT_EQ(count("select count(*) from TIPOLANC where CODIGO_TL = 50"), 1);

    // A confirmed deletion is written and logged at once, with no Gravar needed.
    dialogs.answers = {true};
    screen.excluir();
    EXPECT_EQ(count("select count(*) from TIPOLANC where CODIGO_TL = 50"), 0);
    EXPECT_EQ(count("select count(*) from LOG where ARQUIVO_LG = 'TIPOLANC' and CHAVE_LG = '50' "
                    "and CAMPO_LG = 'EXCLUIDO'"),
              1);
}

TEST_F(TipoLancScreenTest, EditedDescriptionIsLoggedAndDesistirUndoes)
{
    payroll::TfrmTipoLanc screen(dm);
    screen.show();
    type(screen, 0, "DESC_TL", "UM TERÇO DE FÉRIAS");
    // desistir discards the typed description and restores the stored one.
    screen.desistir();
    EXPECT_EQ(cell(screen, 0, "DESC_TL"), "1/3 DE FERIAS");

    // Quotes and SQL text in a description are stored as plain data.
    type(screen, 0, "DESC_TL", "UM TERCO'); delete from TIPOLANC; --");
    screen.gravar();
    // The doubled quote in the check matches the single quote stored in the description.
    EXPECT_EQ(count("select count(*) from TIPOLANC where CODIGO_TL = 82 and DESC_TL starting with 'UM TERCO'')'"), 1);
    // The row count is unchanged, so the typed text ran nothing.
    EXPECT_EQ(count("select count(*) from TIPOLANC"), 38);
    // The change is logged under key 82, with the description it replaced.
    EXPECT_EQ(count("select count(*) from LOG where CHAVE_LG = '82' and CAMPO_LG = 'DESC_TL' "
                    "and VALORANTIGO_LG = '1/3 DE FERIAS'"),
              1);
}

TEST_F(TipoLancScreenTest, DatabaseErrorIsShownAsRaisedAndTheChangeStaysPending)
{
    payroll::TfrmTipoLanc screen(dm);
    screen.show();
    {
        // The exception and the trigger are created in separate committed transactions, so the
        // trigger can name the exception.
        fb::Transaction tx(dm.connection());
        dm.connection().executeImmediate(tx, "create exception E_TIPO 'TIPO BLOQUEADO'");
        tx.commit();
    }
    {
        fb::Transaction tx(dm.connection());
        dm.connection().executeImmediate(
            tx, "create trigger TIPOLANC_BLOQUEIO for TIPOLANC before update as begin exception E_TIPO; end");
        tx.commit();
    }
    type(screen, 0, "DEBCRED_TL", "D");
    screen.gravar();
    // The error is shown with the trigger's own text, no log row is written, and the change stays
    // pending in the shared entry-type set.
    EXPECT_EQ(dialogs.entries.back().kind, "error");
    EXPECT_TRUE(dialogs.last().contains("TIPO BLOQUEADO")) << dialogs.last().toStdString();
    EXPECT_EQ(count("select count(*) from LOG"), 0);
    EXPECT_TRUE(dm.shared(core::SharedSet::EntryTypes).hasPendingChanges());
    EXPECT_EQ(cell(screen, 0, "DEBCRED_TL"), "D");
}

TEST_F(TipoLancScreenTest, ClosingWithAnEditAsks)
{
    payroll::TfrmTipoLanc screen(dm);
    screen.show();
    type(screen, 0, "DESC_TL", "ALTERADO");
    dialogs.answers = {false};
    // Answering no keeps the screen open, and close reports false.
    EXPECT_FALSE(screen.close());
    EXPECT_EQ(dialogs.last(), "As modificações não foram gravadas. Sair assim mesmo ?");
    EXPECT_TRUE(screen.isVisible());
    dialogs.answers = {true};
    // Answering yes closes the screen and discards the edit unsaved.
    EXPECT_TRUE(screen.close());
    EXPECT_EQ(count("select count(*) from TIPOLANC where DESC_TL = 'ALTERADO'"), 0);

    payroll::TfrmTipoLanc clean(dm);
    clean.show();
    dialogs.clear();
    // A screen with no edit closes without asking.
    EXPECT_TRUE(clean.close());
    EXPECT_TRUE(dialogs.entries.empty());
}

// A new type left without its side, then a description typed on another row
// and left by Enter, by a click on another cell or by "Gravar", the screen
// opened from the main window's menu: the refusal is told once, by a
// message box that takes the focus; the cursor goes back to the new row,
// which keeps what was typed; nothing is written.
TEST_F(TipoLancScreenTest, ANewTypeWithoutItsSideIsToldOnceHoweverItIsLeft)
{
    const core::AppConfig config =
        core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n"));
    core::TfrmPrincipal window(dm, config, QCoreApplication::applicationFilePath());
    // The factory captures the fixture, so each screen it builds uses the fixture's dm.
    window.registerWindow("Tipos de Lançamentos", [this] { return new payroll::TfrmTipoLanc(dm); });
    window.show();
    const qint64 stored = count("select count(*) from TIPOLANC");
    // Each pass opens the screen from the menu and closes it at the end, so every pass starts with
    // exactly one working window.
    for (const char* how : {"Enter", "another cell", "Gravar"}) {
        // The main window is made active again before the menu command is triggered.
        QApplication::setActiveWindow(&window);
        window.command("Tipos de Lançamentos")->trigger();
        ASSERT_EQ(window.workingWindows().size(), 1) << how;
        auto* screen = qobject_cast<payroll::TfrmTipoLanc*>(window.workingWindows().front());
        ASSERT_NE(screen, nullptr) << how;
        payroll::RowEditModel* model = screen->model();
        QTableView* grid = screen->grid();
        const int description = model->columnOf("DESC_TL");
        // Built anew on each pass, so texts() holds only the boxes of this pass.
        testing_support::FocusTakingDialogs boxes;

        QTest::mouseClick(screen->button("Novo"), Qt::LeftButton);
        const int added = model->editingRow();
        ASSERT_GE(added, 0) << how;
        QWidget* editor = testing_support::typeInCell(grid, model->index(added, description), "VALE GAS");
        ASSERT_NE(editor, nullptr) << how;
        // Enter on the new row itself does not leave it, so no box is expected yet.
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(boxes.texts().isEmpty()) << how;

        editor = testing_support::typeInCell(grid, model->index(0, description), "X");
        ASSERT_NE(editor, nullptr) << how;
        // The three ways of leaving the invalid new row: Enter on row 0's editor, a click on row
        // 1, or the Gravar button.
        if (QString(how) == "Enter")
            QTest::keyClick(editor, Qt::Key_Return);
        else if (QString(how) == "another cell")
            testing_support::clickCell(grid, model->index(1, description));
        else
            QTest::mouseClick(screen->button("Gravar"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&window);

        // Each way of leaving yields exactly one box with the refusal, never two.
        EXPECT_EQ(boxes.texts(), QStringList({"Informe D para débito e C para crédito."})) << how;
        EXPECT_EQ(model->editingRow(), added) << how;
        EXPECT_EQ(grid->currentIndex().row(), added) << how;
        EXPECT_EQ(cell(*screen, added, "DESC_TL"), "VALE GAS") << how;
        EXPECT_EQ(cell(*screen, 0, "DESC_TL"), "1/3 DE FERIAS") << how;
        EXPECT_EQ(count("select count(*) from TIPOLANC"), stored) << how;

        // desistir drops the new row, so Fechar closes the screen without asking.
        screen->desistir();
        QTest::mouseClick(screen->button("Fechar"), Qt::LeftButton);
        // Deferred deletions are processed so the closed screen is gone before workingWindows is
        // checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.workingWindows().isEmpty()) << how;
    }
}
