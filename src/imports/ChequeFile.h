#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <stdexcept>

namespace imports {

// A cheque file or its folder could not be written. The text is the
// operator's message.
class ChequeWriteError : public std::runtime_error {
public:
    explicit ChequeWriteError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// What one cheque file carries for the cheque-printing program.
struct ChequeData {
    QString competence;  // "mm/yyyy"
    QString order;       // code of general table "CO"
    QString name;
    qint64 cents = 0;    // net amount
    QString cpf;         // as stored in the register
};

// The small text file the cheque-printing program reads: four lines ended
// by CR LF in windows-1252 (competence and order, name, amount, CPF).
class ChequeFile {
public:
    // "#.00" with the given decimal separator (no thousands separator, no
    // zero before the separator), left-padded with "0" to 8 characters:
    // 123450 -> "01234,50", 50 -> "00000,50"; longer texts stay whole.
    static QString AmountText(qint64 cents, QChar decimalPoint);

    // The CPF's 11 digits when the stored text has exactly 11 (punctuation
    // dropped), else the stored text cut to 11 characters.
    static QString CpfText(const QString& stored);

    // The employee's name trimmed with ".che" after it, "code_" in front when
    // asked, every space turned into "_". The result is always one plain
    // file name: path separators, characters Windows refuses in names and
    // control characters become "_", and so does ".." in the name.
    static QString FileName(const QString& name, int code, bool withCode);

    // The file's bytes.
    static QByteArray Content(const ChequeData& cheque, QChar decimalPoint);

    // Writes the bytes under a temporary name and puts the file in place only
    // when complete, replacing an earlier file of the same name; on failure
    // nothing is left and ChequeWriteError names the file.
    static void Write(const QString& path, const QByteArray& bytes);
};

}  // namespace imports
