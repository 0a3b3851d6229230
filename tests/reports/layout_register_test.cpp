/*
 * Tests the layout-form register screen and its file writer against a test database. The fixture
 * connects the data module to a fresh database as company 3 and user ANA. A temporary directory
 * holds both the source files and the written-out layouts, and a dialog recorder captures the
 * messages the screen shows. The tests drive the screen through its button bar and check which
 * buttons are enabled while browsing and editing, the validation messages, the stored blobs, the
 * deletion question, the files written to disk and the company-scoped search.
 */
#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/RegisterButtonBar.h"
#include "core/Search.h"
#include "core/TdmPrinc.h"
#include "fixtures/TestDatabase.h"
#include "reports/TLayoutFormularios.h"
#include "reports/TfrmCadLayoutForm.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using reports::TfrmCadLayoutForm;
using reports::TLayoutFormularios;

namespace {

class LayoutRegisterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The configuration comes from an in-memory INI holding only DBPRINC, pointed at the test
        // database, so no configuration file on disk is involved.
        dm.ConnectDatabase(core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n")));
        // Company 3 is the value the saved rows' EMPRESA_LF, LayoutsOf and the search are checked
        // against.
        dm.CurrentCompany = 3;
        dm.CurrentUser = "ANA";
    }
    // Returns the full path in the temporary directory, which the tests put into the arquivo
    // picker as the source of a save. The result of open is not checked.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    QByteArray read(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened reads as the marker "<missing>", so it never compares equal
        // to an empty file. An empty written layout reads back as an empty array, not as the
        // marker.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QByteArray stored(int code)
    {
        // Reads the blob of one layout by its code, taking the first column of the first row.
        return dm.connection().query("select ARQUIVO_LF from LAYOUT_FORMULARIOS where CODIGO_LF=:C", {{"C", code}}).scalar(0).toBytes();
    }
    // The flags are compared in a fixed order: novo, alterar, gravar, excluir, desistir,
    // pesquisar, fechar. kBrowsing and kEditing follow the same order.
    void enabled(TfrmCadLayoutForm& screen, const QList<bool>& expected)
    {
        core::RegisterButtonBar* b = screen.buttons();
        const QList<bool> actual = {b->novo()->isEnabled(),     b->alterar()->isEnabled(), b->gravar()->isEnabled(),
                                    b->excluir()->isEnabled(),  b->desistir()->isEnabled(), b->pesquisar()->isEnabled(),
                                    b->fechar()->isEnabled()};
        EXPECT_EQ(actual, expected);
    }

    testing_support::TestDatabase db;
    core::TdmPrinc dm;
    QTemporaryDir dir;
    core::DialogRecorder dialogs;
};

// While browsing, new, alter, search and close are enabled, and save, delete and cancel are
// disabled.
const QList<bool> kBrowsing = {true, true, false, false, false, true, true};
// While editing, the flags are the reverse of browsing, except search, which is enabled in both
// modes.
const QList<bool> kEditing = {false, false, true, true, true, true, false};

}  // namespace

TEST_F(LayoutRegisterTest, ModesMessagesAndSaving)
{
    // The third argument is the base folder. The writer test shows that layouts are written into
    // its Layout_Form subfolder.
    TfrmCadLayoutForm screen(dm, nullptr, dir.path());
    EXPECT_EQ(screen.windowTitle(), "Cadastro de Layout dos Fomulários");
    enabled(screen, kBrowsing);
    screen.buttons()->novo()->click();
    enabled(screen, kEditing);
    // A new record shows code 0 until it is saved.
    EXPECT_EQ(screen.codigo()->text(), "0");

    screen.buttons()->gravar()->click();
    // One save reports both empty required fields, the file first and then the description, as
    // information dialogs. No row is written and the screen stays in editing.
    EXPECT_EQ(dialogs.texts(), (QStringList{"O campo Arquivo deve ser preenchido", "O campo Descrição deve ser preenchido"}));
    EXPECT_EQ(dialogs.entries[0].kind, "information");
    EXPECT_TRUE(screen.isEditing());
    EXPECT_EQ(dm.connection().query("select count(*) from LAYOUT_FORMULARIOS").scalar(0).toInt(), 0);

    dialogs.clear();
    screen.descricao()->setText("Recibo");
    screen.buttons()->gravar()->click();
    // This check is on the file name field, not on the picker: the deletion test saves with a name
    // and no picked file.
    EXPECT_EQ(dialogs.texts(), QStringList{"O campo Arquivo deve ser preenchido"});

    dialogs.clear();
    screen.nomeArquivo()->setText("Recibo.MLO");
    // The content holds a zero byte, so the length 8 is given explicitly; built from a plain C
    // string it would stop at that zero and hold only "layout".
    screen.arquivo()->setText(writeFile("origem.mlo", QByteArray("layout\x00\x01", 8)));
    screen.buttons()->gravar()->click();
    EXPECT_TRUE(dialogs.entries.empty());
    enabled(screen, kBrowsing);
    EXPECT_TRUE(screen.arquivo()->text().isEmpty());  // a change of mode empties the picker
    // The code field is refreshed from the saved row.
    EXPECT_EQ(screen.codigo()->text(), "20");        // first code of the procedure
    const fb::ResultSet row = dm.connection().query("select DESCRICAO_LF, NOMEARQUIVO_LF, EMPRESA_LF, FORMULARIO_LF from LAYOUT_FORMULARIOS");
    ASSERT_EQ(row.rows.size(), 1u);
    EXPECT_EQ(row.rows[0][0].toString(), "Recibo");
    EXPECT_EQ(row.rows[0][1].toString(), "Recibo.MLO");
    EXPECT_EQ(row.rows[0][2].toInt(), 3);
    // FORMULARIO_LF stays null until UpdateFormLayout sets it.
    EXPECT_TRUE(row.rows[0][3].isNull());
    EXPECT_EQ(stored(20), QByteArray("layout\x00\x01", 8));

    // Saving again without a file keeps the bytes.
    screen.buttons()->alterar()->click();
    screen.descricao()->setText("Recibo novo");
    screen.buttons()->gravar()->click();
    // The picker is empty after the mode change, and an empty picker leaves ARQUIVO_LF as it was.
    EXPECT_EQ(stored(20), QByteArray("layout\x00\x01", 8));

    // A file that cannot be read: the error, nothing saved, still editing.
    screen.buttons()->alterar()->click();
    screen.arquivo()->setText(dir.filePath("nao-existe.mlo"));
    screen.buttons()->gravar()->click();
    // The successful saves left no entries, so this one error is the only dialog.
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].kind, "error");
    EXPECT_TRUE(screen.isEditing());
    screen.buttons()->desistir()->click();
    enabled(screen, kBrowsing);
    // Cancelling returns to browsing and shows the last saved description.
    EXPECT_EQ(screen.descricao()->text(), "Recibo novo");
}

TEST_F(LayoutRegisterTest, DeletionAsksFirst)
{
    TfrmCadLayoutForm screen(dm, nullptr, dir.path());
    screen.novo();
    screen.descricao()->setText("Listagem");
    screen.nomeArquivo()->setText("Lista.MLO");
    // Saved with a name but no picked file, so this row has no file content.
    screen.gravar();
    screen.alterar();
    // The recorder answers false to the next question, which refuses the deletion.
    dialogs.answers = {false};
    screen.buttons()->excluir()->click();
    // The question names the file name field, not the description.
    EXPECT_EQ(dialogs.last(), "Tem certeza que deseja excluir o formulário Lista.MLO ?");
    EXPECT_EQ(dialogs.entries.back().kind, "question");
    EXPECT_TRUE(screen.isEditing());
    // After the refusal the row is still there.
    EXPECT_EQ(dm.connection().query("select count(*) from LAYOUT_FORMULARIOS").scalar(0).toInt(), 1);
    dialogs.answers = {true};
    screen.buttons()->excluir()->click();
    // Confirming deletes the row and ends editing.
    EXPECT_FALSE(screen.isEditing());
    EXPECT_EQ(dm.connection().query("select count(*) from LAYOUT_FORMULARIOS").scalar(0).toInt(), 0);
}

TEST_F(LayoutRegisterTest, WriteOutReplacesTheFileByteByByte)
{
    TfrmCadLayoutForm screen(dm, nullptr, dir.path());
    screen.novo();
    screen.descricao()->setText("Sem bytes");
    screen.nomeArquivo()->setText("Vazio.MLO");
    screen.gravar();
    // gerar writes the current record. Empty content still creates a zero-length file; if no file
    // were written, read would return the "<missing>" marker instead.
    screen.gerar()->click();
    const QString folder = QDir(dir.path()).filePath("Layout_Form");
    EXPECT_EQ(read(folder + "/Vazio.MLO"), QByteArray());  // no bytes: an empty file

    // CR, LF and 0xFF are included, and the length 10 is explicit, so the comparison covers a
    // text-mode or encoding change as well as the zero-terminator problem.
    const QByteArray bytes("\x01\x02linha\r\n\xff", 10);
    // Inserted directly, not through the screen, with a file name that carries backslash
    // parent-directory steps.
    dm.connection().execute("insert into LAYOUT_FORMULARIOS (CODIGO_LF, DESCRICAO_LF, NOMEARQUIVO_LF, ARQUIVO_LF, EMPRESA_LF) "
                            "values (50, 'X', '..\\..\\Recibo.MLO', :B, 3)", {{"B", fb::Value::blob(bytes)}});
    // A longer file already exists, so a write that did not truncate would leave old trailing
    // bytes and the comparison would fail.
    QFile old(folder + "/Recibo.MLO");
    old.open(QIODevice::WriteOnly);
    old.write("conteudo antigo bem mais longo");
    old.close();
    TLayoutFormularios writer(dm.connection(), dir.path());
    EXPECT_TRUE(writer.WriteLayout(50));
    EXPECT_EQ(read(folder + "/Recibo.MLO"), bytes);  // the stored path cannot leave the folder
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath("../Recibo.MLO")));
    // An unknown code returns false instead of throwing.
    EXPECT_FALSE(writer.WriteLayout(999));

    // A folder that cannot be written: the error, the old file untouched.
    QFile blocker(dir.filePath("bloqueio"));
    blocker.open(QIODevice::WriteOnly);
    blocker.close();
    TLayoutFormularios blocked(dm.connection(), dir.filePath("bloqueio"));
    // This failure is reported by throwing LayoutFileError, not by returning false.
    EXPECT_THROW(blocked.WriteLayout(50), reports::LayoutFileError);

    // Marking the screen and the callers' list.
    TLayoutFormularios::UpdateFormLayout(dm.connection(), 50, "frmImpRecibo");
    EXPECT_EQ(dm.connection().query("select FORMULARIO_LF from LAYOUT_FORMULARIOS where CODIGO_LF=50").scalar(0).toString(),
              "frmImpRecibo");
    // Company 3 has two rows here, the Vazio.MLO record saved through the screen and code 50, and
    // company 4 has none.
    EXPECT_EQ(TLayoutFormularios::LayoutsOf(dm.connection(), 3).rowCount(), 2);
    EXPECT_EQ(TLayoutFormularios::LayoutsOf(dm.connection(), 4).rowCount(), 0);
}

TEST_F(LayoutRegisterTest, SearchFindsOnlyTheCurrentCompany)
{
    dm.connection().execute("insert into LAYOUT_FORMULARIOS (CODIGO_LF, DESCRICAO_LF, NOMEARQUIVO_LF, EMPRESA_LF) values (60, 'Recibo A', 'a', 3)");
    dm.connection().execute("insert into LAYOUT_FORMULARIOS (CODIGO_LF, DESCRICAO_LF, NOMEARQUIVO_LF, EMPRESA_LF) values (61, 'Recibo B', 'b', 4)");
    const core::SearchRequest request = TfrmCadLayoutForm::searchRequest();
    EXPECT_EQ(request.title, "Pesquisa Layout de Formulários");
    // "Recibo" matches both descriptions, and company 3 narrows the result to code 60.
    core::RecordSet found = core::Search(dm.connection(), request, "Recibo", 3);
    ASSERT_EQ(found.rowCount(), 1);
    EXPECT_EQ(found.valueAt(0, found.fieldIndex("CODIGO_LF")).toInt(), 60);
    TfrmCadLayoutForm screen(dm, nullptr, dir.path());
    // Loading a record shows it in browsing mode.
    screen.load(60);
    EXPECT_EQ(screen.descricao()->text(), "Recibo A");
    EXPECT_FALSE(screen.isEditing());
}
