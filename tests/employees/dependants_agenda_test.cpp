/*
 * Tests the dependants dialog and the agenda window opened from the employee register, plus the
 * day, month and year rules of AgendaChecks. Each fixture test starts with employee 4 loaded into
 * a shown register in edit mode. The windows share the register's TdmFuncionario, so rows typed in
 * them stay in memory and reach the database only when the register saves. Modal windows are
 * driven through setDialogRunner, which hands the dialog to a lambda instead of running it, and
 * messages are read from the fixture's recorder.
 */
#include "EmployeeFixture.h"

#include "core/FieldBinder.h"
#include "employees/AgendaChecks.h"
#include "employees/TfrmAgendamento.h"
#include "employees/TfrmCadDependentes.h"

#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using employees::AgendaChecks;
using employees::TfrmAgendamento;
using employees::TfrmCadDependentes;
using employees::TfrmCadFunc;
using fb::Value;

namespace {

class DependantsAgendaTest : public employees_test::EmployeeTest {
protected:
    void SetUp() override
    {
        // alterar puts the loaded employee in edit mode so that gravar can save what each test
        // changes.
        EmployeeTest::SetUp();
        insertEmployee(1, 4, "CARLA");
        screen = std::make_unique<TfrmCadFunc>(dm);
        screen->show();
        typeCode(*screen, 4);
        screen->alterar();
    }
    // Types into a cell of the dependants grid.
    static void type(TfrmCadDependentes& dialog, int row, int column, const QString& text)
    {
        // Writes straight into the grid's model rather than through a cell editor; column 0 holds
        // the name and column 1 the birth date as dd/MM/yyyy.
        QAbstractItemModel* model = dialog.grid()->model();
        model->setData(model->index(row, column), text);
    }

    std::unique_ptr<TfrmCadFunc> screen;
};

}  // namespace

TEST_F(DependantsAgendaTest, DependantsDialogClosingChecks)
{
    edit(*screen, "NUMDEPEND_FU")->setText("3");
    // The dialog gets the register's data, the employee name for its label and the declared count
    // 3 that fechar compares against.
    TfrmCadDependentes dialog(screen->data(), "CARLA", 3);
    EXPECT_EQ(dialog.windowTitle(), "Cadastro de Dependentes");
    EXPECT_EQ(dialog.employeeLabel()->text(), "CARLA");
    dialog.show();
    EXPECT_TRUE(dialog.fechar());  // no rows: closes without asking
    EXPECT_TRUE(dialogs.entries.empty());

    dialog.show();
    // Two empty rows, and only row 1 gets a name, so closing stops on the blank name and makes row
    // 0 current. The checks come in order: blank name, then blank birth date, then the count
    // question.
    dialog.novo();
    dialog.novo();
    type(dialog, 1, 0, "BRUNO");
    EXPECT_FALSE(dialog.fechar());
    EXPECT_EQ(dialogs.last(), "Existem dependentes que estão com o Nome em branco!");
    EXPECT_EQ(dialog.grid()->currentIndex().row(), 0);
    type(dialog, 0, 0, "ALICE");
    EXPECT_FALSE(dialog.fechar());
    EXPECT_EQ(dialogs.last(), "Existem dependentes que estão com a Data de Nascimento em branco!");
    type(dialog, 0, 1, "10/10/2015");
    type(dialog, 1, 1, "11/11/2017");

    // Two rows while three are declared: asked; "Não" keeps it open.
    dialogs.answers = {false};
    EXPECT_FALSE(dialog.fechar());
    EXPECT_EQ(dialogs.last(),
              "A quantidade de dependentes cadastrado é diferente do total de dependentes informado! Deseja continuar?");
    EXPECT_TRUE(dialog.isVisible());
    dialogs.answers = {true};
    EXPECT_TRUE(dialog.fechar());
    EXPECT_FALSE(dialog.isVisible());

    // ... and the register still refuses the save.
    screen->gravar();
    EXPECT_EQ(dialogs.last(), "Foi informado que existem dependentes mas, não tem nenhum cadastrado!");

    // A second dialog on the same data shows both rows. excluir names the current row's dependant
    // and removes the row only on Sim.
    TfrmCadDependentes again(screen->data(), "CARLA", 3);
    again.grid()->setCurrentIndex(again.grid()->model()->index(1, 0));
    dialogs.answers = {false};
    again.excluir();
    EXPECT_EQ(dialogs.last(), "Tem certeza que deseja excluir o dependente \"BRUNO\" ? ");
    EXPECT_EQ(screen->data().dependants().rowCount(), 2);
    dialogs.answers = {true};
    again.excluir();
    EXPECT_EQ(screen->data().dependants().rowCount(), 1);
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_DEPEND"), 0);  // only when the employee is saved

    // With the declared count now matching the one remaining row, gravar saves ALICE with her
    // birth date stored as 2015-10-10.
    edit(*screen, "NUMDEPEND_FU")->setText("1");
    screen->gravar();
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_DEPEND where CODFUNCIONARIO_FD = 4 and EMPRESA_FD = 1 "
                    "and NOME_FD = 'ALICE' and DTNASC_FD = '2015-10-10'"),
              1);
}

TEST_F(DependantsAgendaTest, DependantsButtonOpensTheDialogWithTheTypedCount)
{
    edit(*screen, "NUMDEPEND_FU")->setText("2");
    int declaredSeen = -1;
    // The runner stands in for the modal run. It adds one dated row, then closes once with Não to
    // show the question was asked (1 row against 2 declared). It closes again with Sim and returns
    // the dialog's result to the register.
    screen->setDialogRunner([&](QDialog& dialog) {
        auto& dependants = static_cast<TfrmCadDependentes&>(dialog);
        dependants.novo();
        type(dependants, 0, 0, "ALICE");
        type(dependants, 0, 1, "10/10/2015");
        dialogs.answers = {false};
        declaredSeen = dependants.fechar() ? 0 : 2;  // 1 row against 2 declared: asked
        dialogs.answers = {true};
        dependants.fechar();
        return dialog.result();
    });
    // The click opens the dialog with the count typed in NUMDEPEND_FU, here 2, as the declared
    // total.
    QTest::mouseClick(screen->dependentesButton(), Qt::LeftButton);
    EXPECT_EQ(declaredSeen, 2);
    EXPECT_EQ(screen->data().dependants().rowCount(), 1);

    // "Desistir" drops the dependants typed.
    screen->desistir();
    // Cancelling the edit clears the in-memory dependants and disables the dependants button.
    EXPECT_EQ(screen->data().dependants().rowCount(), 0);
    EXPECT_FALSE(screen->dependentesButton()->isEnabled());
}

TEST_F(DependantsAgendaTest, AgendaDayMonthYearRules)
{
    struct Case {
        Value day, month, year;
        const char* expected;  // nullptr: accepted
    };
    // Value() is a null value. Month 0 and year 0 mean a recurring date, and the calendar check
    // applies only with a real month and year. So 31 in month 2 is refused for 2024 but accepted
    // for year 0, and 29/2 passes only in a leap year.
    const Case cases[] = {
        {31, 0, 0, nullptr},
        {31, 2, 2024, "Informe uma Data válida."},
        {29, 2, 2024, nullptr},
        {29, 2, 2023, "Informe uma Data válida."},
        {31, 2, 0, nullptr},  // every year: no date check
        {0, 1, 2024, "Informe um Dia válido."},
        {32, 1, 2024, "Informe um Dia válido."},
        {Value(), 1, 2024, "Informe um Dia válido."},
        {1, 13, 2024, "Informe um Mês válido ou Zero para datas recorrentes."},
        {1, Value(), 2024, "Informe um Mês válido ou Zero para datas recorrentes."},
        {1, 1, 10000, "Informe um Ano válido ou Zero para datas recorrentes."},
        {1, 1, Value(), "Informe um Ano válido ou Zero para datas recorrentes."},
    };
    for (const Case& c : cases) {
        // A failure tests true and carries its message in text; an accepted date gives a result
        // that tests false.
        const auto failure = AgendaChecks::beforePost(c.day, c.month, c.year);
        const QString label = c.day.toString() + "/" + c.month.toString() + "/" + c.year.toString();
        if (c.expected)
            EXPECT_EQ(failure ? failure->text : QString(), QString::fromUtf8(c.expected)) << label.toStdString();
        else
            EXPECT_FALSE(failure) << label.toStdString() << " " << failure->text.toStdString();
    }
    // The per-field checks used while typing return a message for an out-of-range value and a
    // false result for one in range; 0 is accepted as a month and 9999 as a year.
    EXPECT_EQ(AgendaChecks::typedDay(32), "Dia Inválido.");
    EXPECT_FALSE(AgendaChecks::typedDay(31));
    EXPECT_EQ(AgendaChecks::typedMonth(13), "Mês Inválido.");
    EXPECT_FALSE(AgendaChecks::typedMonth(0));
    EXPECT_EQ(AgendaChecks::typedYear(10000), "Ano Inválido.");
    EXPECT_FALSE(AgendaChecks::typedYear(9999));
}

TEST_F(DependantsAgendaTest, AgendaWindow)
{
    employees::TdmFuncionario& data = screen->data();
    // NewAgendaEntry starts an insert in the agenda set before the window opens, so the window
    // edits that pending row.
    data.NewAgendaEntry();
    TfrmAgendamento window(data);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Agendamento");
    // DigitsOf strips the mask, so an empty date compares as an empty string.
    EXPECT_EQ(core::DigitsOf(window.data()->text()), "");  // opens without a date
    EXPECT_EQ(window.data()->displayText(), "__/__/____");  // the date field of every screen

    // A typed date fills day, month and year; one that is no date is said so
    // and keeps the focus.
    struct Typed {
        const char* text;
        const char* message;
        const char* day;
    };
    // 31/02/2024 is refused with a message and the day stays empty; 29/02/2024 is a leap-year date
    // and fills day 29. editingFinished is emitted by hand because setText does not fire it.
    for (const Typed& t : {Typed{"31/02/2024", "'31/02/2024' não é uma data válida", ""},
                           Typed{"29/02/2024", nullptr, "29"}}) {
        dialogs.clear();
        window.data()->setText(t.text);
        emit window.data()->editingFinished();
        EXPECT_EQ(dialogs.last(), t.message ? QString::fromUtf8(t.message) : QString()) << t.text;
        EXPECT_EQ(window.dia()->text(), t.day) << t.text;
        if (t.message)
            EXPECT_EQ(window.focusWidget(), window.data());
    }
    // Cleared so the later gravar calls start from empty day, month and year.
    window.dia()->clear();
    window.mes()->clear();
    window.ano()->clear();

    window.dia()->setText("32");
    emit window.dia()->editingFinished();
    EXPECT_EQ(dialogs.last(), "Dia Inválido.");
    window.mes()->setText("13");
    emit window.mes()->editingFinished();
    EXPECT_EQ(dialogs.last(), "Mês Inválido.");

    // gravar checks the description first and shows it as a warning; text of only spaces counts as
    // empty. The day is checked next. A refused save leaves the agenda set in Insert state.
    EXPECT_FALSE(window.gravar());
    EXPECT_EQ(dialogs.last(), "Informe uma Descrição.");
    EXPECT_EQ(dialogs.entries.back().kind, "warning");
    window.descricao()->setText("   ");
    EXPECT_FALSE(window.gravar());
    EXPECT_EQ(dialogs.last(), "Informe uma Descrição.");

    window.descricao()->setText("RENOVAR EXAME");
    EXPECT_FALSE(window.gravar());
    EXPECT_EQ(dialogs.last(), "Informe um Dia válido.");
    EXPECT_EQ(data.agenda().state(), core::RecordSet::State::Insert);

    // chooseDate fills the three fields, the month without a leading zero. Changing the day to 31
    // gives 31/2/2024, which is refused; year 0 makes the date recurring and accepted. The hour
    // typed as 0830 is stored as 08:30, and the type combo holds TABELA codes as item data.
    window.chooseDate(QDate(2024, 2, 29));
    EXPECT_EQ(window.dia()->text(), "29");
    EXPECT_EQ(window.mes()->text(), "2");
    EXPECT_EQ(window.ano()->text(), "2024");
    window.dia()->setText("31");
    EXPECT_FALSE(window.gravar());
    EXPECT_EQ(dialogs.last(), "Informe uma Data válida.");
    window.ano()->setText("0");  // every year
    window.hora()->setText("0830");
    window.tipo()->setCurrentIndex(window.tipo()->findData("01"));
    EXPECT_TRUE(window.gravar());
    EXPECT_EQ(data.agenda().rowCount(), 1);
    EXPECT_EQ(data.agenda().value("HORA_FA").toString(), "08:30");

    // Only the register's save writes the agenda row, with employee 4 and company 1. Grid column 5
    // shows the type description taken from TABELA group FA.
    screen->gravar();
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_AGENDA where FUNCIONARIO_FA = 4 and EMPRESA_FA = 1 "
                    "and DIA_FA = 31 and MES_FA = 2 and ANO_FA = 0 and HORA_FA = '08:30' "
                    "and DESC_AGENDAMENTO_FA = 'RENOVAR EXAME' and TIPO_AGENDAMENTO_FA = '01'"),
              1);
    EXPECT_EQ(screen->agendaGrid()->model()->index(0, 5).data().toString(), "EXAME PERIODICO");
}

TEST_F(DependantsAgendaTest, AgendaButtonsOfTheRegister)
{
    // "Novo Agendamento" then "Fechar": nothing is added.
    screen->setDialogRunner([](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    });
    // Rejecting in the runner stands for Fechar: the entry the button starts is discarded, leaving
    // neither a row nor a pending change.
    QTest::mouseClick(screen->novoAgendamentoButton(), Qt::LeftButton);
    EXPECT_EQ(screen->data().agenda().rowCount(), 0);
    EXPECT_EQ(screen->data().agenda().changeCount(), 0);

    // This runner picks a date and a description and saves, leaving the type unset; the
    // description shows in grid column 4 before the register saves.
    screen->setDialogRunner([](QDialog& dialog) {
        auto& window = static_cast<TfrmAgendamento&>(dialog);
        window.chooseDate(QDate(2024, 5, 10));
        window.descricao()->setText("FERIAS");
        window.gravar();
        return dialog.result();
    });
    QTest::mouseClick(screen->novoAgendamentoButton(), Qt::LeftButton);
    EXPECT_EQ(screen->agendaGrid()->model()->rowCount(), 1);
    EXPECT_EQ(screen->agendaGrid()->model()->index(0, 4).data().toString(), "FERIAS");
    screen->gravar();
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_AGENDA"), 1);

    // Double click edits the row; "Excluir Agendamento" asks and deletes on save.
    screen->alterar();
    // Editing needs the register back in edit mode after its save; the runner first checks that
    // the window opens with the stored description.
    screen->setDialogRunner([](QDialog& dialog) {
        auto& window = static_cast<TfrmAgendamento&>(dialog);
        EXPECT_EQ(window.descricao()->text(), "FERIAS");
        window.descricao()->setText("FERIAS COLETIVAS");
        window.gravar();
        return dialog.result();
    });
    screen->openAgenda(0);
    EXPECT_EQ(screen->agendaGrid()->model()->index(0, 4).data().toString(), "FERIAS COLETIVAS");
    screen->agendaGrid()->setCurrentIndex(screen->agendaGrid()->model()->index(0, 0));
    // The deletion is confirmed with Sim but, like additions, reaches the database only when
    // gravar runs.
    dialogs.answers = {true};
    QTest::mouseClick(screen->excluirAgendamentoButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs.last(), "Confirma a Exclusão do Agendamento Selecionado?");
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_AGENDA"), 1);
    screen->gravar();
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_AGENDA"), 0);
}
