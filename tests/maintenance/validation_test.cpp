// Validation of backup files: the four checks and their messages, the row
// recorded, the day count; the drive kinds read from the mount table.

#include "app/Screens.h"
#include "calculation/TFuncoes.h"
#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/IniFile.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPrincipal.h"
#include "fixtures/TestDatabase.h"
#include "maintenance/TdmValidaBkp.h"
#include "maintenance/TfrmValidaBkp.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using maintenance::MediaKinds;
using maintenance::TdmValidaBkp;

namespace {

// Drive kinds fixed by folder name.
struct FixedMedia : MediaKinds {
    // The checks run in order, so a path holding both "/cd/" and "/pen/" counts as CD-ROM.
    // Anything else, including the "hd" folders used for fixed-disk cases, reports a fixed disk.
    QString kindOf(const QString& path) const override
    {
        if (path.contains("/cd/"))
            return kCdRom;
        if (path.contains("/pen/"))
            return kRemovable;
        return kFixed;
    }
};

// Fixed server clock, injected as a lambda both into the data module below and into the screen
// test. A file stamped later than it fails the up-to-date check, as the 20:45 file does, while
// 20:15 and 20:20 pass.
const QDateTime kServerNow(QDate(2026, 12, 11), QTime(20, 30, 0));

class ValidationTest : public ::testing::Test {
protected:
    // The modification time set here is what the validation treats as the backup's time. The
    // recorded row later holds it with the milliseconds dropped. The write is flushed first so
    // that no pending bytes are written after the time is set, which would change the modification
    // time again.
    QString makeFile(const QString& relative, const QDateTime& time)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("backup");
        f.flush();
        f.setFileTime(time, QFileDevice::FileModificationTime);
        return path;
    }
    // Counts the validations written so far. Failed validations must leave this unchanged.
    int rows() { return connection->query("select count(*) from VALIDACAO_BACKUP").rows[0][0].toInt(); }

    // Members are built in declaration order: the connection needs the database, and the data
    // module takes the connection and the media table, so those must come before it.
    testing_support::TestDatabase db;
    std::unique_ptr<fb::Connection> connection = db.connect();
    FixedMedia media;
    QTemporaryDir dir;
    TdmValidaBkp data{*connection, media, [] { return kServerNow; }};
};

}  // namespace

// Every case fails exactly one of the four checks, and the problems list holds only that check's
// message. The file time 20:15:07.900 is before the 20:30 server clock, so the up-to-date check
// passes in every case.
TEST_F(ValidationTest, ChecksEachItemWithItsMessage)
{
    const QDateTime t(QDate(2026, 12, 11), QTime(20, 15, 7, 900));
    struct Case {
        QString file;
        bool acceptAll;
        bool media, origin, type, upToDate;
        QString problem;
    };
    // The last case shows that a database-name mismatch in the file name is reported through the
    // type flag, with its own message.
    const Case cases[] = {
        {"hd/FOLHA_111226_2015.fbk", false, false, true, true, true,
         "- Mídia utilizada (Disco Fixo) não atende as exigências. A Mídia deve ser CD-R,CD-RW, DVD-R ou DVD-RW."},
        {"cd/copia.fbk", false, true, false, true, true, "- Esse não é um Backup do Lumar Recibo."},
        {"cd/FOLHA_111226_2015.zip", false, true, true, false, true,
         "- Tipo de Arquivo (ZIP) diverge do Tipo de Arquivo de Backup (FBK)."},
        {"cd/FOLHA_ACESSO_111226.FBK", false, true, true, false, true,
         "- Arquivo de Backup do Banco de Dados (ACESSO) diverge do Banco de Dados necessário (PRINCIPAL)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const TdmValidaBkp::Result r = data.Validate(makeFile(c.file, t), "ANA", c.acceptAll);
        EXPECT_EQ(r.media, c.media);
        EXPECT_EQ(r.origin, c.origin);
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.upToDate, c.upToDate);
        // Exactly one problem per case, compared as a whole list, so any extra message also fails
        // the test.
        EXPECT_EQ(r.problems, QStringList{c.problem});
        EXPECT_FALSE(r.recorded);
    }
    // No failed validation writes a row.
    EXPECT_EQ(rows(), 0);
}

TEST_F(ValidationTest, RecordsAFileOnceAndRefusesOneAheadOfTheServer)
{
    // Lower-case names pass; a hard disk passes with ACEITAR_TODAS_MIDIAS.
    const QString first = makeFile("hd/folha_111226_2015.fbk", QDateTime(QDate(2026, 12, 11), QTime(20, 15, 7, 900)));
    // Passing true for the third argument is what lets the "hd" file pass the media check.
    TdmValidaBkp::Result r = data.Validate(first, "ANA", true);
    EXPECT_TRUE(r.ok()) << r.problems.join('\n').toStdString();
    EXPECT_TRUE(r.recorded);
    const fb::ResultSet row = connection->query("select DATA_BACKUP_VB, USUARIO_VB, NOME_ARQ_BACKUP_VB from VALIDACAO_BACKUP");
    ASSERT_EQ(row.rows.size(), 1u);
    // The stored time is the file's modification time truncated to whole seconds: 20:15:07.900
    // becomes 20:15:07.
    EXPECT_EQ(row.rows[0][0].toDateTime(), QDateTime(QDate(2026, 12, 11), QTime(20, 15, 7)));
    EXPECT_EQ(row.rows[0][1].toString(), "ANA");
    EXPECT_EQ(row.rows[0][2].toString(), first);

    // The same file again: its time equals the latest validated one.
    r = data.Validate(first, "ANA", true);
    // Validating the same file again compares its time with the latest recorded one. The times are
    // equal, so the file is refused, and both times appear in the message to the second.
    EXPECT_EQ(r.problems, QStringList{"- Backup Atual (11/12/2026 20:15:07) é ANTERIOR/IGUAL ao Último Backup "
                                      "validado (11/12/2026 20:15:07)."});
    // Ahead of the server's clock.
    const QString ahead = makeFile("cd/FOLHA_111226_2045.fbk", QDateTime(QDate(2026, 12, 11), QTime(20, 45, 0)));
    // On a CD, so the media check passes without the flag. The file is later than the last
    // validated backup, so the only failure is 20:45 being after the 20:30 server clock.
    r = data.Validate(ahead, "ANA", false);
    EXPECT_EQ(r.problems, QStringList{"- A data do Backup Atual (11/12/2026 20:45:00) é SUPERIOR a Data do Servidor "
                                      "(11/12/2026 20:30:00)."});
    // A newer one on a CD counts.
    const QString newer = makeFile("cd/FOLHA_111226_2020.fbk", QDateTime(QDate(2026, 12, 11), QTime(20, 20, 0)));
    // 20:20 is after the recorded 20:15:07 and before 20:30, so this file passes and a row is
    // written under another user.
    EXPECT_TRUE(data.Validate(newer, "BIA", false).recorded);
    // Two rows: the first file and the newer one. Both refusals wrote nothing.
    EXPECT_EQ(rows(), 2);

    // A header and a blank line, then each problem indented by one space and followed by a blank
    // line.
    EXPECT_EQ(TdmValidaBkp::FailureText({"- a", "- b"}),
              QString("VALIDAÇÃO NÃO EFETUADA. Problema(s) Encontrado(s):\n\n - a\n\n - b\n\n"));
}

// The text rounds to the nearest whole day, pads it to two digits and groups thousands with a dot
// (46000.3 gives "46.000"). The picture is the rounded count held between 1 and 7: 0.2 rounds to 0
// but picture 1 is used, and 46000 still gives 7.
TEST(ValidationDays, CountAndPicture)
{
    struct Case {
        double days;
        QString text;
        int picture;
    };
    const Case cases[] = {{0.2, "00", 1}, {1.4, "01", 1}, {1.6, "02", 2}, {5.9, "06", 6},
                          {6.2, "06", 6}, {7, "07", 7},   {46000.3, "46.000", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        EXPECT_EQ(TdmValidaBkp::DayCountText(c.days), c.text);
        EXPECT_EQ(TdmValidaBkp::PictureIndex(c.days), c.picture);
    }
}

// Builds a small sysfs-like tree with a "removable" flag per disk and a mount table in the
// kernel's mountinfo layout. The kind of each mount point then follows from its filesystem type or
// from the flag of the disk under its device.
TEST(MountTableMedia, KindsFromTheMountTableAndRemovableFlag)
{
    QTemporaryDir root;
    const QString sys = root.filePath("sys");
    for (const auto& [disk, flag] : {std::pair{"sda", "0"}, std::pair{"sdb", "1"}, std::pair{"nvme0n1", "0"}}) {
        QDir().mkpath(sys + "/" + disk);
        QFile f(sys + "/" + disk + "/removable");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(flag);
    }
    // The mount points written to the table and the paths queried below share this canonical base,
    // so the prefix comparison sees the same text on both sides.
    const QString base = QDir(root.path()).canonicalPath();
    const QStringList points = {"pen", "nfs", "cd", "ram", "ssd", "my disk"};
    for (const QString& p : points)
        QDir().mkpath(base + "/" + p);
    const QString mountinfo = root.filePath("mountinfo");
    {
        QFile f(mountinfo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Fields: mount id, parent id, major:minor, root, mount point, options, optional fields,
        // then "-", filesystem type, source and superblock options. The root line uses sda, whose
        // flag is 0.
        QString text = "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n";
        text += "30 22 8:17 / " + base + "/pen rw - vfat /dev/sdb1 rw\n";
        text += "31 22 0:50 / " + base + "/nfs rw - nfs4 server:/export rw\n";
        // The iso9660 filesystem on sr0 is expected as CD-ROM. The nfs4 line above is expected as
        // network, and the tmpfs line below as RAM disk, without any sysfs entry.
        text += "32 22 11:0 / " + base + "/cd ro - iso9660 /dev/sr0 ro\n";
        text += "33 22 0:40 / " + base + "/ram rw - tmpfs tmpfs rw\n";
        // The partition nvme0n1p2 is looked up under its disk nvme0n1, whose flag is 0, so this
        // mount is fixed.
        text += "34 22 259:2 / " + base + "/ssd rw - ext4 /dev/nvme0n1p2 rw\n";
        // The space in the mount point is written as the octal escape \040, and an optional field
        // "shared:1" comes before the separator. The lookup must unescape the one and skip the
        // other to find "my disk" on sdb, which is removable.
        text += "35 22 8:18 / " + base + "/my\\040disk rw shared:1 - vfat /dev/sdb2 rw\n";
        f.write(text.toUtf8());
    }
    const maintenance::MountTableMediaKinds kinds(mountinfo, sys);
    const std::pair<QString, QString> cases[] = {
        {"pen", MediaKinds::kRemovable}, {"nfs", MediaKinds::kNetwork}, {"cd", MediaKinds::kCdRom},
        {"ram", MediaKinds::kRamDisk},   {"ssd", MediaKinds::kFixed},   {"my disk", MediaKinds::kRemovable},
    };
    for (const auto& [folder, kind] : cases) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_EQ(kinds.kindOf(base + "/" + folder), kind);
    }
    // The mount table file lies only under the "/" entry, ext4 on sda with flag 0, so it counts as
    // fixed.
    EXPECT_EQ(kinds.kindOf(root.filePath("mountinfo")), MediaKinds::kFixed) << "on the root disk";
    // A path that does not exist reports missing, even though its parent lies under a known mount
    // point.
    EXPECT_EQ(kinds.kindOf(base + "/missing/FOLHA.fbk"), MediaKinds::kMissing);
}

// The screen from the menu, on a fresh database.
TEST(ValidationScreen, ValidatesFromTheMenuAndCountsTheDays)
{
    testing_support::TestDatabase db;
    core::DialogRecorder dialogs;
    // The configuration only points the main database entry at the temporary database.
    const core::AppConfig config =
        core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n"));
    core::TdmPrinc dm;
    dm.ConnectDatabase(config);
    dm.CurrentUser = "ANA";
    calculation::TFuncoes funcoes(dm);
    core::TfrmPrincipal window(dm, config, QCoreApplication::applicationFilePath());
    // Registering the screens is what adds the menu command looked up next by its caption.
    app::registerScreens(window, dm, config, funcoes);
    window.show();
    QAction* action = window.command("Validação da Cópia de Segurança (Backup)");
    ASSERT_TRUE(action);
    action->trigger();
    QMdiSubWindow* sub = window.mdiArea()->activeSubWindow();
    ASSERT_TRUE(sub);
    auto* screen = qobject_cast<maintenance::TfrmValidaBkp*>(sub->widget());
    ASSERT_TRUE(screen);
    // Drive kinds and clock are replaced after the screen opens and before any validation runs, so
    // the validation sees the fixed folder rules and the 20:30 time.
    screen->setMediaKinds(std::make_shared<FixedMedia>());
    screen->setServerClock([] { return kServerNow; });
    // With no validated backup the day count is unknown, and the screen shows the last picture, 7.
    EXPECT_EQ(screen->pictureIndex(), 7) << "no validated backup yet";
    // The four check lamps stay hidden until a validation has run.
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(screen->findChild<QLabel*>(QString("lamp%1").arg(i))->isHidden());

    // With an empty file name, validating only asks for a file and puts the focus on the file
    // field.
    screen->findChild<QPushButton*>("btnValidar")->click();
    EXPECT_EQ(dialogs.last(), "Selecione o Arquivo de Backup a ser Validado.");
    EXPECT_EQ(screen->focusWidget(), screen->findChild<QLineEdit*>("edtArquivo"));

    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("cd"));
    // The file is left empty, and its time is set a day and a quarter hour before the server
    // clock. It sits under "cd", so every check passes.
    const QString path = dir.filePath("cd/FOLHA_101226_2015.fbk");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.setFileTime(QDateTime(QDate(2026, 12, 10), QTime(20, 15, 0)), QFileDevice::FileModificationTime);
    }
    // Replaces the file dialog; clicking the tool button then puts this path into the file field.
    screen->setFileChooser([&](QWidget*) { return path; });
    screen->findChild<QToolButton*>("btnArquivo")->click();
    screen->findChild<QPushButton*>("btnValidar")->click();
    EXPECT_EQ(dialogs.last(), TdmValidaBkp::kSuccess);
    // After a validation every lamp is shown, and its "ok" property tells which colour it carries.
    for (int i = 1; i <= 4; ++i) {
        auto* lamp = screen->findChild<QLabel*>(QString("lamp%1").arg(i));
        EXPECT_FALSE(lamp->isHidden());
        EXPECT_TRUE(lamp->property("ok").toBool());
    }
    // Server 20:30 minus a backup made at 20:15 the previous day is about 1.01 days: the text is
    // "01" and the picture is 1.
    EXPECT_EQ(screen->findChild<QLabel*>("lblDias")->text(), "01");
    EXPECT_EQ(screen->pictureIndex(), 1);

    // Again: refused, the second lamp stays green and the fourth turns red.
    screen->findChild<QPushButton*>("btnValidar")->click();
    EXPECT_TRUE(dialogs.last().startsWith("VALIDAÇÃO NÃO EFETUADA. Problema(s) Encontrado(s):\n\n - Backup Atual (10/12/2026 20:15:00)"))
        << dialogs.last().toStdString();
    // The fourth lamp follows the up-to-date check, which failed because the file's time equals
    // the one just recorded.
    EXPECT_FALSE(screen->findChild<QLabel*>("lamp4")->property("ok").toBool());
    // The refused second attempt added no row.
    EXPECT_EQ(dm.connection().query("select count(*) from VALIDACAO_BACKUP").rows[0][0].toInt(), 1);
    // Sub-windows are closed while the main window and the data module still exist.
    window.mdiArea()->closeAllSubWindows();
}
