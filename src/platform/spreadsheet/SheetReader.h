#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace spreadsheet {

// One cell as the reader found it. Dates and times come as their text.
struct Cell {
    enum class Kind { Empty, Number, Text };
    Kind kind = Kind::Empty;
    double number = 0;
    QString text;

    static Cell empty() { return {}; }
    static Cell ofNumber(double value) { return {Kind::Number, value, QString()}; }
    static Cell ofText(const QString& value) { return {Kind::Text, 0, value}; }
    bool isEmpty() const { return kind == Kind::Empty; }
};

// The cells of one worksheet, rows and columns counted from 0. A cell
// outside the sheet is empty.
class SheetReader {
public:
    virtual ~SheetReader() = default;
    virtual int rowCount() const = 0;
    virtual Cell cell(int row, int column) const = 0;
};

// A workbook that cannot be read (missing, corrupt, protected). The text is
// the operator's message.
class ReadError : public std::runtime_error {
public:
    explicit ReadError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// Opens a workbook and gives its first worksheet; raises ReadError.
using ReaderFactory = std::function<std::unique_ptr<SheetReader>(const QString& path)>;

// Cells held in memory, row by row (screens' tests give their rows this way).
class MemorySheet : public SheetReader {
public:
    MemorySheet() = default;
    explicit MemorySheet(std::vector<std::vector<Cell>> rows) : rows_(std::move(rows)) {}

    void addRow(std::vector<Cell> cells) { rows_.push_back(std::move(cells)); }
    int rowCount() const override { return int(rows_.size()); }
    Cell cell(int row, int column) const override
    {
        if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= int(rows_[size_t(row)].size()))
            return {};
        return rows_[size_t(row)][size_t(column)];
    }

private:
    std::vector<std::vector<Cell>> rows_;
};

}  // namespace spreadsheet
