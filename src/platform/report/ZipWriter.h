#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace report {

// A zip archive built in memory: entries stored or deflated, in the order
// added (OpenDocument files want "mimetype" first and stored).
class ZipWriter {
public:
    void add(const QString& name, const QByteArray& data, bool compress = true);
    QByteArray finish() const;

private:
    struct Entry {
        QByteArray name;
        QByteArray stored;  // as written (deflated or plain)
        quint32 crc = 0;
        quint32 size = 0;
        bool deflated = false;
        quint32 offset = 0;
    };
    QList<Entry> entries_;
};

}  // namespace report
