// The employee listing: agenda dates, the summary listing and the hand-over
// to the external form printer, opened from the main window's menu.
#include "ListingsFixture.h"
#include "calculation/TFuncoes.h"
#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/IniFile.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPrincipal.h"
#include "fixtures/TestDatabase.h"
#include "listings/TdmRelFuncionarios.h"
#include "listings/TfrmRelFuncionarios.h"
#include "platform/report/RenderedReport.h"
#include "platform/textprinter/LayoutFiles.h"
#include "reports/ReportUi.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace listings;

namespace {

TEST(AgendaDates, DayClampedAndZeroAsWildcard)
{
    const QDate today(2024, 2, 10);
    struct Case {
        int day, month, year;
        QDate from, to;
        QDate expected;  // invalid: left out
    };
    const QList<Case> cases = {
        {31, 0, 0, {}, {}, QDate(2024, 2, 29)},          // this month, its last day
        {31, 4, 2024, {}, {}, QDate(2024, 4, 30)},       // never stops the listing
        {30, 1, 2024, QDate(2024, 1, 25), QDate(2024, 2, 5), QDate(2024, 1, 30)},  // whole dates
        {3, 2, 2024, QDate(2024, 1, 25), QDate(2024, 2, 5), QDate(2024, 2, 3)},
        {10, 2, 2024, QDate(2024, 1, 25), QDate(2024, 2, 5), QDate()},
        {31, 0, 0, QDate(2024, 1, 25), QDate(2024, 2, 5), QDate(2024, 1, 31)},   // any month, any year
        {28, 0, 2023, QDate(2024, 1, 25), QDate(2024, 2, 5), QDate()},
    };
    for (const Case& c : cases) {
        const std::optional<QDate> d = TdmRelFuncionarios::agendaDate(c.day, c.month, c.year, c.from, c.to, today);
        EXPECT_EQ(d.value_or(QDate()), c.expected) << c.day << "/" << c.month << "/" << c.year;
    }
}

class ListingScreen : public listings_test::MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        employee(1, "ANA", "A");
        employee(2, "BRUNO", "D");
        employee(3, "CARLA", "T");
        agenda(1, 1, 31, 0, 0);
        agenda(2, 1, 30, 1, 2024);
        agenda(3, 2, 10, 2, 2024);
    }
    void employee(int code, const QString& name, const QString& status)
    {
        execute("insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, STATUS_FU, SALARIO_FU, DTADMISSAO_FU, "
                "CTPS_FU, CTPSS_FU) values (1, :C, :N, :S, 1000.50, '2023-05-02', '123', '45')",
                {{"C", code}, {"N", name}, {"S", status}});
    }
    void agenda(int id, int employee, int day, int month, int year)
    {
        execute("insert into FUNCIONARIO_AGENDA (ID_FA, FUNCIONARIO_FA, EMPRESA_FA, DIA_FA, MES_FA, ANO_FA, "
                "DESC_AGENDAMENTO_FA) values (:I, :F, 1, :D, :M, :Y, :T)",
                {{"I", id}, {"F", employee}, {"D", day}, {"M", month}, {"Y", year}, {"T", QString("AG%1").arg(id)}});
    }
    TfrmRelFuncionarios* open()
    {
        auto* s = openFromMenu<TfrmRelFuncionarios>("Listagem dos Funcionários");
        if (s) {
            s->setClock([] { return QDateTime(QDate(2024, 2, 10), QTime(8, 30)); });
            s->setPrintOutput(std::make_shared<textprinter::NullTextOutput>());
            s->setProgramFolder(folder.path());
            s->setReportUi(&ui);
        }
        return s;
    }

    QTemporaryDir folder;
};

// The agenda date range is 25/01 to 05/02 and every status is listed, so the rows of all three
// employees are candidates before their dates are tested.
TEST_F(ListingScreen, AgendaRangeComparesWholeDates)
{
    TfrmRelFuncionarios* s = open();
    ASSERT_NE(s, nullptr);
    // With status(0) unticked no status filter applies, so employees with status D and T take part
    // as well as the active one.
    s->agendamento()->setChecked(true);
    s->status(0)->setChecked(false);  // every status
    s->agendaInicial()->setText("25/01/2024");
    s->agendaFinal()->setText("05/02/2024");
    // Passing false sends printing through the report UI rather than the text printer; the agenda
    // records are built even though no template exists for them.
    s->imprimir(false);
    // No template for the agenda key: the report component says so.
    const core::RecordSet& rows = s->agendaRecords();
    // Employee 2's 30/01 and employee 1's wildcard day 31, resolved to 31/01, fall inside the
    // range. Employee 3's 10/02 does not, so two rows remain, sorted by date.
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.valueAt(0, rows.fieldIndex("DATA_FORMATADA")).toDate(), QDate(2024, 1, 30));
    EXPECT_EQ(rows.valueAt(1, rows.fieldIndex("DATA_FORMATADA")).toDate(), QDate(2024, 1, 31));

    // Without a range the odd row (day 31, month 0) lands on this month's last day.
    s->agendaInicial()->clear();
    s->agendaFinal()->clear();
    s->imprimir(false);
    ASSERT_EQ(s->agendaRecords().rowCount(), 3);
    // Index 2 is the last row by date: the wildcard row now resolves against the clock's February
    // 2024 and lands on 29/02.
    EXPECT_EQ(s->agendaRecords().valueAt(2, rows.fieldIndex("DATA_FORMATADA")).toDate(), QDate(2024, 2, 29));
}

// The default tick on status(0) limits the listing to status A, which only employee 1 has, so the
// page total is 1.
TEST_F(ListingScreen, SummaryListingByStatus)
{
    TfrmRelFuncionarios* s = open();
    ASSERT_NE(s, nullptr);
    // Passing true prints through the text output; the page is read back as a grid of 66 lines by
    // 136 columns.
    s->imprimir(true);
    ASSERT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    QString text = s->lastDocument().pages[0].trimmedGrid(66, 136).join("\n");
    EXPECT_TRUE(text.contains("ANA")) << text.toStdString();
    EXPECT_FALSE(text.contains("BRUNO"));
    EXPECT_TRUE(text.contains("Total Funcionarios: 1"));
    // The filters used close the listing; the statement is left for support.
    EXPECT_TRUE(text.contains(QRegularExpression("(?m)^Informacoes Complementares: ?\\n {9}Status: 'A'$"))) << text.toStdString();
    // Each run writes the statement to SQL/qryFuncionarios.sql under the program folder. The
    // status list is bound as STATUS0, and its value is echoed as a `--STATUS0: A` comment line.
    QFile trace(folder.filePath("SQL/qryFuncionarios.sql"));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QString traced = QString::fromUtf8(trace.readAll());
    EXPECT_TRUE(traced.contains("and f.status_fu in (:STATUS0)")) << traced.toStdString();
    EXPECT_TRUE(traced.contains("--STATUS0: A"));
    // A second trace file with the _Otimizado suffix is written beside the first.
    EXPECT_TRUE(QFile::exists(folder.filePath("SQL/qryFuncionarios_Otimizado.sql")));

    // No status ticked: every employee; "T" prints no status text.
    s->status(0)->setChecked(false);
    // Ticking naoExibirSalario removes both the SALARIO heading and the salary value of 1.000,50.
    s->naoExibirSalario()->setChecked(true);
    s->resumoFuncoes()->setChecked(true);
    s->imprimir(true);
    const QStringList page = s->lastDocument().pages[0].trimmedGrid(66, 136);
    text = page.join("\n");
    EXPECT_TRUE(text.contains("Total Funcionarios: 3")) << text.toStdString();
    EXPECT_FALSE(text.contains("SALARIO"));
    EXPECT_FALSE(text.contains("1.000,50"));
    EXPECT_TRUE(text.contains("RESUMO POR FUNCAO"));
    // Employee 3's line is found by its leading code. Columns 46 to 48 hold the status
    // abbreviation: blank for status T, and "Dem" on the line above for employee 2 with status D.
    const int carla = int(page.indexOf(QRegularExpression("^3 .*CARLA.*")));
    ASSERT_GE(carla, 0);
    EXPECT_EQ(page[carla].mid(46, 3).trimmed(), "");
    EXPECT_EQ(page[carla - 1].mid(46, 3), "Dem");
}

// The complete listing prints one block per employee with labelled fields, then a summary by
// function and the filters used.
TEST_F(ListingScreen, CompleteListingSplitsLongRemarks)
{
    // The 300-character remark is printed in slices of 115 columns: 115 'a', then 115 'b', then
    // the remaining 70 'c', each slice on its own line from column 18.
    const QString remark = QString(115, 'a') + QString(115, 'b') + QString(70, 'c');
    execute("update FUNCIONARIO set OBS_FU = :O, SEXO_FU = 'F', ENDERECO_FU = 'RUA DAS PALMEIRAS IMPERIAIS DO VALE 1234', "
            "BAIRRO_FU = 'CENTRO', CIDADE_FU = 'SAO FRANCISCO DO SUL', UF_FU = 'SC' where CODIGO_FU = 1",
            {{"O", remark}});
    TfrmRelFuncionarios* s = open();
    ASSERT_NE(s, nullptr);
    s->completa()->setChecked(true);
    s->status(0)->setChecked(false);
    s->resumoFuncoes()->setChecked(true);
    // The code list is typed with uneven spacing. It must still select codes 1, 2 and 3, and it is
    // echoed verbatim among the filters at the end.
    s->funcionarios()->setText("1, 2,3");
    // Every employee was admitted on 02/05/2023, so this lower bound keeps all three.
    s->admissaoInicial()->setText("01/01/2023");
    s->imprimir(true);
    ASSERT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    const QStringList page = s->lastDocument().pages[0].trimmedGrid(66, 136);
    const QString text = page.join("\n");
    const int obs = int(page.indexOf(QRegularExpression("^ +Observacao  : a+$")));
    ASSERT_GE(obs, 0) << text.toStdString();
    EXPECT_EQ(page[obs].mid(18), QString(115, 'a'));
    EXPECT_EQ(page[obs + 1].mid(18), QString(115, 'b'));
    EXPECT_EQ(page[obs + 2].mid(18), QString(70, 'c'));
    EXPECT_TRUE(text.contains("Sexo        : Feminino"));
    // Long values stop before the next field of their line.
    const int address = int(page.indexOf(QRegularExpression("^ +Endereco    : RUA.*")));
    ASSERT_GE(address, 0);
    // The address label starts at column 4 and its value is cut so that the field ends within 45
    // columns, before the neighbourhood label at column 49.
    EXPECT_EQ(page[address].mid(4, 45), "Endereco    : RUA DAS PALMEIRAS IMPERIAIS DO ");
    EXPECT_EQ(page[address].mid(49, 21), "Bairro      : CENTRO ");
    // The city value is cut to "SAO FRANCI" so that "UF: SC" still fits at the end of the same 31
    // columns.
    EXPECT_EQ(page[address].mid(94, 31), "Cidade      : SAO FRANCI UF: SC");
    // Status D prints as "Demitido", while status T prints no status text at all.
    EXPECT_TRUE(text.contains("Status      : Demitido"));
    EXPECT_FALSE(text.contains("Status      : Transf"));
    EXPECT_TRUE(text.contains("Funcionario: 3-CARLA"));
    // The three employees have no function: one row counting 3.
    QStringList all;
    for (const auto& p : s->lastDocument().pages)
        all << p.trimmedGrid(66, 136);
    // The function summary ends with a quantity of 3 right-aligned past column 50, followed by a
    // 60-dash rule.
    EXPECT_TRUE(all.join("\n").contains(QRegularExpression("RESUMO POR FUNCAO[\\s\\S]*QUANTIDADE\\n-+\\n {50,}3\\n-{60}")))
        << all.join("\n").toStdString();
    // The filters block follows the last 60-dash rule and a blank line, with each filter indented
    // by 9 spaces.
    EXPECT_TRUE(all.join("\n").contains(QRegularExpression(
        "(?m)^-{60}\\n\\nInformacoes Complementares: ?\\n {9}Apenas Funcionarios: 1, 2,3\\n {9}Admissao Inicial: 01/01/2023$")))
        << all.join("\n").toStdString();
}

TEST_F(ListingScreen, FormPrinterHandOverWithSpacesInThePath)
{
    QList<textprinter::LayoutItem> items;
    textprinter::LayoutItem name;
    name.lin = 1;
    name.col = 1;
    name.tpconteudo = "C";
    name.conteudo = "NOME_FU";
    items << name;
    execute("insert into LAYOUT_FORMULARIOS (CODIGO_LF, DESCRICAO_LF, NOMEARQUIVO_LF, ARQUIVO_LF, EMPRESA_LF) "
            "values (5, 'FICHA', 'FICHA.MLO', :A, 1)",
            {{"A", fb::Value::blob(textprinter::LayoutFile::serialize(items))}});
    // Accented text in the remark checks that the XML packet keeps the characters intact.
    execute("update FUNCIONARIO set OBS_FU = 'Férias em março', CHAVE_PIX_FU = 'ana@x.com' where CODIGO_FU = 1");
    // A fixed payroll entry of 150.00 for employee 1 must appear nested under that employee in
    // both data files.
    execute("insert into FUNCIONARIO_LANCFOLHA (CODFUNC_FL, TIPOLANC_FL, VALOR_FL, COMPETENCIA_FL, QTDE_FL, EMPRESA_FL) "
            "values (1, 2, 150.00, 'S', 1, 1)");
    // The folder name contains spaces, so the layout path passed to the program must still arrive
    // as a single argument.
    const QString programFolder = folder.filePath("Pasta do Programa");
    ASSERT_TRUE(QDir().mkpath(programFolder));
    TfrmRelFuncionarios* s = open();
    ASSERT_NE(s, nullptr);
    s->setProgramFolder(programFolder);
    // The layout code is read on editingFinished, which setText alone does not emit, so the signal
    // is raised by hand.
    s->layoutCodigo()->setText("5");
    emit s->layoutCodigo()->editingFinished();

    // Without the program: the data files are written and the operator told.
    s->imprimir(true);
    // Even when the program is missing, the .mor and .xml data files are written before the
    // message is shown.
    EXPECT_EQ(dialogs.last(), "O arquivo IMPFORM.EXE não encontrado.");
    const QList<textprinter::LayoutRecord> records =
        textprinter::LayoutDataFile::read(programFolder + "/Dados_Form/Funcionarios.mor");
    // Only employee 1 passes the default status A filter, so the data file holds a single record.
    // Its salary is formatted with a thousands dot and a decimal comma.
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].value("NOME_FU"), "ANA");
    EXPECT_EQ(records[0].value("SALARIO_FU"), "1.000,50");
    EXPECT_TRUE(records[0].hasList("DADOS_LANCTO_FOLHA"));
    // The XML packet: well formed, the columns in the listing's order, the
    // fixed entries nested in their employee.
    QFile xml(programFolder + "/Dados_Form/Funcionarios.xml");
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&xml);
    QStringList rowColumns;
    QString remark, entryValue;
    // Only start elements are inspected. Attribute names are collected in document order so that
    // the column order of each ROW can be checked.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"ROW") {
            for (const QXmlStreamAttribute& a : reader.attributes())
                rowColumns << a.name().toString();
            remark = reader.attributes().value("OBS_FU").toString();
        } else if (reader.name() == u"DADOS_LANCTO_FOLHA") {
            entryValue = reader.attributes().value("VALOR_FL").toString();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(rowColumns.mid(0, 3), QStringList({"EMPRESA_FU", "CODIGO_FU", "NOME_FU"}));
    EXPECT_EQ(rowColumns.count("CHAVE_PIX_FU"), 1);
    EXPECT_EQ(rowColumns.last(), "TIPO_PIX");
    EXPECT_EQ(remark, "Férias em março");
    // The entry value uses the same decimal comma as the data file: 150.00 becomes "150,00".
    EXPECT_EQ(entryValue, "150,00");

    // A stub program records its arguments, one per line.
    const QString stub = programFolder + "/impform";
    const QString argsFile = programFolder + "/args.txt";
    {
        QFile f(stub);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"%1.tmp\"\nmv \"%1.tmp\" \"%1\"\n")
                    .arg(argsFile)
                    .toUtf8());
        f.close();
        // The stub needs the owner execute bit to be launched.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    // The earlier "not found" message is cleared so that only messages from this run are checked.
    dialogs.entries.clear();
    s->imprimir(true);
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    // The program is started without waiting for it to finish, so the test polls for up to 20000
    // ms until the argument file appears.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(argsFile); }, 20000));
    QFile args(argsFile);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // Exactly two arguments are passed: the layout file's full path, still containing the folder
    // with spaces, and "N".
    EXPECT_EQ(QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts),
              QStringList({programFolder + "/Layout_Form/FICHA.MLO", "N"}));
    EXPECT_TRUE(QFile::exists(programFolder + "/Layout_Form/FICHA.MLO"));
    // The layout is now bound to this screen.
    EXPECT_EQ(dm.connection().query("select FORMULARIO_LF from LAYOUT_FORMULARIOS where CODIGO_LF = 5").scalar(0).toString(),
              "frmRelFuncionarios");
}

}  // namespace
