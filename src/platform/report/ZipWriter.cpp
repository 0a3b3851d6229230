/*
 * Builds a zip archive in memory. `add` records each entry's UTF-8 name, CRC-32 and original size,
 * and keeps either its raw-deflated bytes or the plain data. `finish` writes the local headers
 * with their data, then the central directory pointing back at them, then the end record. Entries
 * stay in the order they were added, and all sizes and offsets are 32-bit with 16-bit counts and
 * no zip64 records.
 */
#include "platform/report/ZipWriter.h"

#include <QtEndian>

#include <zlib.h>

namespace report {

namespace {

// Zip header fields are little-endian; put16 and put32 append them to the output.
void put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

QByteArray deflateRaw(const QByteArray& data)
{
    z_stream z{};
    // Negative window bits give a raw deflate stream with no zlib header, as zip method 8 expects.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    // The buffer is sized by deflateBound so a single Z_FINISH call can finish; any other result
    // returns a null array.
    QByteArray out(int(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(int(z.total_out));
    deflateEnd(&z);
    return rc == Z_STREAM_END ? out : QByteArray();
}

}  // namespace

void ZipWriter::add(const QString& name, const QByteArray& data, bool compress)
{
    Entry e;
    e.name = name.toUtf8();
    e.size = quint32(data.size());
    e.crc = quint32(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
    if (compress) {
        const QByteArray packed = deflateRaw(data);
        // The deflated form is kept only when it is smaller; on a failure or no gain the entry is
        // stored plain.
        if (!packed.isNull() && packed.size() < data.size()) {
            e.stored = packed;
            e.deflated = true;
        }
    }
    if (!e.deflated)
        e.stored = data;
    entries_.append(e);
}

QByteArray ZipWriter::finish() const
{
    QByteArray out;
    // Offsets are filled into a copy of the entries because finish is const.
    QList<Entry> entries = entries_;
    // 1980-01-01 00:00 in DOS form: a fixed date keeps archives reproducible.
    const quint16 dosTime = 0;
    const quint16 dosDate = (0 << 9) | (1 << 5) | 1;
    // The fields local and central headers share: version needed, flags
    // (names in UTF-8), method, date, CRC, sizes, name length, no extra.
    auto entryFields = [&](QByteArray& out, const Entry& e) {
        put16(out, 20);
        // Flag bit 0x0800 marks the names as UTF-8.
        put16(out, 0x0800);
        put16(out, e.deflated ? 8 : 0);
        put16(out, dosTime);
        put16(out, dosDate);
        put32(out, e.crc);
        put32(out, quint32(e.stored.size()));
        put32(out, e.size);
        put16(out, quint16(e.name.size()));
        put16(out, 0);
    };
    for (Entry& e : entries) {
        e.offset = quint32(out.size());
        put32(out, 0x04034b50);
        entryFields(out, e);
        out += e.name;
        out += e.stored;
    }
    const quint32 directory = quint32(out.size());
    for (const Entry& e : entries) {
        put32(out, 0x02014b50);
        put16(out, 20);  // made by
        entryFields(out, e);
        // Comment length, starting disk and internal attributes (16 bits each) and external
        // attributes (32 bits) are zero, followed by the local header's offset.
        put16(out, 0);
        put16(out, 0);
        put16(out, 0);
        put32(out, 0);
        put32(out, e.offset);
        out += e.name;
    }
    const quint32 directorySize = quint32(out.size()) - directory;
    put32(out, 0x06054b50);
    // Both disk numbers are zero and both entry counts hold the total, as for a single-disk
    // archive; the final field is an empty comment length.
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, directorySize);
    put32(out, directory);
    put16(out, 0);
    return out;
}

}  // namespace report
