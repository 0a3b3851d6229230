/*
 * Reads the first worksheet of an .xls workbook through FreeXL into a MemorySheet. Each library
 * error code becomes a Portuguese ReadError message for the operator. The handle sits in a guard
 * object, so it is closed on every exit, including the exceptions thrown by `fail`. Cells are read
 * row by row over the dimensions the library reports: numbers become number cells, text and
 * date/time cells become text, and every other type becomes an empty cell.
 */
#include "platform/spreadsheet/XlsReader.h"

#include <QFile>

#include <freexl.h>

namespace spreadsheet {

namespace {

QString reason(int code)
{
    // Codes not listed get the "damaged" message with the numeric code appended.
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("arquivo não encontrado");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("memória insuficiente");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
        return QStringLiteral("o arquivo não é uma planilha do Excel 97-2003 (.xls)");
    case FREEXL_BIFF_ILLEGAL_SHEET_INDEX:
        return QStringLiteral("a planilha não tem nenhuma folha de dados");
    default:
        return QStringLiteral("o arquivo está danificado (código %1)").arg(code);
    }
}

[[noreturn]] void fail(const QString& path, int code)
{
    throw ReadError(QStringLiteral("Não foi possível ler a planilha \"%1\": %2.").arg(path, reason(code)));
}

// Closes the workbook whatever happens while it is read.
struct Workbook {
    const void* handle = nullptr;
    ~Workbook()
    {
        if (handle)
            freexl_close(handle);
    }
};

}  // namespace

std::unique_ptr<SheetReader> OpenXlsFirstSheet(const QString& path)
{
    Workbook book;
    const QByteArray name = QFile::encodeName(path);
    if (const int rc = freexl_open(name.constData(), &book.handle); rc != FREEXL_OK) {
        // The handle is cleared before throwing, so the guard does not call freexl_close after a
        // failed open.
        book.handle = nullptr;
        fail(path, rc);
    }
    // Index 0 selects the first worksheet.
    if (const int rc = freexl_select_active_worksheet(book.handle, 0); rc != FREEXL_OK)
        fail(path, rc);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (const int rc = freexl_worksheet_dimensions(book.handle, &rows, &columns); rc != FREEXL_OK)
        fail(path, rc);

    auto sheet = std::make_unique<MemorySheet>();
    for (unsigned int r = 0; r < rows; ++r) {
        std::vector<Cell> cells;
        // Every row gets exactly `columns` cells, empty ones included, so all rows have the same
        // length.
        cells.reserve(columns);
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            // A failure on any single cell aborts the whole read; no partial sheet is returned.
            if (const int rc = freexl_get_cell_value(book.handle, r, c, &value); rc != FREEXL_OK)
                fail(path, rc);
            switch (value.type) {
            case FREEXL_CELL_INT:
                cells.push_back(Cell::ofNumber(double(value.value.int_value)));
                break;
            case FREEXL_CELL_DOUBLE:
                cells.push_back(Cell::ofNumber(value.value.double_value));
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            // Date, date-time and time cells arrive as the library's text form.
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cells.push_back(Cell::ofText(QString::fromUtf8(value.value.text_value)));
                break;
            default:
                cells.push_back(Cell::empty());
                break;
            }
        }
        sheet->addRow(std::move(cells));
    }
    return sheet;
}

}  // namespace spreadsheet
