#pragma once

#include <QList>
#include <QString>

#include <stdexcept>

namespace fb {

// A failure reported by the Firebird client or server. The message is the
// server's own text, unchanged, so the operator sees exactly what it said.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, long gdsCode = 0, QList<long> allCodes = {})
        : std::runtime_error(message.toStdString()), message_(message), gdsCode_(gdsCode), codes_(std::move(allCodes))
    {
    }

    const QString& message() const { return message_; }
    long gdsCode() const { return gdsCode_; }
    // Every error code of the status vector (primary and secondary).
    bool hasCode(long code) const { return gdsCode_ == code || codes_.contains(code); }
    // A concurrent transaction changed the row this statement wanted to change.
    bool isUpdateConflict() const;

private:
    QString message_;
    long gdsCode_;
    QList<long> codes_;
};

inline bool Error::isUpdateConflict() const
{
    constexpr long kUpdateConflict = 335544451L;  // isc_update_conflict
    return hasCode(kUpdateConflict);
}

}  // namespace fb
