/*
 * Writes the payment workbook through libxlsxwriter. One worksheet is filled row by row from the
 * given sheets: branch, account, digit and CPF go in as text cells, the name as a plain string,
 * and the amount as a number formatted "0.00". SpreadsheetOrderCode supplies the constant written
 * in the order column of every row. The workbook is only written to disk when it is closed at the
 * end, so that is where a bad path or full disk shows up.
 */
#include "bankfiles/RemittanceSpreadsheet.h"

#include "bankfiles/RemittanceError.h"

#include <xlsxwriter.h>

namespace bankfiles {

// The comparison is exact and case-sensitive, so "a" or " A" falls through to 1.
int SpreadsheetOrderCode(const QString& order)
{
    if (order == QLatin1String("A"))
        return 9;
    if (order == QLatin1String("D"))
        return 6;
    if (order == QLatin1String("F"))
        return 2;
    return 1;
}

void WriteRemittanceSpreadsheet(const QString& path, const QList<SheetRow>& sheets, const QHash<int, QString>& cpfs,
                                const QString& order)
{
    // workbook_new takes a narrow C path, so the path is converted to the local 8-bit encoding;
    // the QByteArray holds those bytes for the duration of the call.
    const QByteArray file = path.toLocal8Bit();
    lxw_workbook* book = workbook_new(file.constData());
    if (!book)
        throw RemittanceError(QStringLiteral("Não foi possível criar a planilha %1.").arg(path));
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* text = workbook_add_format(book);
    format_set_num_format(text, "@");
    lxw_format* amount = workbook_add_format(book);
    format_set_num_format(amount, "0.00");
    // Column widths, in character units, for the digit, name, CPF, order and amount columns;
    // columns 0 and 1 keep the default width.
    worksheet_set_column(sheet, 2, 2, 3, nullptr);
    worksheet_set_column(sheet, 3, 3, 60, nullptr);
    worksheet_set_column(sheet, 4, 4, 15, nullptr);
    worksheet_set_column(sheet, 5, 5, 3, nullptr);
    worksheet_set_column(sheet, 6, 6, 10, nullptr);

    const int code = SpreadsheetOrderCode(order);
    lxw_row_t row = 0;
    for (const SheetRow& s : sheets) {
        auto put = [&](lxw_col_t col, const QString& value) {
            worksheet_write_string(sheet, row, col, value.toUtf8().constData(), text);
        };
        put(0, s.branch);
        put(1, s.account);
        put(2, s.digit);
        worksheet_write_string(sheet, row, 3, s.name.toUtf8().constData(), nullptr);
        // An employee with no CPF entry gets an empty cell; dots and hyphens are stripped, so
        // "123.456.789-01" is written as "12345678901".
        put(4, QString(cpfs.value(s.employee)).remove(u'.').remove(u'-'));
        worksheet_write_number(sheet, row, 5, code, nullptr);
        // Cents become a double in currency units; for example, 123456 is written as 1234.56.
        worksheet_write_number(sheet, row, 6, double(s.cents) / 100.0, amount);
        ++row;
    }
    // Closing is the step that assembles and writes the file, so failures to write it are reported
    // here with libxlsxwriter's own error text.
    if (const lxw_error error = workbook_close(book); error != LXW_NO_ERROR)
        throw RemittanceError(QStringLiteral("Não foi possível gravar a planilha %1: %2")
                                  .arg(path, QString::fromUtf8(lxw_strerror(error))));
}

}  // namespace bankfiles
