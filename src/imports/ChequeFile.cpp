/*
 * Builds the cheque file for one employee and writes it. AmountText and CpfText shape two of the
 * lines, Content joins the four lines in windows-1252 with CR LF, FileName makes a plain file
 * name, and Write stores the bytes through QSaveFile.
 */
#include "imports/ChequeFile.h"

#include "bankfiles/Windows1252.h"
#include "calculation/TextRoutines.h"

#include <QDir>
#include <QSaveFile>

namespace imports {

namespace {

// Characters turned into "_" in file names, together with spaces and control characters.
const QString kUnsafeInName = QStringLiteral("/\\:*?\"<>|");

}  // namespace

QString ChequeFile::AmountText(qint64 cents, QChar decimalPoint)
{
    // The sign is written apart and the digits come from the magnitude; 5 cents gives whole 0,
    // which is left out, so ",05" becomes "00000,05".
    const qint64 magnitude = cents < 0 ? -cents : cents;
    const qint64 whole = magnitude / 100;
    QString text = (cents < 0 ? QStringLiteral("-") : QString()) + (whole ? QString::number(whole) : QString())
                   + decimalPoint + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return text.rightJustified(8, u'0');
}

QString ChequeFile::CpfText(const QString& stored)
{
    const QString digits = calculation::DigitsOnly(stored);
    return digits.size() == 11 ? digits : stored.left(11);
}

QString ChequeFile::FileName(const QString& name, int code, bool withCode)
{
    QString stem = name.trimmed();
    if (withCode)
        stem = QString::number(code) + u'_' + stem;
    for (QChar& c : stem)
        if (c == u' ' || c.unicode() < 0x20 || c.unicode() == 0x7F || kUnsafeInName.contains(c))
            c = u'_';
    // Replacing repeats until no ".." is left in the name.
    while (stem.contains(QStringLiteral("..")))
        stem.replace(QStringLiteral(".."), QStringLiteral("_"));
    return stem + QStringLiteral(".che");
}

QByteArray ChequeFile::Content(const ChequeData& cheque, QChar decimalPoint)
{
    const QString lines[] = {cheque.competence + u'-' + cheque.order, cheque.name,
                             AmountText(cheque.cents, decimalPoint), CpfText(cheque.cpf)};
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += bankfiles::ToWindows1252(line) + "\r\n";
    return bytes;
}

void ChequeFile::Write(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        // The reason is read before cancelWriting, which comes before the throw.
        const QString reason = file.errorString();
        file.cancelWriting();
        throw ChequeWriteError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                   .arg(QDir::toNativeSeparators(path), reason));
    }
}

}  // namespace imports
