#pragma once

#include <QAbstractTableModel>

#include <functional>

namespace payroll {
class RuleError;
}

namespace month {

class TdmLancFolha;

// The grid of the entry screen over the lines of a TdmLancFolha: "Tipo"
// (two digits), "Descrição", "Qtde", "Data", "Crédito", "Débito",
// "Histórico". Typed values go through the data module, so the quantity
// rule and the line checks apply; a refused change is reported through the
// rule-error handler.
class EntryGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum ColumnIndex { Tipo, DescTipo, Qtde, Data, Credito, Debito, Desc, ColumnCount };

    explicit EntryGridModel(TdmLancFolha& sheet, QObject* parent = nullptr);

    void setRuleErrorHandler(std::function<void(const payroll::RuleError&, int row)> handler)
    {
        onRuleError_ = std::move(handler);
    }
    static int columnOf(const QString& field);  // "TIPO", "QTDE" ...; -1 when unknown
    // After lines were added or removed.
    void refresh();
    // After values changed in place.
    void touchAll();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // A line changed (amounts, lines added or removed): totals are due.
    void linesChanged();

private:
    TdmLancFolha& sheet_;
    std::function<void(const payroll::RuleError&, int row)> onRuleError_;
};

}  // namespace month
