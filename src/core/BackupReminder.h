#pragma once

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace fb {
class Connection;
}

namespace core {

// Decides whether the backup reminder is due and with which paragraphs.
class BackupReminder {
public:
    // newestBackup: the newest validated backup, invalid when there is none.
    static std::optional<QStringList> paragraphs(const QDateTime& newestBackup, const QDateTime& serverNow);

    // Reads the newest backups and the server clock.
    static std::optional<QStringList> check(fb::Connection& connection);

    // Whole days between two moments, the fraction cut off.
    static qint64 wholeDaysBetween(const QDateTime& from, const QDateTime& to);
};

// Counts the 30-second ticks of the main window's timer: every 21st tick
// runs the check.
class ReminderTicker {
public:
    bool tick()
    {
        if (++count_ > 20) {
            count_ = 0;
            return true;
        }
        return false;
    }

private:
    int count_ = 0;
};

}  // namespace core
