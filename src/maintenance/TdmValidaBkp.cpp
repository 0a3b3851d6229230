/*
 * Decides whether a backup file counts as a validated copy, and measures how long the database has
 * gone without one, all against the VALIDACAO_BACKUP table. Validate runs four independent checks:
 * media kind, origin in the path, .FBK type, and a file time later than the latest recorded
 * validation but not past the server clock. It gathers one message per failure and inserts a row
 * only when that list stays empty. LatestBackup feeds both Validate and DaysWithoutBackup, and the
 * two static helpers turn a day count into display text and a picture number. Both clocks are
 * injected, so the server's time and the workstation's time can differ.
 */
#include "maintenance/TdmValidaBkp.h"

#include "platform/firebird/Connection.h"

#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace maintenance {

namespace {

QString timeText(const QDateTime& t)
{
    // An invalid time prints as an empty string, so a message about a missing time shows empty
    // parentheses.
    return t.isValid() ? t.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

// File times and recorded times are compared in whole seconds, as stored.
QDateTime wholeSeconds(QDateTime t)
{
    // Milliseconds are dropped: 10:15:30.750 becomes 10:15:30, so a file written in the same
    // second as the last validation compares equal rather than later.
    if (t.isValid())
        t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

}  // namespace

TdmValidaBkp::TdmValidaBkp(fb::Connection& connection, const MediaKinds& media, Clock serverNow, Clock now)
    : connection_(connection), media_(media), serverNow_(std::move(serverNow)), now_(std::move(now))
{
    // Without an injected workstation clock the local current time is used; the server clock has
    // no such default.
    if (!now_)
        now_ = [] { return QDateTime::currentDateTime(); };
}

QDateTime TdmValidaBkp::LatestBackup()
{
    const fb::ResultSet rs =
        connection_.query(QStringLiteral("select max(DATA_BACKUP_VB) as DATAULT from VALIDACAO_BACKUP"));
    // An empty table makes max() return a null, giving an invalid time that Validate treats as no
    // earlier validation.
    if (rs.rows.empty() || rs.rows[0][0].isNull())
        return {};
    return wholeSeconds(rs.rows[0][0].toDateTime());
}

TdmValidaBkp::Result TdmValidaBkp::Validate(const QString& path, const QString& user, bool acceptAllMedia)
{
    Result r;
    const QString kind = media_.kindOf(path);
    // acceptAllMedia overrides only this check; the other three still apply.
    r.media = kind == MediaKinds::kRemovable || kind == MediaKinds::kCdRom || acceptAllMedia;
    if (!r.media)
        r.problems << QStringLiteral("- Mídia utilizada (%1) não atende as exigências. A Mídia deve ser CD-R,CD-RW, "
                                     "DVD-R ou DVD-RW.")
                          .arg(kind);

    const QString upper = path.toUpper();
    // The text is searched in the whole upper-cased path, folder names included.
    r.origin = upper.contains(QStringLiteral("FOLHA"));
    if (!r.origin)
        r.problems << QStringLiteral("- Esse não é um Backup do Lumar Recibo.");

    const int dot = upper.lastIndexOf(u'.');
    // At most three characters after the last dot are compared. For example,
    // "C:\BK\FOLHA_010124_0930.fbk" gives "FBK", and a path with no dot gives an empty extension.
    const QString extension = dot >= 0 ? upper.mid(dot + 1, 3) : QString();
    r.type = extension == u"FBK";
    if (!r.type)
        r.problems << QStringLiteral("- Tipo de Arquivo (%1) diverge do Tipo de Arquivo de Backup (FBK).").arg(extension);
    else if (upper.contains(QStringLiteral("_ACESSO_"))) {
        r.type = false;
        r.problems << QStringLiteral("- Arquivo de Backup do Banco de Dados (ACESSO) diverge do Banco de Dados "
                                     "necessário (PRINCIPAL).");
    }

    const QDateTime fileTime = wholeSeconds(QFileInfo(path).lastModified());
    const QDateTime latest = LatestBackup();
    const QDateTime server = wholeSeconds(serverNow_());
    const bool notAhead = fileTime <= server;
    // The file time must be valid, not after the server time, and strictly after the latest
    // validation. With the latest at 10/01 08:00, a file of 10/01 08:00 fails as equal; a file of
    // 11/01 09:00 with the server at 11/01 10:00 passes.
    r.upToDate = fileTime.isValid() && notAhead && (!latest.isValid() || fileTime > latest);
    if (!r.upToDate) {
        // A file past the server clock reports the server time; any other failure reports the
        // latest validation.
        if (notAhead)
            r.problems << QStringLiteral("- Backup Atual (%1) é ANTERIOR/IGUAL ao Último Backup validado (%2).")
                              .arg(timeText(fileTime), timeText(latest));
        else
            r.problems << QStringLiteral("- A data do Backup Atual (%1) é SUPERIOR a Data do Servidor (%2).")
                              .arg(timeText(fileTime), timeText(server));
    }

    // ok() looks only at problems, so the row is inserted only when none of the four checks added
    // a message.
    if (r.ok()) {
        // ID_VB is sent as 0 and the user name is cut to ten characters. The validation time comes
        // from the workstation clock, while the file's own time is stored as the backup time.
        connection_.execute(QStringLiteral("INSERT INTO VALIDACAO_BACKUP (ID_VB, DATA_BACKUP_VB, USUARIO_VB, "
                                           "DATA_VALIDACAO_VB, NOME_ARQ_BACKUP_VB) VALUES (0, :DATABK, :USUARIO, "
                                           ":DATAVALID, :NOMEARQ)"),
                            {{QStringLiteral("DATABK"), fileTime},
                             {QStringLiteral("USUARIO"), user.left(10)},
                             {QStringLiteral("DATAVALID"), wholeSeconds(now_())},
                             {QStringLiteral("NOMEARQ"), path}});
        r.recorded = true;
    }
    return r;
}

QString TdmValidaBkp::FailureText(const QStringList& problems)
{
    // Each problem follows a space and ends with a blank line, so two problems give the header,
    // then " - …\n\n - …\n\n".
    QString text = QStringLiteral("VALIDAÇÃO NÃO EFETUADA. Problema(s) Encontrado(s):\n\n");
    for (const QString& problem : problems)
        text += u' ' + problem + QStringLiteral("\n\n");
    return text;
}

double TdmValidaBkp::DaysWithoutBackup()
{
    QDateTime latest = LatestBackup();
    if (!latest.isValid())
        latest = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    const QDateTime server = serverNow_();
    // The server clock keeps its milliseconds here. A latest backup of 01/03 08:00 and a server
    // time of 04/03 20:00 give 3.5 days.
    return double(latest.msecsTo(server)) / 86400000.0;
}

QString TdmValidaBkp::DayCountText(double days)
{
    // llround rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    const qint64 whole = qint64(std::llround(days));
    // The sign is left off while formatting so the zero padding lands after it. For example,
    // 1234.6 gives "1.235", 3.2 gives "03" and -2.5 gives "-03".
    QString text = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(std::llabs(whole));
    if (std::llabs(whole) < 10)
        text.prepend(u'0');
    return whole < 0 ? u'-' + text : text;
}

int TdmValidaBkp::PictureIndex(double days)
{
    // Rounding matches DayCountText. Counts of 0 and 1 share picture 1, counts of 2 to 6 map to
    // themselves, and 7 or more, or any negative count, give 7: 0.4 gives 1, 5.6 gives 6 and 6.5
    // gives 7.
    const qint64 whole = qint64(std::llround(days));
    if (whole == 0 || whole == 1)
        return 1;
    if (whole >= 2 && whole <= 6)
        return int(whole);
    return 7;
}

}  // namespace maintenance
