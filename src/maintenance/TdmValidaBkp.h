#pragma once

#include "maintenance/MediaKinds.h"

#include <QDateTime>
#include <QStringList>

#include <functional>

namespace fb {
class Connection;
}

namespace maintenance {

// The checks of a backup file before it counts as a validated copy, and the
// count of days since the latest one (table VALIDACAO_BACKUP).
class TdmValidaBkp {
public:
    using Clock = std::function<QDateTime()>;

    // serverNow: the database server's clock; now: this workstation's.
    TdmValidaBkp(fb::Connection& connection, const MediaKinds& media, Clock serverNow, Clock now = {});

    struct Result {
        bool media = false;
        bool origin = false;
        bool type = false;
        bool upToDate = false;
        QStringList problems;
        bool recorded = false;
        bool ok() const { return problems.isEmpty(); }
    };

    // Runs the four checks and, when all pass, records the file for `user`.
    Result Validate(const QString& path, const QString& user, bool acceptAllMedia);

    // Days since the latest validated backup (from 30/12/1899 without one).
    double DaysWithoutBackup();
    // "#,#00": whole days, at least two digits, thousands grouped.
    static QString DayCountText(double days);
    // 1 (recent) to 7 (overdue).
    static int PictureIndex(double days);

    // The latest validated backup's time; invalid when none.
    QDateTime LatestBackup();

    static inline const QString kSuccess = QStringLiteral("Arquivo de Backup Validado com Sucesso.");
    static QString FailureText(const QStringList& problems);

private:
    fb::Connection& connection_;
    const MediaKinds& media_;
    Clock serverNow_;
    Clock now_;
};

}  // namespace maintenance
