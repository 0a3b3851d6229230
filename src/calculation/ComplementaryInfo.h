#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace calculation {

// The complementary information of the dot-matrix reports: label and value
// pairs (the filters used, say) collected while a report is built and
// printed after its body.
class ComplementaryInfo {
public:
    static constexpr int kPairColumn = 10;
    static constexpr int kHeaderColumn = 1;
    static constexpr int kBottomMargin = 6;

    void Add(const QString& label, const QString& value) { pairs_.emplace_back(label, value); }
    void Clear() { pairs_.clear(); }
    bool isEmpty() const { return pairs_.empty(); }
    const std::vector<std::pair<QString, QString>>& pairs() const { return pairs_; }

    // The printed texts: "Informações Complementares: ", then one
    // "label: value" per pair.
    QStringList Lines() const;

    // Places the lines on a page of `pageLines` lines: the header two lines
    // below `currentLine`, one pair per following line from column 10. A
    // new page (`newPage` returns its first free line) starts whenever the
    // line counter passes pageLines - 6. Returns the last line used.
    using WriteText = std::function<void(int line, int column, const QString& text)>;
    using NewPage = std::function<int()>;
    int Print(int currentLine, int pageLines, const WriteText& write, const NewPage& newPage) const;

private:
    std::vector<std::pair<QString, QString>> pairs_;
};

}  // namespace calculation
