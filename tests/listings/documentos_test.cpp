// The hiring documents: long dates, amounts in words, notice dates, opened
// from the main window's menu on a fresh database.
#include "ListingsFixture.h"
#include "calculation/TFuncoes.h"
#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/IniFile.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPrincipal.h"
#include "fixtures/TestDatabase.h"
#include "listings/TdmContratoExperiencia.h"
#include "listings/TfrmContratoExperiencia.h"
#include "platform/report/RenderedReport.h"
#include "reports/ReportUi.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace listings;

namespace {

TEST(Documentos, NoticeDaysAndLongDates)
{
    // Pairs of service days and expected notice days, from the 30-day base up to a large input.
    const QList<QPair<int, int>> days = {{0, 30}, {334, 30}, {335, 33}, {1050, 36}, {1060, 39}, {10000, 111}};
    for (const auto& [d, expected] : days)
        EXPECT_EQ(TdmContratoExperiencia::noticeDays(d), expected) << d;
    // Whatever the machine's locale, the month names are Brazilian Portuguese.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(TdmContratoExperiencia::longDate(QDate(2024, 3, 5)), "05 de março de 2024");
    EXPECT_EQ(TdmContratoExperiencia::longDate(QDate(2023, 12, 31)), "31 de dezembro de 2023");
    // An invalid date gives an empty string.
    EXPECT_EQ(TdmContratoExperiencia::longDate(QDate()), "");
    // Restores the default locale so later tests do not run under the English one.
    QLocale::setDefault(QLocale::system());
}

class DocumentScreen : public listings_test::MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // 1: contract of 45 days, no notice data; 2: notice date typed, no
        // start; 3: notice type "1", nothing stored; 4: both stored.
        employee(1, "ANA", "2024-01-02", 45, 0, "1234.56", {}, {}, "2");
        employee(2, "BRUNO", "2020-01-02", 45, 90, "1500", QDate(2024, 7, 20), {}, "2");
        employee(3, "CARLA", "2020-01-02", 45, 0, "1500", {}, {}, "1");
        employee(4, "DANI", "2020-01-02", 45, 0, "1500", QDate(2024, 7, 1), QDate(2024, 6, 1), "2");
        // Fields are written as <%NAME>; NAO_EXISTE matches no field, and the expected output
        // shows it printed as N/E.
        writeTemplate("ContratoExperiencia.txt",
                      "<%NOME_FU> CPF <%CPF_FU> PRAZO <%PRAZO>\n"
                      "FIM <%DTVENCTOCONTRATO_EXTENSO>|ADM <%DTADMISSAO_EXTENSO>|HOJE <%DTATUAL_EXTENSO>\n"
                      "SALARIO <%SALARIO_FORMATADO>\n(<%SALARIO_EXTENSO>)\n"
                      "AVISO [<%DTAVISOPREVIO>] INICIO [<%DTINICIO>] X [<%NAO_EXISTE>]\n");
        writeTemplate("AvisoPrevio.txt", "AVISO <%DTAVISOPREVIO> DIAS <%DIAS_AVISO_PREVIO> <%DTAVISOPREVIO_EXTENSO>\n");
    }

    // Inserts an active employee of company 1; an invalid notice or start date is stored as NULL.
    void employee(int code, const QString& name, const QString& admission, int days, int extension,
                  const QString& salary, const QDate& notice, const QDate& start, const QString& type)
    {
        execute("insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, CPF_FU, STATUS_FU, SALARIO_FU, DTADMISSAO_FU, "
                "CONTRATOEXP_FU, PRORROGCONTRATOEXP_FU, DTAVISOPREVIO_FU, DTINICIO_AVISOPREVIO_FU, TPAVISOPREVIO_FU) "
                "values (1, :C, :N, '52998224725', 'A', :S, :A, :D, :E, :AV, :IN, :T)",
                {{"C", code}, {"N", name}, {"S", fb::Value::decimalFromText(salary)}, {"A", admission}, {"D", days},
                 {"E", extension}, {"AV", notice.isValid() ? fb::Value(notice) : fb::Value()},
                 {"IN", start.isValid() ? fb::Value(start) : fb::Value()}, {"T", type}});
    }
    // Writes into the temporary folder that open() sets as the screen's templates folder.
    void writeTemplate(const QString& name, const QByteArray& text)
    {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Reads back the stored notice and start dates; the tests compare a NULL date with QDate().
    QPair<QDate, QDate> stored(int code)
    {
        const fb::ResultSet rs = dm.connection().query(
            "select DTAVISOPREVIO_FU, DTINICIO_AVISOPREVIO_FU from FUNCIONARIO where CODIGO_FU = :C", {{"C", code}});
        return {rs.rows[0][0].toDate(), rs.rows[0][1].toDate()};
    }

    // Fixes today at 10/06/2024, discards printer output, and points templates and report windows
    // at the fixture's, so output and stored dates can be predicted.
    TfrmContratoExperiencia* open()
    {
        auto* s = openFromMenu<TfrmContratoExperiencia>("Contrato de Experiência / Aviso Prévio");
        if (s) {
            s->setClock([] { return QDate(2024, 6, 10); });
            s->setPrintOutput(std::make_shared<textprinter::NullTextOutput>());
            s->setTemplatesFolder(folder.path());
            s->setReportUi(&ui);
        }
        return s;
    }
    // Returns the first page's grid trimmed to 66 by 80, or an empty list when the screen produced
    // no page.
    QStringList print(TfrmContratoExperiencia* s, int code, int kind, bool dotMatrix = true)
    {
        s->funcionario()->setText(QString::number(code));
        s->tipoRelatorio()->setCurrentIndex(s->tipoRelatorio()->findData(kind));
        s->imprimir(dotMatrix);
        if (s->lastDocument().pages.empty())
            return {};
        return s->lastDocument().pages[0].trimmedGrid(66, 80);
    }

    QTemporaryDir folder;
};

TEST_F(DocumentScreen, ContractPrintsLongDatesAndTheAmountInWords)
{
    TfrmContratoExperiencia* s = open();
    ASSERT_NE(s, nullptr);
    // No report type is chosen when the screen opens.
    EXPECT_EQ(s->tipoRelatorio()->currentIndex(), -1);
    const QStringList page = print(s, 1, 3);
    ASSERT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    EXPECT_EQ(s->nome()->text(), "ANA");
    EXPECT_EQ(page[0], "ANA CPF 529.982.247-25 PRAZO 45");
    // FIM: admission 02/01/2024 plus 45 days is 16/02/2024.
    EXPECT_EQ(page[1], "FIM 16 de fevereiro de 2024|ADM 02 de janeiro de 2024|HOJE 10 de junho de 2024");
    EXPECT_EQ(page[2], "SALARIO 1.234,56");
    EXPECT_EQ(page[3], "( Um Mil Duzentos e Trinta e Quatro Reais e Cinquenta e Seis Centavos)");
    // No notice date: empty text, never the zero date.
    EXPECT_EQ(page[4], "AVISO [] INICIO [] X [N/E]");
    // A contract leaves the notice dates alone.
    EXPECT_EQ(stored(1), qMakePair(QDate(), QDate()));

    // The first font size is the default and gives 80 columns.
    EXPECT_TRUE(s->tamanhoFonte(0)->isChecked());
    EXPECT_EQ(s->lastDocument().format.columns, 80);

    // The extension replaces the contract days; "Comp 17" prints 136 columns.
    s->tamanhoFonte(2)->setChecked(true);
    print(s, 2, 3);
    EXPECT_EQ(s->lastDocument().format.columns, 136);
    EXPECT_EQ(s->record().value("PRAZO").toInt(), 90);
    // For BRUNO, 02/01/2020 plus 90 days (2020 has a 29 February) is 01/04/2020.
    EXPECT_EQ(s->record().value("DTVENCTOCONTRATO").toDate(), QDate(2020, 4, 1));
}

TEST_F(DocumentScreen, NoticeFillsOnlyTheEmptyDates)
{
    TfrmContratoExperiencia* s = open();
    ASSERT_NE(s, nullptr);
    struct Case {
        int code;
        QDate notice, start;
        int days;
    };
    // 2: typed notice date kept, start = today; 3: 42 days less 7 for type "1";
    // 4: nothing changes.
    const QList<Case> cases = {{2, QDate(2024, 7, 20), QDate(2024, 6, 10), 40},
                               {3, QDate(2024, 7, 15), QDate(2024, 6, 10), 35},
                               {4, QDate(2024, 7, 1), QDate(2024, 6, 1), 30}};
    for (const Case& c : cases) {
        const QStringList page = print(s, c.code, 1);
        ASSERT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
        EXPECT_EQ(stored(c.code), qMakePair(c.notice, c.start)) << c.code;
        EXPECT_EQ(page.value(0), QString("AVISO %1 DIAS %2 %3")
                                     .arg(c.notice.toString("dd/MM/yyyy"))
                                     .arg(c.days)
                                     .arg(TdmContratoExperiencia::longDate(c.notice).replace("ç", "c")))
            << c.code;
    }
    // Printing again reuses the stored dates.
    s->setClock([] { return QDate(2024, 8, 1); });
    print(s, 3, 1);
    EXPECT_EQ(stored(3), qMakePair(QDate(2024, 7, 15), QDate(2024, 6, 10)));
}

TEST_F(DocumentScreen, MissingInputStopsWithAMessage)
{
    TfrmContratoExperiencia* s = open();
    ASSERT_NE(s, nullptr);
    struct Case {
        QString code;
        int kind;
        QString message;
    };
    // An empty code and a missing report type each get their own message; an unknown code and a
    // non-numeric one both read as not found.
    const QList<Case> cases = {{"", 3, "É necessário preencher o código do funcionario!"},
                               {"1", 0, "É necessário escolher um Tipo de Relatório!"},
                               {"99", 1, "Funcionário não encontrado na empresa atual."},
                               {"abc", 3, "Funcionário não encontrado na empresa atual."}};
    for (const Case& c : cases) {
        dialogs.entries.clear();
        s->funcionario()->setText(c.code);
        s->tipoRelatorio()->setCurrentIndex(s->tipoRelatorio()->findData(c.kind));
        s->imprimir(true);
        EXPECT_EQ(dialogs.last(), c.message) << c.code.toStdString();
        EXPECT_TRUE(s->lastDocument().pages.empty());
    }
    EXPECT_EQ(s->nome()->text(), "");
    // 99 - 98 is employee 1: none of the failed attempts stored notice dates.
    EXPECT_EQ(stored(99 - 98), qMakePair(QDate(), QDate()));
}

TEST_F(DocumentScreen, LaserRunsTheStandardTemplates)
{
    TfrmContratoExperiencia* s = open();
    ASSERT_NE(s, nullptr);
    // The standard templates stored for this screen; the test database holds three.
    const fb::ResultSet rs = dm.connection().query(
        "select CODIGO_RP from REPORTS where FORMULARIO_RP = 'frmContratoExperiencia' and PADRAO_RP = 1 order by 1");
    ASSERT_EQ(rs.rows.size(), 3u);
    for (const auto& row : rs.rows) {
        // Each run chooses one template through ChoosingUi, which resets the choice after use.
        ui.choice = int(row[0].toInt());
        ui.texts.clear();
        // dotMatrix false takes the report-component path, whose preview lands in ui.texts.
        print(s, 2, 1, false);
        ASSERT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
        EXPECT_TRUE(ui.texts.join("\n").contains("BRUNO")) << ui.texts.join("\n").toStdString();
    }
    // One preview per template.
    EXPECT_EQ(ui.previews, 3);
}

}  // namespace
