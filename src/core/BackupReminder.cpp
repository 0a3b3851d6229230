/*
 * Decides whether to remind the user to back up, from the newest row of VALIDACAO_BACKUP and the
 * server's clock. check reads the data, and paragraphs builds the message, returning no value when
 * the newest backup is at most one whole day old.
 */
#include "core/BackupReminder.h"

#include "platform/firebird/Connection.h"

namespace core {

qint64 BackupReminder::wholeDaysBetween(const QDateTime& from, const QDateTime& to)
{
    // The absolute difference is divided by one day in milliseconds, so the argument order does
    // not matter and 47 hours give 1.
    return qAbs(from.msecsTo(to)) / (24LL * 60 * 60 * 1000);
}

std::optional<QStringList> BackupReminder::paragraphs(const QDateTime& newestBackup, const QDateTime& serverNow)
{
    if (!newestBackup.isValid()) {
        return QStringList{
            QStringLiteral("ATENÇÃO"),
            QStringLiteral("Não existem registros de cópia de segurança do sistema. É altamente recomendado que a "
                           "cópia  de  segurança  seja  feita  imediatamente, através da opção \"Sistema / Cópia de "
                           "segurança (Backup)\"."),
            QStringLiteral("Depois de gerar a cópia, grave os arquivos em um CD ou DVD, e  faça a  validação  do  "
                           "mesmo  através  da  opção  \"Sistema  /  Validação da cópia de segurança (Backup)\"."),
        };
    }
    // One whole day or less means no reminder: a backup 47 hours old gives 1 and stays quiet, one
    // 48 hours old gives 2 and warns. A backup dated later than the server's clock is judged by
    // the same distance.
    if (wholeDaysBetween(newestBackup, serverNow) <= 1)
        return std::nullopt;
    return QStringList{
        QStringLiteral("ATENÇÃO"),
        QStringLiteral("A última cópia de segurança do sistema foi  realizada  em  ")
            + newestBackup.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(".")
            + QStringLiteral(" É  altamente   recomendado   que  a  cópia  de  segurança  seja  feita")
            + QStringLiteral(" imediatamente, através da opção \"Sistema/Cópia de segurança (Backup)\"."),
        QStringLiteral("Depois de gerar a cópia, grave os arquivos em um CD ou DVD, e  faça  a validação do mesmo "
                       "através da opção \"Sistema / Validação  da cópia  de segurança (Backup)\"."),
        QStringLiteral("Utilize um disco de CD ou DVD para cada dia da semana, e  substitua-os por novos a cada 2 "
                       "meses."),
    };
}

std::optional<QStringList> BackupReminder::check(fb::Connection& connection)
{
    const fb::ResultSet rows = connection.query(
        QStringLiteral("select first 5  DATA_BACKUP_VB, USUARIO_VB from VALIDACAO_BACKUP\norder by DATA_BACKUP_VB desc"));
    // An empty table gives invalid dates, which select the "no backup" text; the server clock is
    // then not read.
    if (rows.rows.empty())
        return paragraphs(QDateTime(), QDateTime());
    // The time comes from the server, so the client's clock plays no part in the count.
    const QDateTime now =
        connection.query(QStringLiteral("select cast('now' as timestamp) from RDB$DATABASE")).scalar(0).toDateTime();
    // Rows are ordered newest first, so only the first of the five read is used.
    return paragraphs(rows.rows.front()[0].toDateTime(), now);
}

}  // namespace core
