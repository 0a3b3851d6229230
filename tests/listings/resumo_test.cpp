// The payroll summary: banknotes, filters and the printed summaries, opened
// from the main window's menu on a fresh database.
#include "ListingsFixture.h"
#include "calculation/TFuncoes.h"
#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/IniFile.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPrincipal.h"
#include "fixtures/TestDatabase.h"
#include "listings/ContagemNotas.h"
#include "listings/ResumoQuery.h"
#include "listings/TdmResumoFolha.h"
#include "listings/TfrmResumoFolha.h"
#include "platform/report/RenderedReport.h"
#include "reports/ReportUi.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace listings;

namespace {

// Counts of each note, 100,00 down to 0,01 (200,00 first when enabled).
QList<qint64> counts(const ContagemNotas& n)
{
    // The counts are returned in the order of notes(), which drives the expected lists below.
    QList<qint64> out;
    for (const auto& note : n.notes())
        out << note.count;
    return out;
}

// Each balance is counted separately in whole centavos, across the notes 100, 50, 20, 10, 5, 2, 1,
// 0,50, 0,25, 0,10, 0,05 and 0,01, with 200 placed first when enabled.
TEST(ContagemNotas, CountsInWholeCentavos)
{
    struct Case {
        QList<qint64> balances;
        bool twoHundred;
        QList<qint64> expected;
    };
    const QList<Case> cases = {
        // 1.234,56: twelve 100, one 20, one 10, two 2, one 0,50, one 0,05, one 0,01.
        {{123456}, false, {12, 0, 1, 1, 0, 2, 0, 1, 0, 0, 1, 1}},
        {{123456}, true, {6, 0, 0, 1, 1, 0, 2, 0, 1, 0, 0, 1, 1}},
        // A negative balance adds nothing; 0,30 is 0,25 + 0,05.
        {{-5000, 30}, false, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0}},
        // Amounts whose binary fractions would drift: 0,10 + 0,20 three times.
        {{30, 30, 30}, false, {0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 3, 0}},
    };
    for (const Case& c : cases) {
        ContagemNotas n(c.twoHundred);
        for (qint64 b : c.balances)
            n.add(b);
        EXPECT_EQ(counts(n), c.expected) << c.balances.first();
        // The total covers only positive balances: -5000 contributes 0, so that case totals 30
        // centavos.
        qint64 sum = 0;
        for (qint64 b : c.balances)
            sum += std::max<qint64>(0, b);
        EXPECT_EQ(n.totalCents(), sum);
    }
    // The default constructor leaves the 200 note out, so notes()[0] is the 100 note, with twelve
    // notes worth 1.200,00.
    ContagemNotas n;
    n.add(123456);
    EXPECT_EQ(ContagemNotas::description(n.notes()[0]), "100,00 x 12 = 1.200,00");
}

// The employee text "1, 2,3" becomes three parameters, FUNC0 to FUNC2. Types with onlyTypes false
// become an exclusion list. The department text is bound as DEPTO0 and never placed in the
// statement.
TEST(ResumoQuery, CodeListsAreParsedAndBound)
{
    TFiltrosResumoFunc f;
    f.competence = "03/2024";
    f.employees = "1, 2,3";
    f.types = "4";
    f.onlyTypes = false;
    f.departments = "01') or ('1'='1";
    const ResumoQuery q(f, 1, ResumoQuery::Kind::Detail);
    EXPECT_TRUE(q.sql().contains("FUNCIONARIO_FL in (:FUNC0, :FUNC1, :FUNC2)")) << q.sql().toStdString();
    EXPECT_TRUE(q.sql().contains("TIPOLANC_LF not in (:TIPO0)"));
    EXPECT_EQ(q.params().value("DEPTO0").toString(), "01') or ('1'='1");
    EXPECT_FALSE(q.sql().contains("'1'='1"));
    EXPECT_TRUE(q.sql().endsWith("order by FU.NOME_FU, FL.FUNCIONARIO_FL, LF.ORDEM_LF"));

    struct Bad {
        QString employees, types, competence, field;
    };
    // Each bad input names its field: a non-numeric employee, a type containing ';', month 13, and
    // a competence with only blanks in its mask.
    for (const Bad& b : QList<Bad>{{"1, x", "", "03/2024", "FUNCIONARIOS"},
                                   {"", "4;drop", "03/2024", "TIPOS"},
                                   {"", "", "13/2024", "COMPETENCIA"},
                                   {"", "", "  /    ", "COMPETENCIA"}}) {
        TFiltrosResumoFunc g;
        g.competence = b.competence;
        g.employees = b.employees;
        g.types = b.types;
        try {
            // A temporary is built only for its constructor, which checks the filters and throws.
            ResumoQuery(g, 1, ResumoQuery::Kind::General);
            ADD_FAILURE() << b.field.toStdString();
        } catch (const ResumoFilterError& e) {
            EXPECT_EQ(e.field(), b.field);
        }
    }
}

// The sheets are: sheet 1 for employee 1 with 1234,56; sheet 2 for employee 2 with 100,00 minus
// type 4's 300,00; and sheet 3 for employee 3 with 50,00 minus 10,00, all of order S. Sheet 4, of
// order A, holds 5,00 of type 2 for employee 3.
class ResumoScreen : public listings_test::MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // Two employees named ANA (codes 1 and 3) and BRUNO (2).
        employee(1, "ANA");
        employee(2, "BRUNO");
        employee(3, "ANA");
        sheet(1, 1, "S");
        sheet(2, 2, "S");
        sheet(3, 3, "S");
        sheet(4, 3, "A");
        line(1, 1, 1, "1234.56");
        line(2, 1, 1, "100.00");
        line(2, 2, 4, "300.00");  // BRUNO: -200,00
        line(3, 1, 1, "50.00");
        line(3, 2, 4, "10.00");
        line(4, 3, 2, "5.00");  // order "A"
    }

    void employee(int code, const QString& name)
    {
        execute("insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, STATUS_FU, SALARIO_FU, BANCO_FU, AGENCIA_FU, "
                "CONTA_FU, DIGITOCONTA_FU) values (1, :C, :N, 'A', 1500, '001', '1234', :K, '9')",
                {{"C", code}, {"N", name}, {"K", QString("555%1").arg(code)}});
    }
    void sheet(int code, int employee, const QString& order)
    {
        execute("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL, PERIODO_INI_FL, "
                "PERIODO_FIM_FL) values (:C, 1, :F, '03/2024', :O, '2024-03-01', '2024-03-31')",
                {{"C", code}, {"F", employee}, {"O", order}});
    }
    void line(int sheet, int order, int type, const QString& value)
    {
        // The value is converted from text as a decimal, so 1234.56 is stored without binary
        // rounding.
        execute("insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, VALOR_LF, QTDE_LF) values (:F, :O, :T, '2024-03-31', :V, 0)",
                {{"F", sheet}, {"O", order}, {"T", type}, {"V", fb::Value::decimalFromText(value)}});
    }

    // The clock is fixed at 02/04/2024 09:05. That drives the default competence of 04/2024 and
    // the "02/04/24 09:05" in the page header.
    TfrmResumoFolha* open()
    {
        auto* screen = openFromMenu<TfrmResumoFolha>("Resumo");
        if (screen) {
            screen->setClock([] { return QDateTime(QDate(2024, 4, 2), QTime(9, 5)); });
            screen->setPrintOutput(std::make_shared<textprinter::NullTextOutput>());
            screen->setProgramFolder(folder.path());
            screen->setReportUi(&ui);
        }
        return screen;
    }
    // Pages are trimmed to the document's own column count, because that width depends on the kind
    // of summary.
    QStringList print(TfrmResumoFolha* s, int kind, const QString& order = "S")
    {
        s->tipoRelatorio()->setCurrentIndex(kind);
        s->ordem()->setCurrentIndex(s->ordem()->findData(order));
        s->imprimir();
        QStringList all;
        for (const auto& page : s->lastDocument().pages)
            all << page.trimmedGrid(66, s->lastDocument().format.columns);
        return all;
    }

    QTemporaryDir folder;
};

TEST_F(ResumoScreen, PerEmployeeKeepsSameNameEmployeesApartAndCountsBanknotes)
{
    TfrmResumoFolha* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->competencia()->text(), "04/2024");
    s->competencia()->setText("03/2024");
    const QStringList page = print(s, 0);
    ASSERT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    const QString text = page.join("\n");
    EXPECT_TRUE(page[0].startsWith("RESUMO DOS LANCAMENTOS")) << page[0].toStdString();
    EXPECT_TRUE(page[0].endsWith("PADARIA PAO QUENTE - 02/04/24 09:05"));
    EXPECT_EQ(page[1], "COMPETENCIA: 03/2024-S");
    // ANA 00001 and ANA 00003 each get their own block with their own balance.
    EXPECT_TRUE(text.contains("00001-ANA")) << text.toStdString();
    EXPECT_TRUE(text.contains("00003-ANA"));
    int first = -1, third = -1, bruno = -1;
    for (int i = 0; i < page.size(); ++i) {
        if (page[i].startsWith("00001-ANA"))
            first = i;
        if (page[i].startsWith("00003-ANA"))
            third = i;
        if (page[i].startsWith("00002-BRUNO"))
            bruno = i;
    }
    ASSERT_GE(first, 0);
    ASSERT_GE(third, 0);
    // Blocks follow name, then code: employee 1, then employee 3 with the same name, then employee
    // 2, as in the query's order by NOME_FU, FUNCIONARIO_FL.
    EXPECT_LT(first, third);
    EXPECT_LT(third, bruno);
    EXPECT_TRUE(page[first].endsWith("1.234,56")) << page[first].toStdString();
    // Employee 3's balance is 50,00 - 10,00 = 40,00, printed on the line after its header.
    EXPECT_TRUE(page[third + 1].endsWith("40,00")) << page[third + 1].toStdString();
    EXPECT_TRUE(page[bruno + 1].endsWith("-200,00")) << page[bruno + 1].toStdString();
    // Negative balances count by default: 1.234,56 + 40,00 - 200,00.
    EXPECT_TRUE(text.contains(QRegularExpression("TOTAL FUNCIONARIOS: 3 +4.500,00 +TOTAL A PAGAR: +1.074,56")))
        << text.toStdString();
    // Only positive balances are counted in notes. 1.234,56 gives twelve 100 notes and one 20, and
    // 40,00 gives two 20 notes, so three 20 notes make 60,00. The total is 1.234,56 + 40,00 =
    // 1.274,56.
    EXPECT_TRUE(text.contains(QRegularExpression("100,00 x +12 = +1.200,00")));
    EXPECT_TRUE(text.contains(QRegularExpression("20,00 x +3 = +60,00")));
    EXPECT_TRUE(text.contains(QRegularExpression("TOTAL VALOR = +1.274,56")));
    // The statement is left in the program's folder.
    EXPECT_TRUE(QFile::exists(folder.filePath("sqlfolha.sql")));

    // Without totalizing negatives, BRUNO still prints -200,00 but adds nothing.
    s->totalizarNegativos()->setChecked(false);
    const QString off = print(s, 0).join("\n");
    EXPECT_TRUE(off.contains("-200,00"));
    // Leaving out employee 2's -200,00 raises the amount to pay to 1.234,56 + 40,00 = 1.274,56.
    EXPECT_TRUE(off.contains(QRegularExpression("TOTAL A PAGAR: +1.274,56"))) << off.toStdString();
    // Choosing a kind resets the tick; the synthetic total adds the negatives back.
    s->tipoRelatorio()->setCurrentIndex(2);
    EXPECT_TRUE(s->totalizarNegativos()->isChecked());
    s->totalizarNegativos()->setChecked(false);
    const QString synthetic = print(s, 2).join("\n");
    EXPECT_TRUE(synthetic.contains(QRegularExpression("Total Func.: 3 .*1.274,56"))) << synthetic.toStdString();
}

TEST_F(ResumoScreen, GeneralAndPerTypeSummaries)
{
    // Type 77 has no TIPOLANC row, yet its 12,00 is still listed under its code.
    line(1, 2, 77, "12.00");  // a type that was deleted
    execute("insert into TIPOLANC (CODIGO_TL, DESC_TL, DEBCRED_TL) values (78, 'DESCONTO VALE TRANSPORTE URBANO', 'D')");
    line(3, 3, 78, "7.00");
    TfrmResumoFolha* s = open();
    ASSERT_NE(s, nullptr);
    s->competencia()->setText("03/2024");
    s->tipoRelatorio()->setCurrentIndex(3);
    // Kind 3 both disables and unticks the negatives option.
    EXPECT_FALSE(s->totalizarNegativos()->isEnabled());
    EXPECT_FALSE(s->totalizarNegativos()->isChecked());
    const QStringList general = print(s, 3, "");
    ASSERT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    EXPECT_EQ(general[1], "COMPETENCIA: 03/2024 - TODOS OS TIPOS DE COMPETENCIA");
    const int salary = general.indexOf(QRegularExpression("^01-SAL.RIO.*"));
    const int advance = general.indexOf(QRegularExpression("^02-ADIANTAMENTO.*"));
    const int absences = general.indexOf(QRegularExpression("^04-FALTAS.*"));
    const int deleted = general.indexOf(QRegularExpression("^77-.*"));
    EXPECT_GT(advance, 0) << general.join("\n").toStdString();
    EXPECT_LT(advance, salary);
    EXPECT_LT(salary, absences);
    EXPECT_LT(absences, deleted);
    // Salary is 1.234,56 + 100,00 + 50,00 = 1.384,56. Adding the 5,00 advance gives credits of
    // 1.389,56. Debits are 300 + 10 + 12 + 7 = 329,00, which leaves a balance of 1.060,56.
    EXPECT_TRUE(general[salary].endsWith("1.384,56"));
    EXPECT_TRUE(general[deleted].endsWith("12,00"));
    const QString text = general.join("\n");
    EXPECT_TRUE(text.contains(QRegularExpression("TOTAL +1.389,56 +329,00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("SALDO +1.060,56")));

    const QStringList perType = print(s, 1, "S");
    const QString t = perType.join("\n");
    EXPECT_TRUE(t.contains(QRegularExpression("Total do tipo -> +0,00 +1.384,56"))) << t.toStdString();
    // With order S only, employee 1 appears under types 1 and 77, and employee 3 appears under
    // types 1, 4 and 78.
    EXPECT_EQ(t.count("00001-ANA"), 2);
    EXPECT_EQ(t.count("00003-ANA"), 3);
    // A long type description stops before the employee column.
    const int longType = perType.indexOf(QRegularExpression("^78-DESCONTO VALE TRANSP.*"));
    ASSERT_GE(longType, 0) << t.toStdString();
    // The description is cut to 23 characters plus a space, so the employee column starts at
    // column 24.
    EXPECT_EQ(perType[longType].left(24), "78-DESCONTO VALE TRANSP ");
    EXPECT_EQ(perType[longType].mid(24, 9), "00003-ANA");

    // Switching back to a per-employee kind restores the tick.
    s->tipoRelatorio()->setCurrentIndex(0);
    EXPECT_TRUE(s->totalizarNegativos()->isChecked());
}

TEST_F(ResumoScreen, BadListsAreRefusedAndAccountsListed)
{
    TfrmResumoFolha* s = open();
    ASSERT_NE(s, nullptr);
    s->competencia()->setText("03/2024");
    // A list with a non-numeric item is refused with a single message that quotes the item.
    s->funcionarios()->setText("1, dois");
    print(s, 0);
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_TRUE(dialogs.last().contains("dois"));
    dialogs.entries.clear();

    s->funcionarios()->setText("2, 3");
    // With the exception ticked, employees 2 and 3 are excluded, leaving employee 1. Kind 4 prints
    // bank 001, agency 1234, and account 5551 with check digit 9.
    s->excetoFuncionarios()->setChecked(true);
    const QString text = print(s, 4).join("\n");
    ASSERT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("00001-ANA +001-BANCO DO BRASIL +1234 +5551-9 +1.234,56"))) << text.toStdString();
    EXPECT_FALSE(text.contains("BRUNO"));

    s->competencia()->setText("05/2024");
    // No sheet exists for 05/2024, and the run ends with a single message.
    print(s, 0);
    ASSERT_EQ(dialogs.entries.size(), 1u);
}

TEST_F(ResumoScreen, LaserFeedsDetailBanknotesAndParameters)
{
    // The probe template has one band each for the detail, notes and parameters datasets. Each
    // band prints its fields separated by '|' so the values fed to the template can be read back.
    const QByteArray probe = R"(<report name="Probe">
  <band type="MasterData" name="M" height="5" dataset="frxDBDataset1"><text name="t" x="0" y="0" width="190" height="5">D:[FUNCIONARIO_FL]|[NOME_FU]|[VALOR_LF]</text></band>
  <band type="MasterData" name="N" height="5" dataset="frxNotas"><text name="n" x="0" y="0" width="190" height="5">N:[DESCRICAO]</text></band>
  <band type="MasterData" name="P" height="5" dataset="frxParametros"><text name="p" x="0" y="0" width="190" height="5">P:[COMPETENCIA]|[FUNCIONARIOS]|[TOTALIZAR_SALDO_NEG]|[TOT_SALDO_NEGATIVO]</text></band>
</report>)";
    // The probe is stored as report 9001 for frmResumoFolha but not as the standard one, so it is
    // reached only through ui.choice.
    execute("insert into REPORTS (CODIGO_RP, DESCRICAO_RP, ARQUIVO_RP, FORMULARIO_RP, PADRAO_RP, SISTEMA_RP) "
            "values (9001, 'PROBE', :A, 'frmResumoFolha', 0, 8)",
            {{"A", fb::Value::blob(probe)}});
    TfrmResumoFolha* s = open();
    ASSERT_NE(s, nullptr);
    s->competencia()->setText("03/2024");
    s->funcionarios()->setText("1");
    ui.choice = 9001;
    print(s, 5);
    ASSERT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    ASSERT_EQ(ui.previews, 1);
    const QString text = ui.texts.join("\n");
    EXPECT_TRUE(text.contains("D:1|ANA|")) << text.toStdString();
    EXPECT_TRUE(text.contains("N:100,00 x 12 = 1.200,00"));
    // The parameters record carries the competence, the employee filter as described text, and two
    // flags that read "S" here.
    EXPECT_TRUE(text.contains("P:03/2024|Apenas Funcionários: 1|S|S"));

    // The standard template runs on the same records.
    const int standard = int(dm.connection()
                                 .query("select CODIGO_RP from REPORTS where FORMULARIO_RP = 'frmResumoFolha' and PADRAO_RP = 1")
                                 .scalar(0)
                                 .toInt());
    ASSERT_GT(standard, 0);
    ui.choice = standard;
    ui.texts.clear();
    print(s, 5);
    ASSERT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    // The preview count keeps growing across runs, so the second print brings it to 2.
    EXPECT_EQ(ui.previews, 2);
    const QString standardText = ui.texts.join("\n");
    // With only employee 1 selected, the notes total equals that employee's 1.234,56.
    EXPECT_TRUE(standardText.contains("TOTAL VALOR = 1.234,56")) << standardText.toStdString();
    // The parameters record reaches the template's page header.
    EXPECT_TRUE(standardText.contains(QRegularExpression("Competência: 03/2024 +Ordem: S - "))) << standardText.toStdString();
}

}  // namespace
