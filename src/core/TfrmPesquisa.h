#pragma once

#include "core/RecordSet.h"
#include "core/RecordSetModel.h"
#include "core/Search.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;
class QTableView;
class QSortFilterProxyModel;

namespace fb {
class Connection;
}

namespace core {

// The "Pesquisa" dialog: "Localizar" with "&Pesquisar", a read-only grid of
// the rows found, "OK" and "Cancelar".
class TfrmPesquisa : public QDialog {
    Q_OBJECT
public:
    TfrmPesquisa(fb::Connection& connection, SearchRequest request, int company, QWidget* parent = nullptr);

    void runSearch();
    // The chosen row after "OK"; empty when no search ran or nothing was chosen.
    bool hasChoice() const { return searched_ && result() == QDialog::Accepted && records_.rowCount() > 0; }
    RecordSet& records() { return records_; }
    Value chosen(const QString& field) const;

    QLineEdit* localizar() const { return localizar_; }
    QTableView* grid() const { return grid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:

    fb::Connection& connection_;
    SearchRequest request_;
    int company_;
    RecordSet records_;
    RecordSetModel model_;
    QSortFilterProxyModel* proxy_;
    bool searched_ = false;
    QLineEdit* localizar_;
    QTableView* grid_;
};

// The code-list picker of the filter fields.
class TPesquisas {
public:
    // Opens "Selecionar " + title over the general table; on "OK" appends the
    // chosen code to the list (", " between codes).
    static QString PickTableCode(fb::Connection& connection, const QString& currentList, const QString& title,
                                 const QString& tableNumber, QWidget* parent = nullptr);
    static QString appendCode(const QString& list, const QString& code);
};

}  // namespace core
