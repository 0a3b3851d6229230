/*
 * Drives the employee register screen TfrmCadFunc and the search dialog TfrmPesqFuncionario the
 * way a user would, through their action methods, field widgets and the code box. Message boxes
 * are recorded by the fixture's dialogs helper, which also supplies the answers to confirmations.
 * The screen moves between browse, insert and edit on its RegisterButtonBar, and the tests check
 * which widgets each state enables. Saving runs input checks in a fixed order and stops at the
 * first failure with one message, keeping the state and the typed values; the CPF checks depend on
 * the VALIDAR_CPF parameter. The search tests cover name matching, status and company filters, and
 * how the chosen code reaches the register.
 */
#include "EmployeeFixture.h"

#include "employees/EmployeeChecks.h"
#include "employees/EmployeeSearch.h"
#include "employees/TfrmPesqFuncionario.h"

#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using core::RegisterButtonBar;
using employees::TfrmCadFunc;

namespace {

class EmployeeRegisterTest : public employees_test::EmployeeTest {
protected:
    // A new employee on the register with every required field filled.
    void startNew(TfrmCadFunc& screen, const QString& cpf = QStringLiteral("123.456.789-09"))
    {
        screen.novo();
        fillRequired(screen, cpf);
    }
    // The tests expect all four add and delete buttons of the benefit and agenda lists on while
    // inserting and all off while browsing.
    bool listButtonsEnabled(TfrmCadFunc& screen)
    {
        return screen.novoBeneficioButton()->isEnabled() && screen.novoAgendamentoButton()->isEnabled()
            && screen.excluirBeneficioButton()->isEnabled() && screen.excluirAgendamentoButton()->isEnabled();
    }
};

}  // namespace

TEST_F(EmployeeRegisterTest, OpensWithItsTabsBlueCaptionsAndParameters)
{
    TfrmCadFunc screen(dm);
    screen.show();
    EXPECT_EQ(screen.windowTitle(), "Cadastro de Funcionários");
    QStringList tabs;
    for (int i = 0; i < screen.tabs()->count(); ++i)
        tabs << screen.tabs()->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Informações Trabalhistas", "Informações Adicionais", "Observação",
                                 "Beneficios\\Lançamento Calculados", "Agendamento"}));
    EXPECT_EQ(screen.tabs()->currentIndex(), 0);
    for (const char* column : {"NOME_FU", "FUNCAO_FU", "SALARIO_FU", "CPF_FU", "DTADMISSAO_FU", "DTNASCTO_FU"})
        EXPECT_EQ(screen.caption(column)->palette().color(QPalette::WindowText), QColor(Qt::blue)) << column;
    EXPECT_NE(screen.caption("RG_FU")->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_TRUE(screen.field("TRIENIO_FU")->isHidden());  // parameter missing: hidden
    // The expected counts pin the option lists: five statuses and 27 entries for UF_FU.
    EXPECT_EQ(combo(screen, "STATUS_FU")->count(), 5);
    EXPECT_EQ(combo(screen, "TPAVISOPREVIO_FU")->itemText(1), "TRABALHAR 30 DIAS, 2 HORAS A MENOS POR DIA.");
    EXPECT_EQ(combo(screen, "UF_FU")->count(), 27);
    EXPECT_EQ(lookup(screen, "FUNCAO_FU")->list()->itemText(0), "CAIXA");

    // Browsing: fields cannot be typed, list buttons off, code box on.
    EXPECT_EQ(screen.buttons()->state(), RegisterButtonBar::State::Browse);
    EXPECT_TRUE(edit(screen, "NOME_FU")->isReadOnly());
    EXPECT_TRUE(screen.codeBox()->isEnabled());
    EXPECT_FALSE(screen.dependentesButton()->isEnabled());
    EXPECT_FALSE(listButtonsEnabled(screen));

    // A second screen is built after the parameter is written, because the first one was built
    // while it was missing.
    dm.WriteParam("CAD_FUNCIONARIO", "EXIBIR_TRIENIO", "S");
    TfrmCadFunc withTriennium(dm);
    withTriennium.show();
    EXPECT_FALSE(withTriennium.field("TRIENIO_FU")->isHidden());
    EXPECT_FALSE(withTriennium.caption("TRIENIO_FU")->isHidden());
}

TEST_F(EmployeeRegisterTest, NovoProposesTheNextCodeOfAllCompanies)
{
    TfrmCadFunc screen(dm);
    screen.show();
    screen.novo();
    // The proposed code is the next code over all companies, shown padded to five digits: 00001 on
    // an empty table, and 00009 once codes up to 8 exist.
    EXPECT_EQ(screen.codeBox()->text(), "00001");
    // desistir cancels the first insert so that novo can be called again.
    screen.desistir();
    for (int code = 1; code <= 7; ++code)
        insertEmployee(1, code, QString("FUNC %1").arg(code));
    insertEmployee(2, 8, "OUTRA EMPRESA");
    screen.novo();
    EXPECT_EQ(screen.codeBox()->text(), "00009");
    EXPECT_EQ(screen.buttons()->state(), RegisterButtonBar::State::Insert);
    EXPECT_EQ(combo(screen, "STATUS_FU")->currentData().toString(), "A");
    EXPECT_TRUE(screen.dependentesButton()->isEnabled());
    EXPECT_TRUE(listButtonsEnabled(screen));
    EXPECT_FALSE(screen.codeBox()->isEnabled());
    EXPECT_FALSE(screen.buttons()->excluir()->isEnabled());  // never for a new employee
}

TEST_F(EmployeeRegisterTest, LoadingByCode)
{
    insertEmployee(1, 4, "CARLA");
    TfrmCadFunc screen(dm);
    screen.show();

    // Zero and an empty box are both refused with the same message, and the shared employee set
    // stays closed.
    for (const char* typed : {"0", ""}) {
        dialogs.clear();
        screen.codeBox()->setText(typed);
        QTest::keyClick(screen.codeBox(), Qt::Key_Return);
        EXPECT_EQ(dialogs.last(), "Código inválido.") << typed;
        EXPECT_FALSE(dm.shared(core::SharedSet::Employee).isActive());
    }

    // Return in the code box loads the employee. The code is redisplayed padded, money is shown
    // with dot thousands and comma decimals, and dates as day/month/year.
    screen.codeBox()->setText("4");
    QTest::keyClick(screen.codeBox(), Qt::Key_Return);
    EXPECT_EQ(edit(screen, "NOME_FU")->text(), "CARLA");
    EXPECT_EQ(screen.codeBox()->text(), "00004");
    EXPECT_EQ(screen.buttons()->state(), RegisterButtonBar::State::Browse);
    EXPECT_EQ(edit(screen, "SALARIO_FU")->text(), "1.500,00");
    EXPECT_EQ(edit(screen, "DTADMISSAO_FU")->text(), "02/01/2020");
    EXPECT_EQ(lookup(screen, "FUNCAO_FU")->list()->currentText(), "CAIXA");

    // A code nobody has: a new employee with that code and status "A".
    screen.codeBox()->setText("77");
    QTest::keyClick(screen.codeBox(), Qt::Key_Return);
    EXPECT_EQ(screen.buttons()->state(), RegisterButtonBar::State::Insert);
    EXPECT_TRUE(edit(screen, "NOME_FU")->text().isEmpty());
    EXPECT_EQ(combo(screen, "STATUS_FU")->currentData().toString(), "A");
    EXPECT_TRUE(listButtonsEnabled(screen));
    // fillRequired supplies every field gravar checks. Code 77 is therefore saved in company 1
    // with status A, after which the screen is back to browse with all list buttons off.
    fillRequired(screen);
    screen.gravar();
    EXPECT_EQ(count("select count(*) from FUNCIONARIO where CODIGO_FU = 77 and EMPRESA_FU = 1 and STATUS_FU = 'A'"), 1);
    EXPECT_EQ(screen.buttons()->state(), RegisterButtonBar::State::Browse);
    EXPECT_FALSE(listButtonsEnabled(screen));
    EXPECT_FALSE(screen.dependentesButton()->isEnabled());
}

TEST_F(EmployeeRegisterTest, GravarChecksInOrderWithTheirTexts)
{
    struct Case {
        const char* column;
        const char* expected;
    };
    // The array order is the order gravar checks in. Each case empties one field of a complete
    // form and expects exactly one warning with that field's text, the screen staying in insert.
    const Case cases[] = {
        {"NOME_FU", "Preencher o Nome !"},
        {"FUNCAO_FU", "Preencher a Função !"},
        {"SALARIO_FU", "Preencher o Salário !"},
        {"DTADMISSAO_FU", "Preencher a Data de Admissão !"},
        {"CPF_FU", "Preencher o CPF !"},
        {"DTNASCTO_FU", "Preencher a Data de Nascimento !"},
    };
    TfrmCadFunc screen(dm);
    screen.show();
    startNew(screen);
    for (const Case& c : cases) {
        fillRequired(screen);
        // Lookup fields are emptied by clearing their code, plain edits by clearing the text.
        if (auto* field = lookup(screen, c.column))
            field->setCode(QString());
        else
            edit(screen, c.column)->clear();
        dialogs.clear();
        screen.gravar();
        ASSERT_EQ(dialogs.entries.size(), 1u) << c.column;
        EXPECT_EQ(dialogs.entries[0].kind, "warning");
        EXPECT_EQ(dialogs.last(), QString::fromUtf8(c.expected));
        EXPECT_EQ(screen.buttons()->state(), RegisterButtonBar::State::Insert);
    }
    // Several missing: the first in order wins.
    edit(screen, "DTNASCTO_FU")->clear();
    edit(screen, "NOME_FU")->clear();
    screen.gravar();
    EXPECT_EQ(dialogs.last(), "Preencher o Nome !");

    // Dismissed without a dismissal date.
    fillRequired(screen);
    // Status D needs a dismissal date; the refusal leaves the first tab showing.
    combo(screen, "STATUS_FU")->setCurrentIndex(combo(screen, "STATUS_FU")->findData("D"));
    screen.gravar();
    EXPECT_EQ(dialogs.last(), "Para o Funcionário com Status \"DEMITIDO\" a Data de Demissão deve ser preenchida!");
    EXPECT_EQ(screen.tabs()->currentIndex(), 0);

    // A date that is no date stops the save before the checks.
    edit(screen, "DTDEMISSAO_FU")->setText("31/02/2024");
    screen.gravar();
    EXPECT_EQ(dialogs.last(), "'31/02/2024' não é uma data válida");
    EXPECT_EQ(count("select count(*) from FUNCIONARIO"), 0);

    edit(screen, "DTDEMISSAO_FU")->setText("29/02/2024");
    screen.gravar();
    // The stored row shows how form values reach the columns: the formatted salary becomes
    // 1850.75, the apostrophe in the name is kept, and the function is stored by its code '02'.
    EXPECT_EQ(count("select count(*) from FUNCIONARIO where STATUS_FU = 'D' and DTDEMISSAO_FU = '2024-02-29' "
                    "and SALARIO_FU = 1850.75 and NOME_FU = 'JOÃO D''ÁVILA' and FUNCAO_FU = '02'"),
              1);
}

TEST_F(EmployeeRegisterTest, CpfDuplicatesByStatusCompanyAndParameter)
{
    struct Case {
        const char* status;
        int company;
        bool validate;
        bool refused;
    };
    // A duplicate CPF is refused only when the other employee is in company 1, its status is
    // anything but D, and VALIDAR_CPF is S.
    const Case cases[] = {
        {"A", 1, true, true}, {"F", 1, true, true}, {"T", 1, true, true}, {"B", 1, true, true},
        {"D", 1, true, false}, {"A", 2, true, false}, {"A", 1, false, false},
    };
    // Each case empties the table and inserts the other employee with a fresh code (101, 102, and
    // so on), so the message must name that case's code.
    int code = 100;
    for (const Case& c : cases) {
        execute("delete from FUNCIONARIO");
        insertEmployee(c.company, ++code, "OUTRO", "111.444.777-35", c.status);
        dm.WriteParam("CAD_FUNCIONARIO", "VALIDAR_CPF", c.validate ? "S" : "N");
        TfrmCadFunc screen(dm);
        screen.show();
        startNew(screen, "111.444.777-35");
        dialogs.clear();
        screen.gravar();
        const QString message = QString("Existe um funcionário \"ATIVO\" cadastrado nesse CPF com o código: %1").arg(code);
        if (c.refused) {
            EXPECT_EQ(dialogs.last(), message) << c.status << c.company;
            EXPECT_EQ(count("select count(*) from FUNCIONARIO"), 1);
        } else {
            EXPECT_TRUE(dialogs.entries.empty()) << c.status << c.company << dialogs.last().toStdString();
            EXPECT_EQ(count("select count(*) from FUNCIONARIO"), 2);
        }
    }
}

TEST_F(EmployeeRegisterTest, CpfComparedByDigitsAndCheckedForItsCheckDigits)
{
    const QString duplicate = QString("Existe um funcionário \"ATIVO\" cadastrado nesse CPF com o código: 7");
    const QString invalid = employees::EmployeeChecks::invalidCpfMessage();
    struct Case {
        const char* stored;  // employee 7 of the company
        const char* typed;
        bool validate;       // parameter VALIDAR_CPF
        QString message;     // empty: saved
    };
    // Separators and spaces are ignored when comparing with the stored CPF, so the first three
    // cases are duplicates. With VALIDAR_CPF off a duplicate passes, but a CPF whose check digits
    // fail is refused either way. A different, well-formed CPF is saved, while ten digits,
    // fourteen digits or a letter are invalid. An empty message means the save must succeed.
    const Case cases[] = {
        {"52998224725", "529.982.247-25", true, duplicate},
        {"529.982.247-25", "52998224725", true, duplicate},
        {"529 982 247 25", " 52998224725", true, duplicate},
        {"52998224725", "529.982.247-25", false, ""},
        {"52998224725", "390.533.447-05", true, ""},
        {"52998224725", "529.982.247-26", true, invalid},
        {"52998224725", "529.982.247-26", false, invalid},
        {"52998224725", "5299822472", true, invalid},           // ten digits
        {"52998224725", "11222333000181", true, invalid},       // a CNPJ is no CPF
        {"52998224725", "52A.982.247-25", true, invalid},
    };
    for (const Case& c : cases) {
        execute("delete from FUNCIONARIO");
        insertEmployee(1, 7, "OUTRO", c.stored);
        dm.WriteParam("CAD_FUNCIONARIO", "VALIDAR_CPF", c.validate ? "S" : "N");
        TfrmCadFunc screen(dm);
        screen.show();
        // The case's CPF is typed into an otherwise complete new employee.
        startNew(screen, c.typed);
        dialogs.clear();
        screen.gravar();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.entries.empty()) << c.typed << dialogs.last().toStdString();
            EXPECT_EQ(count("select count(*) from FUNCIONARIO"), 2) << c.typed;
        } else {
            EXPECT_EQ(dialogs.last(), c.message) << c.typed;
            EXPECT_EQ(count("select count(*) from FUNCIONARIO"), 1) << c.typed;
            EXPECT_EQ(edit(screen, "CPF_FU")->text(), QString(c.typed)) << c.typed;  // nothing lost
            EXPECT_EQ(screen.buttons()->state(), RegisterButtonBar::State::Insert);
        }
    }

    // An employee stored with a wrong CPF can still be changed as long as
    // the CPF stays; changing it to another wrong one is refused.
    execute("delete from FUNCIONARIO");
    insertEmployee(1, 8, "ANTIGO", "111.111.111-12");
    TfrmCadFunc screen(dm);
    screen.show();
    // typeCode loads employee 8 through the code box, and alterar then enters edit.
    typeCode(screen, 8);
    screen.alterar();
    edit(screen, "NOME_FU")->setText("ANTIGO RENOMEADO");
    dialogs.clear();
    screen.gravar();
    // The stored CPF is not rechecked while it stays unchanged, so the rename is saved without any
    // dialog.
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    EXPECT_EQ(text("select NOME_FU from FUNCIONARIO where CODIGO_FU = 8"), "ANTIGO RENOMEADO");
    screen.alterar();
    edit(screen, "CPF_FU")->setText("111.111.111-13");
    screen.gravar();
    EXPECT_EQ(dialogs.last(), invalid);
    // The refused save leaves the stored CPF untouched.
    EXPECT_EQ(text("select CPF_FU from FUNCIONARIO where CODIGO_FU = 8"), "111.111.111-12");
}

TEST_F(EmployeeRegisterTest, DeclaredDependantsMustBeListed)
{
    TfrmCadFunc screen(dm);
    screen.show();
    startNew(screen);
    employees::TdmFuncionario& data = screen.data();
    data.NewDependent();
    data.dependants().setValue("NOME_FD", "LUCAS");
    data.dependants().setValue("DTNASC_FD", QDateTime(QDate(2016, 1, 2), QTime(0, 0)));
    data.dependants().post();

    // One dependant is listed but two are declared, so the save is refused with an error dialog
    // and nothing is written.
    edit(screen, "NUMDEPEND_FU")->setText("2");
    screen.gravar();
    EXPECT_EQ(dialogs.last(), "Foi informado que existem dependentes mas, não tem nenhum cadastrado!");
    EXPECT_EQ(dialogs.entries.back().kind, "error");
    EXPECT_EQ(count("select count(*) from FUNCIONARIO"), 0);

    // With zero declared, the listed dependant is saved together with the new employee, which got
    // code 1.
    edit(screen, "NUMDEPEND_FU")->setText("0");
    dialogs.clear();
    screen.gravar();
    EXPECT_TRUE(dialogs.entries.empty());
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_DEPEND where CODFUNCIONARIO_FD = 1 and NOME_FD = 'LUCAS'"), 1);
}

TEST_F(EmployeeRegisterTest, FixedEntriesOnTheBenefitsTab)
{
    TfrmCadFunc screen(dm);
    screen.show();
    startNew(screen);
    QAbstractItemModel* grid = screen.fixedEntriesGrid()->model();
    // novoBeneficio appends a grid row with column 4 as the order and column 2 as the quantity.
    // Column 0 takes the type code and column 1 then shows its description.
    auto addEntry = [&](const QString& type, const QString& order) {
        screen.novoBeneficio();
        const int row = grid->rowCount() - 1;
        EXPECT_EQ(grid->index(row, 4).data().toString(), "S");  // the default order
        EXPECT_EQ(grid->index(row, 2).data().toString(), "1");  // and quantity
        if (!type.isEmpty())
            grid->setData(grid->index(row, 0), type);
        grid->setData(grid->index(row, 4), order);
    };
    addEntry("9084", "S");
    EXPECT_EQ(grid->index(0, 1).data().toString(), "CALCULAR TRIÊNIO");
    addEntry("", "S");  // left without a type
    addEntry("9084", "D");
    addEntry("9084", "S");
    // The row without a type is dropped, then the second 9084 S is caught. The error switches to
    // the benefits tab at index 3 and nothing is saved.
    screen.gravar();
    EXPECT_EQ(dialogs.last(), "Já existe um lançamento com esse código");
    EXPECT_EQ(dialogs.entries.back().kind, "error");
    EXPECT_EQ(screen.tabs()->currentIndex(), 3);
    EXPECT_EQ(count("select count(*) from FUNCIONARIO"), 0);
    EXPECT_EQ(grid->rowCount(), 3);  // the entry without type is gone already

    // Row 2 is the second 9084 S. Deleting it asks for confirmation, answered yes through
    // dialogs.answers, and the next save writes the two 9084 rows with orders S and D.
    screen.fixedEntriesGrid()->setCurrentIndex(grid->index(2, 0));
    dialogs.answers = {true};
    screen.excluirBeneficio();
    EXPECT_EQ(dialogs.last(), "Confirma a Exclusão do Lançamento Selecionado?");
    screen.gravar();
    EXPECT_EQ(count("select count(*) from FUNCIONARIO"), 1);
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_LANCFOLHA where CODFUNC_FL = 1 and TIPOLANC_FL = 9084 "
                    "and EMPRESA_FL = 1"),
              2);
}

TEST_F(EmployeeRegisterTest, DeletionRefusedWithSheetsAndConfirmedWithout)
{
    insertEmployee(1, 4, "CARLA");
    insertEmployee(1, 5, "DIEGO");
    execute("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL) "
            "values (1, 1, 4, '01/2024', 'S')");
    TfrmCadFunc screen(dm);
    screen.show();
    typeCode(screen, 4);
    // Delete stays off while browsing and comes on only after alterar.
    EXPECT_FALSE(screen.buttons()->excluir()->isEnabled());
    screen.alterar();
    EXPECT_EQ(screen.buttons()->state(), RegisterButtonBar::State::Edit);
    EXPECT_TRUE(screen.buttons()->excluir()->isEnabled());

    // A No answer stops after the confirmation. With Yes, employee 4's sheet in FOLHA gets the
    // deletion refused.
    dialogs.answers = {false};
    screen.excluir();
    EXPECT_EQ(dialogs.texts(), QStringList{"Confirma exclusão do funcionário ?"});
    dialogs.answers = {true};
    screen.excluir();
    EXPECT_EQ(dialogs.last(), "Exclusão não permitida. Já existem lançamentos para este funcionário.");
    EXPECT_EQ(count("select count(*) from FUNCIONARIO where CODIGO_FU = 4"), 1);

    // Employee 5 has no sheet, so the deletion goes through and is logged as EXCLUIDO under key
    // 1|5. The screen returns to browse with empty fields.
    screen.desistir();
    typeCode(screen, 5);
    screen.alterar();
    dialogs.answers = {true};
    screen.excluir();
    EXPECT_EQ(count("select count(*) from FUNCIONARIO where CODIGO_FU = 5"), 0);
    EXPECT_EQ(count("select count(*) from LOG where ARQUIVO_LG = 'FUNCIONARIO' and CHAVE_LG = '1|5' "
                    "and CAMPO_LG = 'EXCLUIDO'"),
              1);
    EXPECT_EQ(screen.buttons()->state(), RegisterButtonBar::State::Browse);
    EXPECT_TRUE(edit(screen, "NOME_FU")->text().isEmpty());
    EXPECT_FALSE(screen.dependentesButton()->isEnabled());
}

TEST_F(EmployeeRegisterTest, EditingLogsChangedColumnsAndDesistirDiscards)
{
    insertEmployee(1, 4, "CARLA");
    TfrmCadFunc screen(dm);
    screen.show();
    typeCode(screen, 4);
    EXPECT_TRUE(edit(screen, "NOME_FU")->isReadOnly());  // typing does not start an edit
    screen.alterar();
    EXPECT_FALSE(edit(screen, "NOME_FU")->isReadOnly());
    EXPECT_FALSE(screen.codeBox()->isEnabled());
    edit(screen, "NOME_FU")->setText("DESCARTADO");
    screen.data().NewDependent();
    screen.data().dependants().setValue("NOME_FD", "DESCARTADO");
    screen.data().dependants().post();
    screen.novoBeneficio();
    // desistir throws away every pending change: the typed name, the new dependant and the new
    // benefit row.
    screen.desistir();
    EXPECT_EQ(edit(screen, "NOME_FU")->text(), "CARLA");
    EXPECT_EQ(screen.data().dependants().rowCount(), 0);
    EXPECT_EQ(screen.fixedEntriesGrid()->model()->rowCount(), 0);  // all the lists go back

    screen.alterar();
    edit(screen, "SALARIO_FU")->setText("2.000,00");
    // Quotes and semicolons in the note must come back from the column exactly as typed.
    qobject_cast<QPlainTextEdit*>(screen.field("OBS_FU"))->setPlainText("x'); drop table FUNCIONARIO; --");
    screen.gravar();
    EXPECT_EQ(text("select OBS_FU from FUNCIONARIO where CODIGO_FU = 4"), "x'); drop table FUNCIONARIO; --");
    // Only changed columns get a LOG row, each with old and new value. The salary is logged as
    // 1500 and 2000, without the screen's formatting.
    const auto rows = dm.connection()
                          .query("select CAMPO_LG, VALORANTIGO_LG, VALORATUAL_LG from LOG "
                                 "where ARQUIVO_LG = 'FUNCIONARIO' and CHAVE_LG = '1|4' order by CAMPO_LG")
                          .rows;
    ASSERT_EQ(rows.size(), 2u);  // only what changed
    EXPECT_EQ(rows[0][0].toString(), "OBS_FU");
    EXPECT_EQ(rows[1][0].toString(), "SALARIO_FU");
    EXPECT_EQ(rows[1][1].toString(), "1500");
    EXPECT_EQ(rows[1][2].toString(), "2000");
}

TEST_F(EmployeeRegisterTest, DatabaseErrorIsShownAsRaisedAndTheEditKept)
{
    executeDdl("create exception E_TESTE 'FUNCIONARIO BLOQUEADO'");
    executeDdl("create trigger FUNCIONARIO_RECUSA for FUNCIONARIO before insert as begin exception E_TESTE; end");
    TfrmCadFunc screen(dm);
    screen.show();
    startNew(screen);
    screen.data().NewAgendaEntry();  // the agenda goes with the employee
    screen.data().SetAgendaDate(QDate(2024, 1, 31));
    screen.data().agenda().setValue("DESC_AGENDAMENTO_FA", "EXAME");
    screen.data().agenda().post();
    // The trigger's text reaches an error dialog. The screen stays in insert with the typed name,
    // and the agenda entry is not written without its employee.
    screen.gravar();
    EXPECT_EQ(dialogs.entries.back().kind, "error");
    EXPECT_TRUE(dialogs.last().contains("FUNCIONARIO BLOQUEADO")) << dialogs.last().toStdString();
    EXPECT_EQ(screen.buttons()->state(), RegisterButtonBar::State::Insert);
    EXPECT_EQ(edit(screen, "NOME_FU")->text(), "JOÃO D'ÁVILA");
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_AGENDA"), 0);

    executeDdl("drop trigger FUNCIONARIO_RECUSA");
    // A second gravar, with nothing entered again, writes both the employee and the agenda entry.
    screen.gravar();
    EXPECT_EQ(count("select count(*) from FUNCIONARIO"), 1);
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_AGENDA where FUNCIONARIO_FA = 1"), 1);
    EXPECT_EQ(screen.buttons()->state(), RegisterButtonBar::State::Browse);
}

TEST_F(EmployeeRegisterTest, PhotoIsPickedOnlyWhileEditing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("foto.png");
    QImage image(20, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    // A real image file is needed so the screen has a picture to load and show.
    ASSERT_TRUE(image.save(file));

    TfrmCadFunc screen(dm);
    screen.show();
    screen.setPhotoFile(file);  // browsing: ignored
    EXPECT_TRUE(edit(screen, "FOTO_FU")->text().isEmpty());
    startNew(screen);
    // For a new employee the photo stays hidden and FOTO_FU cannot be typed. setPhotoFile fills
    // it, and the save stores the file path.
    EXPECT_TRUE(screen.photo()->isHidden());
    EXPECT_TRUE(edit(screen, "FOTO_FU")->isReadOnly());
    screen.setPhotoFile(file);
    EXPECT_FALSE(screen.photo()->isHidden());
    screen.gravar();
    EXPECT_EQ(text("select FOTO_FU from FUNCIONARIO"), file);

    screen.desistir();
    // Loading an employee with a stored path shows the picture; loading one without hides it.
    typeCode(screen, 1);
    EXPECT_FALSE(screen.photo()->isHidden());
    EXPECT_FALSE(screen.photo()->pixmap().isNull());
    insertEmployee(1, 2, "SEM FOTO");
    typeCode(screen, 2);
    EXPECT_TRUE(screen.photo()->isHidden());
}

TEST_F(EmployeeRegisterTest, SearchDialogListsByContainedNameAndStatus)
{
    insertEmployee(1, 1, "MARIA DA SILVA");
    insertEmployee(1, 2, "ANA MARIA", QString(), "F");
    insertEmployee(1, 3, "JOSÉ D'ÁVILA", QString(), "D");
    // The names include an apostrophe, a percent sign and a MARIA in company 2, to test literal
    // matching and the company filter.
    insertEmployee(1, 4, "CEM%");
    insertEmployee(2, 5, "MARIA DE OUTRA EMPRESA");

    employees::TfrmPesqFuncionario dialog(dm.connection(), 1);
    EXPECT_EQ(dialog.windowTitle(), "Pesquisa Funcionários");
    EXPECT_EQ(dialog.status()->currentText(), "Ativo");
    EXPECT_EQ(dialog.rowCount(), 0);  // nothing until "Pesquisar"
    QStringList offered;
    for (int i = 0; i < dialog.status()->count(); ++i)
        offered << dialog.status()->itemText(i);
    EXPECT_EQ(offered, (QStringList{"Todos", "Ativo", "Afastado", "Demitido", "Transferido"}));
    dialog.ok();
    EXPECT_NE(dialog.result(), QDialog::Accepted);  // an empty list chooses nothing

    // Sets the name and status, runs pesquisar and returns the name column of the grid in row
    // order, which the expectations show sorted by name.
    auto names = [&](const QString& name, const QString& status) {
        dialog.nome()->setText(name);
        dialog.status()->setCurrentIndex(dialog.status()->findText(status));
        dialog.pesquisar();
        QStringList out;
        for (int row = 0; row < dialog.grid()->model()->rowCount(); ++row)
            out << dialog.grid()->model()->index(row, 1).data().toString();
        return out;
    };
    EXPECT_EQ(names("", "Todos"), (QStringList{"ANA MARIA", "CEM%", "JOSÉ D'ÁVILA", "MARIA DA SILVA"}));
    // The name matches anywhere inside, so ANA MARIA is found by MARIA.
    EXPECT_EQ(names("MARIA", "Todos"), (QStringList{"ANA MARIA", "MARIA DA SILVA"}));
    EXPECT_EQ(names("MARIA", "Ativo"), QStringList{"MARIA DA SILVA"});
    EXPECT_EQ(names("maria", "Todos"), QStringList{});  // letter case as typed
    EXPECT_EQ(names("D'Á", "Demitido"), QStringList{"JOSÉ D'ÁVILA"});
    EXPECT_EQ(names("%", "Todos"), QStringList{"CEM%"});  // a literal percent sign
    // Quote characters in the name are matched as plain text, so this finds nothing.
    EXPECT_EQ(names("' or '1'='1", "Todos"), QStringList{});
    // With status and company given, the generated SQL passes name, status and company as
    // parameters, and LIKE uses a backslash escape.
    EXPECT_EQ(employees::EmployeeSearch::sql({"X", "A", 1}),
              "SELECT CODIGO_FU, NOME_FU, STATUS_FU FROM FUNCIONARIO where nome_fu like :NOME escape '\\' "
              "and status_fu = :STATUS and empresa_fu = :EMPRESA ORDER BY NOME_FU");

    // A click on a column title sorts the list in memory, codes as numbers.
    insertEmployee(1, 10, "ZECA");
    names("", "Todos");
    dialog.grid()->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(dialog.grid()->model()->index(0, 0).data().toString(), "10");
    dialog.grid()->sortByColumn(0, Qt::AscendingOrder);
    // Ascending by code the rows are 1, 2, 3, 4 and 10, so row 2 holds code 3, which ok returns.
    dialog.grid()->setCurrentIndex(dialog.grid()->model()->index(2, 0));
    dialog.ok();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosenCode(), 3);

    // Any company when none is given.
    employees::TfrmPesqFuncionario everyCompany(dm.connection(), 0);
    everyCompany.nome()->setText("OUTRA");
    everyCompany.pesquisar();
    EXPECT_EQ(everyCompany.rowCount(), 1);
}

TEST_F(EmployeeRegisterTest, PesquisarLoadsTheChosenEmployee)
{
    insertEmployee(1, 12, "BRUNO");
    TfrmCadFunc screen(dm);
    screen.show();
    // The runner stands in for running the search dialog. It searches for BRU and accepts, so
    // pesquisar loads code 12 into the register.
    screen.setDialogRunner([](QDialog& dialog) {
        auto& search = static_cast<employees::TfrmPesqFuncionario&>(dialog);
        search.nome()->setText("BRU");
        search.pesquisar();
        search.ok();
        return dialog.result();
    });
    screen.pesquisar();
    EXPECT_EQ(screen.codeBox()->text(), "00012");
    EXPECT_EQ(edit(screen, "NOME_FU")->text(), "BRUNO");

    // A rejected dialog leaves the employee already loaded in place.
    screen.setDialogRunner([](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    });
    screen.pesquisar();
    EXPECT_EQ(screen.codeBox()->text(), "00012");
}
