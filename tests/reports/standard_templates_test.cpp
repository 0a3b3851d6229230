/*
 * Checks the report templates listed in a manifest in three ways: each is stored in the REPORTS
 * table byte for byte, each renders with generated rows into a PDF holding an expected phrase, and
 * long realistic values never get clipped. manifest() reads the list. SampleData scans a
 * template's bands for the names its expressions use and builds table data sources, nesting detail
 * lists under each master row. prepareStandard wires an engine with the base template, a
 * ConverterParaHora function, those sources and the variables, then prepares the report. Each test
 * gets its own TestDatabase and connects once.
 */
#include "fixtures/TestDatabase.h"
#include "platform/firebird/Connection.h"
#include "platform/report/Expression.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportExport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;
using fb::Value;

namespace {

// The environment variable overrides the directory fixed at build time, so the tests can read the
// manifest and template files from another checkout.
QString sourceDir() { return qEnvironmentVariable("TALVIK_SOURCE_DIR", QStringLiteral(TALVIK_TEST_SOURCE_DIR)); }

struct Entry {
    QString file;
    QString key;
    QString description;
};

// Each line is "file|key|description". Blank lines and lines whose first character is '#' are
// skipped. Missing parts become empty strings through value(), so a line with no '|' yields an
// entry with an empty key and description.
QList<Entry> manifest()
{
    QFile f(sourceDir() + "/db/reports/manifest.txt");
    // A failed open is only recorded, not fatal. readAll then gives no text, the single empty line
    // is skipped and the list comes back empty, which the first test's size check then reports.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QList<Entry> out;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        const QStringList parts = line.split('|');
        out.append({parts.value(0), parts.value(1), parts.value(2)});
    }
    return out;
}

// A sample value that fits a field's name.
Value sample(const QString& field)
{
    // The order of the checks decides overlaps. A name such as DATA_VALOR is caught by the date
    // test first and never reaches the amount test.
    const QString f = field.toUpper();
    if (f.startsWith("DT") || f.startsWith("DATA_") || f == "DATA" || f.startsWith("PERIODO_") || f.contains("_DT"))
        return Value(QDate(2024, 3, 15));
    // By the convention noted in realistic(), decimal(123456, 2) stands for 1.234,56. Only exact
    // CREDITO and DEBITO match here, so CREDITO_HE falls through to the next check.
    if (f.contains("VALOR") || f.contains("SALARIO") || f == "TOTAL" || f == "CREDITO" || f == "DEBITO" || f.startsWith("VR")
        || f == "QTDE" || f == "QTDE_LF" || f == "PERCENTUAL" || f == "PERCENTUAL_HE")
        return Value::decimal(123456, 2);
    // Names such as CREDITO_HE or DEBITO_HE get an integer. If passed to the first test's
    // ConverterParaHora, 7200 / 3600 prints as "2:00:00".
    if (f.endsWith("_HE") && (f.startsWith("CREDITO") || f.startsWith("DEBITO")))
        return Value(7200);
    if (f == "DEBCRED_TL")
        return Value("C");
    if (f == "DC")
        return Value("C");
    // Any other field prints "AMOSTRA " plus its own upper-cased name, so each text field shows up
    // under a distinct value.
    return Value("AMOSTRA " + f);
}

// Sample rows for every name a template uses: the main data set, its nested
// lists (detail bands) and the other data sets of its data bands.
struct SampleData {
    // owned keeps the sources alive, while sets maps each data set name to a raw pointer into
    // owned. The engine is handed those pointers, so this object must outlive prepare(), as it
    // does inside prepareStandard.
    std::vector<std::unique_ptr<TableDataSource>> owned;
    QHash<QString, TableDataSource*> sets;

    // Collects every name a band reads from its visibility and condition expressions, its objects'
    // text templates and its objects' visibility expressions. A name qualified by a data set is
    // keyed as the data set, the 0x1f separator, then the upper-cased field, so the constructor
    // can split it apart again. The data set part keeps its case.
    static QSet<QString> namesOf(const ReportBand& band)
    {
        QSet<QString> names;
        auto add = [&](const QString& text, bool isTemplate) {
            if (text.isEmpty())
                return;
            if (isTemplate) {
                const TextTemplate parsed = TextTemplate::parse(text);
                for (const auto& part : parsed.parts())
                    if (part.expression)
                        for (const auto& ref : part.expression->names())
                            names.insert(ref.dataset.isEmpty() ? ref.name.toUpper()
                                                               : ref.dataset + QChar(0x1f) + ref.name.toUpper());
            } else {
                QString t = text;
                // A bracketed expression such as "[X > 0]" loses its first and last characters
                // before parsing; the last character is dropped whether or not it is ']'.
                if (t.startsWith('['))
                    t = t.mid(1, t.size() - 2);
                for (const auto& ref : Expression::parse(t).names())
                    names.insert(ref.dataset.isEmpty() ? ref.name.toUpper() : ref.dataset + QChar(0x1f) + ref.name.toUpper());
            }
        };
        add(band.visible, false);
        add(band.condition, false);
        for (const ReportObject& o : band.objects) {
            add(o.text, true);
            add(o.visible, false);
        }
        return names;
    }

    // Walks the bands in template order. Bands before any MasterData band read from frxDBDataset1.
    // Later non-data bands, such as headers and footers, read from the latest master. A DetailData
    // band reads from its own data set and records the current master as its parent. Names found
    // in system or in variables never become fields.
    SampleData(const ReportTemplate& t, const QStringList& variables, std::function<Value(const QString&)> value = sample)
    {
        static const QSet<QString> system = {"PAGE", "PAGE#", "TOTALPAGES", "TOTALPAGES#", "NOW", "DATE", "TIME", "LINE", "LINE#"};
        QHash<QString, QSet<QString>> fields;  // data set -> fields
        QString currentMaster;
        QHash<QString, QString> masterOf;      // nested list -> master data set
        for (const ReportBand& b : t.bands) {
            QString set = currentMaster.isEmpty() ? QStringLiteral("frxDBDataset1") : currentMaster;
            if (b.type == BandType::MasterData)
                set = currentMaster = b.dataset;
            if (b.type == BandType::DetailData) {
                set = b.dataset;
                masterOf.insert(b.dataset, currentMaster);
            }
            for (const QString& n : namesOf(b)) {
                // Qualified names skip the system and variable filter and add a field straight to
                // the named data set, even one with no band of its own.
                if (n.contains(QChar(0x1f))) {  // dataset."FIELD": a data set of its own
                    fields[n.section(QChar(0x1f), 0, 0)].insert(n.section(QChar(0x1f), 1));
                    continue;
                }
                if (!system.contains(n) && !variables.contains(n))
                    fields[set].insert(n);
            }
        }
        // Detail header and footer names belong to the detail list too.
        auto make = [&](const QString& name) {
            // Columns are sorted so their order does not depend on hash order. A set with no names
            // still gets an ID column, so every source has at least one column.
            QStringList list = QStringList(fields.value(name).begin(), fields.value(name).end());
            list.sort();
            if (list.isEmpty())
                list << "ID";
            owned.push_back(std::make_unique<TableDataSource>(list));
            sets.insert(name, owned.back().get());
            return owned.back().get();
        };
        // Only sets with no master get a top-level source, with three rows each. For every row,
        // each detail list whose master is this set gets a fresh nested table of four rows.
        // Example: master M naming A and B, detail D naming C and A: M gets columns A and B, and
        // every M row gets a D table with only column C.
        for (const QString& set : fields.keys()) {
            if (masterOf.contains(set))
                continue;
            TableDataSource* main = make(set);
            for (int r = 0; r < 3; ++r) {
                QList<Value> row;
                for (const QString& f : main->fieldNames())
                    row << value(f);
                // addRow returns the row's index, which setNested needs to attach the detail
                // tables to that row.
                const int index = main->addRow(row);
                for (auto it = masterOf.cbegin(); it != masterOf.cend(); ++it) {
                    if (it.value() != set)
                        continue;
                    QStringList list = QStringList(fields.value(it.key()).begin(), fields.value(it.key()).end());
                    for (const QString& f : main->fieldNames())
                        list.removeAll(f);  // footers may name the master's fields
                    list.sort();
                    // Each master row gets its own table, built from the same field list.
                    auto nested = std::make_shared<TableDataSource>(list);
                    for (int n = 0; n < 4; ++n) {
                        QList<Value> nrow;
                        for (const QString& f : list)
                            nrow << value(f);
                        nested->addRow(nrow);
                    }
                    main->setNested(index, it.key(), nested);
                }
            }
        }
    }
};

// These names are set as report variables and are kept out of every data set's fields. The values
// passed to prepareStandard match them by position.
const QStringList kVariables = {"TITULO_RELATORIO", "NOME_EMPRESA", "COD_EMPRESA", "DATA_INICIAL", "DATA_FINAL",
                                 "TOT_SALDO_NEGATIVO"};

// A delivered template prepared over sample rows, with the base template
// from the database and the variables' values in the order of kVariables.
RenderedReport prepareStandard(fb::Connection& connection, const QString& file, const QByteArray& bytes,
                               std::function<Value(const QString&)> value,
                               std::function<Value(const QList<Value>&)> hours, const QStringList& variableValues)
{
    // The parent loader ignores the requested name and always returns the stored
    // RelatorioBase2.fr3 bytes, so every template inherits from that base.
    ReportEngine engine;
    engine.setParentLoader([&](const QString&) {
        return connection.query("select ARQUIVO_RP from REPORTS where NOMEARQUIVO_RP='RelatorioBase2.fr3'").scalar(0).toBytes();
    });
    engine.registerFunction({"ConverterParaHora", "", "", "", hours});
    // The template must be loaded before effectiveTemplate() is read, so the sample sources also
    // cover names used by bands inherited from the base.
    engine.loadFromBytes(bytes, file);
    SampleData data(engine.effectiveTemplate(), kVariables, std::move(value));
    for (auto it = data.sets.cbegin(); it != data.sets.cend(); ++it)
        engine.setDataSource(it.key(), it.value());
    // value(i) gives an empty string when fewer values than variables are passed. The values are
    // quoted, such as "'1'", so each reads as a text literal.
    for (int i = 0; i < kVariables.size(); ++i)
        engine.setVariable(kVariables[i], variableValues.value(i));
    return engine.prepare();
}

class StandardTemplates : public ::testing::Test {
protected:
    testing_support::TestDatabase db;
};

}  // namespace

// Compares every manifest file on disk with its seeded row and checks the fixed columns: PADRAO_RP
// 1, SISTEMA_RP 8, and the manifest key and description.
TEST_F(StandardTemplates, SeedHoldsEveryTemplateByteByByte)
{
    auto connection = db.connect();
    const QList<Entry> entries = manifest();
    ASSERT_GE(entries.size(), 13);
    QStringList keys;
    for (const Entry& e : entries) {
        QFile file(sourceDir() + "/db/reports/" + e.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << e.file.toStdString();
        const fb::ResultSet rs = connection->query(
            "select ARQUIVO_RP, FORMULARIO_RP, PADRAO_RP, DESCRICAO_RP, SISTEMA_RP from REPORTS where NOMEARQUIVO_RP=:N",
            {{"N", e.file}});
        ASSERT_EQ(rs.rows.size(), 1u) << e.file.toStdString();
        // On a mismatch, the message names the script that rebuilds the seed from the template
        // files.
        EXPECT_EQ(rs.rows[0][0].toBytes(), file.readAll()) << e.file.toStdString() << ": run scripts/generate_report_seed.py";
        EXPECT_EQ(rs.rows[0][1].toString(), e.key);
        EXPECT_EQ(rs.rows[0][2].toInt(), 1);
        EXPECT_EQ(rs.rows[0][3].toString(), e.description);
        EXPECT_EQ(rs.rows[0][4].toInt(), 8);
        keys << e.key;
    }
    // Every screen that prints "Laser" finds a template on a fresh database.
    for (const char* key : {"frmImpRecibo", "frmResumoFolha", "frmRelFuncionarios", "frmRelFuncionarios_Agenda",
                            "frmContratoExperiencia", "frmRelPeriodo_0", "frmRelHoraExtra", "frmReciboHoraExtra_0",
                            "frmReciboHoraExtra_1"})
        EXPECT_TRUE(keys.contains(key)) << key;
    // Delivered templates leave the generator to the operators' templates.
    EXPECT_EQ(connection->query("select gen_id(COD_REPORTS, 0) from RDB$DATABASE").scalar(0).toInt(), 0);
    // gen_id with an increment of 0 reads the generator without moving it. The seeded rows take
    // their codes from 900001 upward instead of from the generator.
    EXPECT_EQ(connection->query("select min(CODIGO_RP) from REPORTS").scalar(0).toInt(), 900001);
}

// Renders the twelve listed templates with sample() values. For each one it checks the first-page
// phrase in the engine's text, keeps every item inside the page width, and checks the exported
// PDF's header, trailer and, when pdftotext is on the path, its extracted text.
TEST_F(StandardTemplates, EachRendersToALegiblePdfWithSampleData)
{
    auto connection = db.connect();
    struct Expected {
        QString file;
        QString text;  // a text the first page must hold
    };
    const QList<Expected> expected = {
        {"ReciboPagamento.fr3", "RECIBO DE PAGAMENTO DE SALÁRIO"},
        {"ResumoFolha.fr3", "RESUMO POR NOTAS"},
        {"ListagemFuncionarios.fr3", "Total de funcionários: 3"},
        {"ListagemAgendamentos.fr3", "Total de agendamentos: 3"},
        {"ContratoExperiencia.fr3", "CONTRATO DE TRABALHO A TÍTULO DE EXPERIÊNCIA"},
        {"AvisoPrevioEmpregador.fr3", "AVISO PRÉVIO DO EMPREGADOR"},
        {"AvisoPrevioEmpregado.fr3", "AVISO PRÉVIO DO EMPREGADO"},
        {"RelatorioPeriodo.fr3", "Total do funcionário"},
        {"ListagemHorasExtras.fr3", "Funcionário"},
        {"ReciboHoraExtraAnalitico.fr3", "LANÇAMENTOS BANCO DE HORAS"},
        {"ReciboHoraExtraSintetico.fr3", "SALDO FINAL"},
        {"TermoRescisao.fr3", "TERMO DE RESCISÃO DO CONTRATO DE TRABALHO"},
    };
    // The temporary folder and its PDFs are removed when the test ends, unless TALVIK_KEEP_PDF
    // picks another folder.
    QTemporaryDir temporary;
    // TALVIK_KEEP_PDF names a folder that keeps the PDFs for a person to look at.
    const QString keep = qEnvironmentVariable("TALVIK_KEEP_PDF");
    const QDir dir(keep.isEmpty() ? temporary.path() : keep);
    // An empty result means pdftotext is not installed, and the PDF text check is then skipped.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.file.toStdString());
        const QByteArray bytes = connection->query("select ARQUIVO_RP from REPORTS where NOMEARQUIVO_RP=:N", {{"N", e.file}})
                                     .scalar(0)
                                     .toBytes();
        RenderedReport rendered;
        ASSERT_NO_THROW(rendered = prepareStandard(*connection, e.file, bytes, sample,
                                                   [](const QList<Value>& a) {
                                                       // Turns seconds into whole hours, rounded with no
                                                       // decimals: 7200 gives "2:00:00" and 5400 gives
                                                       // "2:00:00" too, since 1.5 rounds up.
                                                       return Value(QString::number(a.value(0).toDouble() / 3600, 'f', 0) + ":00:00");
                                                   },
                                                   {"'TÍTULO DE TESTE'", "'EMPRESA DE TESTE LTDA'", "'1'", "'01/03/2024'",
                                                    "'31/03/2024'", "'S'"}));
        ASSERT_GE(rendered.pageCount(), 1);
        // On failure, prints the first page's texts joined by " | " to show what was rendered
        // instead.
        EXPECT_TRUE(rendered.plainText().contains(e.text)) << rendered.texts(0).join(" | ").toStdString();
        // Nothing is drawn outside the page.
        for (const RenderedPage& page : rendered.pages)
            for (const RenderedItem& item : page.items)
                EXPECT_LE(item.rect.normalized().right(), page.size.width() + 0.01) << item.objectName.toStdString();

        // Each PDF is named after the template's base name, so a kept folder holds one file per
        // template.
        const QString pdfPath = dir.filePath(QFileInfo(e.file).baseName() + ".pdf");
        ReportExport::savePdf(rendered, pdfPath);
        QFile pdf(pdfPath);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        const QByteArray pdfBytes = pdf.readAll();
        EXPECT_TRUE(pdfBytes.startsWith("%PDF-"));
        // Trailing whitespace after %%EOF is allowed, because the bytes are trimmed before the
        // check.
        EXPECT_TRUE(pdfBytes.trimmed().endsWith("%%EOF"));
        if (!pdftotext.isEmpty()) {
            QProcess process;
            // The "-" output argument makes pdftotext write the text to standard output. -layout
            // keeps the columns roughly where they sit on the page.
            process.start(pdftotext, {"-layout", pdfPath, "-"});
            ASSERT_TRUE(process.waitForFinished(60000));
            const QString text = QString::fromUtf8(process.readAllStandardOutput());
            // Both texts are simplified, so the line breaks and padding that -layout adds do not
            // break the match.
            EXPECT_TRUE(text.simplified().contains(e.text.simplified())) << text.left(400).toStdString();
        }
    }
}

namespace {

// Long values an office really has: the longest names, functions and
// addresses the columns take, large amounts, full dates.
Value realistic(const QString& field)
{
    // Exact names are looked up in the table first, then the patterns apply in order. _EXTENSO
    // comes before the date test, so DATA_EXTENSO gets the long date text rather than a date. QTDE
    // and PERCENTUAL come before TOT and VALOR.
    const QString f = field.toUpper();
    static const QHash<QString, Value> values = {
        {"NOME_FU", Value("MARIA APARECIDA DOS SANTOS OLIVEIRA LIMA")},
        {"NOMEFUNC", Value("MARIA APARECIDA DOS SANTOS OLIVEIRA LIMA")},
        {"DESCCHAVE1", Value("MARIA APARECIDA DOS SANTOS OLIVEIRA LIMA")},
        {"NOME", Value("MARIA APARECIDA DOS SANTOS OLIVEIRA LIMA")},
        {"NOME_EM", Value("PADARIA E CONFEITARIA PÃO DE OURO LTDA ME")},
        {"EMP_NOME", Value("PADARIA E CONFEITARIA PÃO DE OURO LTDA ME")},
        {"NOME_EMPRESA", Value("PADARIA E CONFEITARIA PÃO DE OURO LTDA ME")},
        {"DESC_FUNCAO", Value("AUXILIAR DE SERVIÇOS GERAIS II")},
        {"DESCFUNC", Value("AUXILIAR DE SERVIÇOS GERAIS II")},
        {"DESC_FUNCOES", Value("AUXILIAR DE SERVIÇOS GERAIS II")},
        {"DESC_DEPTO", Value("ADMINISTRATIVO E FINANCEIRO")},
        {"DESCDEPART", Value("ADMINISTRATIVO E FINANCEIRO")},
        {"DESC_DEPARTAMENTO", Value("ADMINISTRATIVO E FINANCEIRO")},
        {"DEPARTAMENTO", Value("ADMINISTRATIVO E FINANCEIRO")},
        {"CPF_FU", Value("12345678909")},
        {"CNPJ_EM", Value("11222333000181")},
        {"EMP_CNPJ", Value("11222333000181")},
        {"INSCPIS_FU", Value("123.45678.90-1")},
        {"CTPS_FU", Value("1234567")},
        {"CTPSS_FU", Value("123-SP")},
        {"BANCO_FU", Value("001")},
        {"AGENCIA_FU", Value("12345")},
        {"DIGITO_AGENCIA_FU", Value("X")},
        {"CONTA_FU", Value("12345678901")},
        {"DIGITOCONTA_FU", Value("9")},
        {"CHAVE_PIX_FU", Value("maria.aparecida.santos@provedor.com.br")},
        {"COMPETENCIA_FL", Value("12/2024")},
        {"DESCRICAO", Value("ADICIONAL NOTURNO SOBRE HORAS REF. DEZEMBRO/2024")},
        {"DESC_TL", Value("ADICIONAL NOTURNO SOBRE HORAS")},
        {"DESCCHAVE2", Value("ADICIONAL NOTURNO SOBRE HORAS")},
        {"DESC_TIPO_AGENDAMENTO", Value("EXAME MÉDICO PERIÓDICO")},
        {"DESC_AGENDAMENTO_FA", Value("LEVAR A CARTEIRA DE TRABALHO E OS EXAMES ANTERIORES")},
        {"DESC_MOTIVO", Value("DISPENSA SEM JUSTA CAUSA PELO EMPREGADOR")},
        {"DESC_TIPOAVISO", Value("AVISO PRÉVIO INDENIZADO")},
        {"ENDERECO_FU", Value("RUA DOUTOR JOSÉ BONIFÁCIO DE ANDRADA E SILVA, 1234")},
        {"ENDERECO_EM", Value("RUA DOUTOR JOSÉ BONIFÁCIO DE ANDRADA E SILVA, 1234")},
        {"EMP_ENDERECO", Value("RUA DOUTOR JOSÉ BONIFÁCIO DE ANDRADA E SILVA, 1234")},
        {"BAIRRO_FU", Value("JARDIM DAS ACÁCIAS")},
        {"BAIRRO_EM", Value("JARDIM DAS ACÁCIAS")},
        {"EMP_BAIRRO", Value("JARDIM DAS ACÁCIAS")},
        {"CIDADE_FU", Value("SÃO JOSÉ DOS CAMPOS")},
        {"CIDADE_EM", Value("SÃO JOSÉ DOS CAMPOS")},
        {"EMP_CIDADE", Value("SÃO JOSÉ DOS CAMPOS")},
        {"CIDADE_EMPRESA", Value("SÃO JOSÉ DOS CAMPOS")},
        {"OBS_HE", Value("COMPENSAÇÃO DO FERIADO PROLONGADO")},
        {"SALARIO_EXTENSO", Value("UM MIL, NOVECENTOS E OITENTA E SETE REAIS E SESSENTA E CINCO CENTAVOS")},
        {"SALARIO_FORMATADO", Value("1.987,65")},
        {"DATA_FORMATADA", Value("31/12/2024")},
        {"HORA_FA", Value("14:30")},
        {"HORA_TEXTO", Value("-123:45:00")},
        {"HORA_CREDITO", Value("123:45:00")},
        {"HORA_DEBITO", Value("-123:45:00")},
        {"HORA_SALDO_ANTERIOR", Value("-123:45:00")},
        {"HORA_TOTAL_PERIODO", Value("-123:45:00")},
        {"HORA_SALDO_FINAL", Value("-123:45:00")},
        {"PRAZO", Value("90")},
        {"DIAS_AVISO_PREVIO", Value("90")},
        {"IDCHAVE1", Value(99999)},
        {"IDCHAVE2", Value(999)},
        {"CODIGO_FU", Value(99999)},
        {"FUNCIONARIO_FL", Value(99999)},
        {"FUNCIONARIO_HE", Value(99999)},
        {"FUNCIONARIO_FA", Value(99999)},
        {"TIPOLANC_LF", Value(999)},
        {"CODIGO", Value("999")},
        {"PAGINA", Value(12)},
        {"TOTAL_PAGINAS", Value(12)},
        {"UF_FU", Value("SP")},
        {"UF_EM", Value("SP")},
        {"EMP_UF", Value("SP")},
        {"CEP_EM", Value("12345-678")},
        {"EMP_CEP", Value("12345-678")},
    };
    if (values.contains(f))
        return values.value(f);
    if (f.endsWith("_EXTENSO"))
        return Value("31 de dezembro de 2024");
    if (f.startsWith("DT") || f.startsWith("DATA") || f.startsWith("PERIODO_") || f.contains("_DT"))
        return Value(QDate(2024, 12, 31));
    if (f.startsWith("QTDE") || f.startsWith("PERCENTUAL"))
        return Value::decimal(22000, 2);
    if (f.contains("VALOR") || f.contains("SALARIO") || f.startsWith("TOT") || f == "TOTAL" || f == "CREDITO"
        || f == "DEBITO" || f.startsWith("VR"))
        return Value::decimal(12345678, 2);  // 123.456,78
    // 444600 seconds is 123.5 hours. In the last test, ConverterParaHora ignores it and always
    // returns the longest hour text.
    if (f.endsWith("_HE") && (f.startsWith("CREDITO") || f.startsWith("DEBITO")))
        return Value(444600);
    if (f == "DEBCRED_TL" || f == "DC")
        return Value("C");
    return Value("TEXTO DE TESTE");
}

}  // namespace

TEST_F(StandardTemplates, NoRealisticValueIsCutOffInAnyTemplate)
{
    auto connection = db.connect();
    // Renders every template that has a manifest key with realistic() values, a fixed long hour
    // text and long variable values. It fails when the rendered report lists any clipped object,
    // naming each one.
    for (const Entry& e : manifest()) {
        if (e.key.isEmpty())
            continue;  // the base template is checked through the others
        SCOPED_TRACE(e.file.toStdString());
        const QByteArray bytes =
            connection->query("select ARQUIVO_RP from REPORTS where NOMEARQUIVO_RP=:N", {{"N", e.file}}).scalar(0).toBytes();
        RenderedReport rendered;
        ASSERT_NO_THROW(rendered = prepareStandard(*connection, e.file, bytes, realistic,
                                                   [](const QList<Value>&) { return Value("-1234:59:59"); },
                                                   {"'RESUMO DOS LANÇAMENTOS DA FOLHA DE PAGAMENTO'",
                                                    "'PADARIA E CONFEITARIA PÃO DE OURO LTDA ME'", "'999'", "'01/12/2024'",
                                                    "'31/12/2024'", "'S'"}));
        // clippedObjects() is joined one per line in the failure message, so each object cut off
        // can be found in the template.
        EXPECT_TRUE(rendered.clippedObjects().isEmpty()) << rendered.clippedObjects().join("\n").toStdString();
    }
}
