/*
 * Edits the INSS bracket table in a grid over a record set opened by the form's own data module.
 * Every change (a typed cell, an insert, a delete, the grid losing focus, or closing the window)
 * goes through store. store posts the row, checks that within each validity the limits rise with
 * the rates, brings each row's ceiling in line with InssTable::BracketCeiling, and applies the set
 * to the database. sets groups the rows by validity date for both the check and the ceilings.
 * storing_ stops a store from starting another one, and storeDue_ makes sure one commit leads to
 * only one store.
 */
#include "calculation/TfrmTabelaInss.h"

#include "calculation/InssTable.h"
#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/DataGrid.h"
#include "core/RecordSet.h"
#include "core/RecordSetModel.h"
#include "core/TdmPrinc.h"
#include "platform/firebird/Error.h"

#include <QCloseEvent>
#include <QScopeGuard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace calculation {

namespace {

using core::SharedSet;

const QString kId = QStringLiteral("ID_IN");
const QString kValidity = QStringLiteral("VIGENCIA_IN");
const QString kLimit = QStringLiteral("VALOR_IN");
const QString kRate = QStringLiteral("ALIQUOTA_IN");
const QString kCeiling = QStringLiteral("VALOR_TETO_IN");
// Grid column positions of the limit and the ceiling, matching the order given to setColumns.
constexpr int kLimitColumn = 1;
constexpr int kCeilingColumn = 3;

// One row of a validity set: its record-set row, with its limit and rate as doubles.
struct Bracket {
    int row;
    double limit;
    double rate;
};

// The rows of each set (by validity; rows without a date form one set),
// leaving aside the rows whose limit or rate is still 0 (just inserted).
std::map<QDate, std::vector<Bracket>> sets(const core::RecordSet& rs)
{
    std::map<QDate, std::vector<Bracket>> out;
    const int validity = rs.fieldIndex(kValidity);
    const int limit = rs.fieldIndex(kLimit);
    const int rate = rs.fieldIndex(kRate);
    for (int row = 0; row < rs.rowCount(); ++row) {
        const fb::Value v = rs.valueAt(row, validity);
        const Bracket b{row, rs.valueAt(row, limit).toDouble(), rs.valueAt(row, rate).toDouble()};
        out[v.isNull() ? QDate() : v.toDate()].push_back(b);
    }
    return out;
}

}  // namespace

QString TfrmTabelaInss::increasingLimitsMessage()
{
    return QStringLiteral("Os valores das faixas de uma mesma vigência devem ser crescentes, na ordem das alíquotas.");
}

TfrmTabelaInss::TfrmTabelaInss(const core::AppConfig& config, QWidget* parent)
    : core::TfrmBase(parent), dm_(std::make_unique<core::TdmPrinc>()), model_(std::make_unique<core::RecordSetModel>())
{
    setObjectName(QStringLiteral("frmTabelaInss"));
    setWindowTitle(QStringLiteral("Tabela Faixas INSS"));
    dm_->ConnectDatabase(config);
    dm_->openShared(SharedSet::InssBrackets);

    auto* layout = new QVBoxLayout(this);
    grid_ = new core::DataGrid(this);
    grid_->setNumericColumns({0, 1, 2});
    grid_->setObjectName(QStringLiteral("grdFaixas"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    grid_->horizontalHeader()->setStretchLastSection(true);
    // The model reads the data module's record set directly. The last flag is false only for the
    // ceiling, which fillCeilings writes.
    model_->setRecordSet(&records());
    model_->setColumns({{kValidity, QStringLiteral("Vigência"), true},
                        {kLimit, QStringLiteral("Valor Até"), true},
                        {kRate, QStringLiteral("Alíquota"), true},
                        {kCeiling, QStringLiteral("Valor Teto"), false}});
    grid_->setModel(model_.get());
    // The filter catches the grid's FocusOut so that pending changes are stored.
    grid_->installEventFilter(this);
    layout->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    inserir_ = new QPushButton(QStringLiteral("Inserir"), this);
    inserir_->setObjectName(QStringLiteral("btnInserir"));
    excluir_ = new QPushButton(QStringLiteral("Excluir"), this);
    excluir_->setObjectName(QStringLiteral("btnExcluir"));
    fechar_ = new QPushButton(QStringLiteral("Fechar"), this);
    fechar_->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton* b : {inserir_, excluir_, fechar_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    // A value typed into a cell is posted with its row; every post stores.
    connect(model_.get(), &QAbstractItemModel::dataChanged, this, [this] {
        // The posts inside store and the dataChanged emitted by fillCeilings come back here;
        // storing_ keeps them from starting another store.
        if (storing_)
            return;
        // While the grid is still committing an editor, the store is put off to the event loop.
        if (grid_->isCommitting())
            storeAfterCommit();
        else
            store();
    });
    connect(inserir_, &QPushButton::clicked, this, &TfrmTabelaInss::insertRow);
    connect(excluir_, &QPushButton::clicked, this, &TfrmTabelaInss::deleteRow);
    connect(fechar_, &QPushButton::clicked, this, &core::TfrmBase::closeWindow);
    // Room for the four columns and a whole set of brackets.
    setMinimumSize(520, 420);
    resize(560, 480);
}

TfrmTabelaInss::~TfrmTabelaInss() = default;

core::RecordSet& TfrmTabelaInss::records() { return dm_->shared(SharedSet::InssBrackets); }

// Within each set, rows whose limit and rate are both non-zero are sorted by rate and then by
// limit, and the limits must then rise strictly. With rates 1, 2, 3 and limits 100, 300, 200, the
// pair 300/200 fails: the row of 300 is returned if it is the current record, otherwise the row of
// 200. Equal limits also fail.
int TfrmTabelaInss::firstRowOutOfOrder()
{
    for (auto& [validity, brackets] : sets(records())) {
        std::vector<Bracket> filled;
        std::copy_if(brackets.begin(), brackets.end(), std::back_inserter(filled),
                     [](const Bracket& b) { return b.limit != 0 && b.rate != 0; });
        std::stable_sort(filled.begin(), filled.end(), [](const Bracket& a, const Bracket& b) {
            return a.rate != b.rate ? a.rate < b.rate : a.limit < b.limit;
        });
        // Of the two rows out of order, the one just edited when it is one.
        for (size_t i = 1; i < filled.size(); ++i)
            if (filled[i].limit <= filled[i - 1].limit)
                return filled[i - 1].row == records().recNo() ? filled[i - 1].row : filled[i].row;
    }
    // -1 when every set is in order.
    return -1;
}

void TfrmTabelaInss::fillCeilings()
{
    core::RecordSet& rs = records();
    const int current = rs.recNo();
    const int ceiling = rs.fieldIndex(kCeiling);
    bool changed = false;
    // Each set is sorted by limit, and each ceiling comes from the previous positive limit (0 for
    // the first), the bracket's own limit and its rate. Rows with no positive limit get 0.
    for (auto& [validity, brackets] : sets(rs)) {
        std::stable_sort(brackets.begin(), brackets.end(),
                         [](const Bracket& a, const Bracket& b) { return a.limit < b.limit; });
        double previous = 0;
        for (const Bracket& b : brackets) {
            const double value = b.limit > 0 ? InssTable::BracketCeiling(previous, b.limit, b.rate) : 0.0;
            if (b.limit > 0)
                previous = b.limit;
            const fb::Value stored = rs.valueAt(b.row, ceiling);
            // Values are compared in whole cents: 12.3449 rounds to 1234 and is stored as the
            // decimal 12.34 with scale 2. Only rows that are null or differ are moved to, written
            // and posted.
            const fb::Value wanted = fb::Value::decimal(qint64(std::llround(value * 100)), 2);
            if (stored.isNull() || qint64(std::llround(stored.toDouble() * 100)) != qint64(std::llround(value * 100))) {
                rs.moveTo(b.row);
                rs.setValue(ceiling, wanted);
                rs.post();
                changed = true;
            }
        }
    }
    // The row that was current before the loop is restored only if it is still in range.
    if (current >= 0 && current < rs.rowCount())
        rs.moveTo(current);
    if (changed && rs.rowCount() > 0)
        emit model_->dataChanged(model_->index(0, kCeilingColumn), model_->index(rs.rowCount() - 1, kCeilingColumn));
}

void TfrmTabelaInss::storeAfterCommit()
{
    // The first request sets storeDue_ and queues a store; later requests made before it runs are
    // dropped. If store runs directly first, it clears storeDue_ and the queued call does nothing.
    if (std::exchange(storeDue_, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (storeDue_)
                store();
        },
        Qt::QueuedConnection);
}

bool TfrmTabelaInss::store()
{
    storeDue_ = false;  // a store already due is this one
    core::RecordSet& rs = records();
    storing_ = true;
    // The guard clears storing_ on every return, including the early ones.
    const auto done = qScopeGuard([this] { storing_ = false; });
    // An edit still open in the record set is posted first, so the checks see it.
    if (rs.state() == core::RecordSet::State::Edit || rs.state() == core::RecordSet::State::Insert)
        rs.post();
    const int wrong = firstRowOutOfOrder();
    // When the order is wrong, nothing is sent to the database; the cursor moves to the limit cell
    // of the offending row so it can be corrected.
    if (wrong >= 0) {
        core::Dialogs::Warning(increasingLimitsMessage(), this);
        grid_->setCurrentIndex(model_->index(wrong, kLimitColumn));
        grid_->setFocus();
        return false;
    }
    fillCeilings();
    // Whether any row was inserted is decided before applyShared, from the record set's state and
    // its change log.
    bool inserted = rs.state() == core::RecordSet::State::Insert;
    for (const auto& entry : rs.changeLog())
        inserted = inserted || entry.change == core::RecordSet::Change::Inserted;
    // These are the IDs present before the apply, including the 0 that insertRow gives a new row;
    // after the reload, the row whose ID is not in this set is the new one.
    std::set<qint64> knownIds;
    for (int row = 0; row < rs.rowCount(); ++row)
        knownIds.insert(rs.valueAt(row, rs.fieldIndex(kId)).toInt());
    try {
        // On failure the error is shown and store returns false, which keeps closeEvent from
        // closing.
        dm_->applyShared(SharedSet::InssBrackets);
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return false;
    }
    if (inserted) {
        // The insert trigger numbers new rows; read them back so later
        // changes find them, and stay on the row just added.
        reload();
        for (int row = 0; row < rs.rowCount(); ++row) {
            if (!knownIds.count(rs.valueAt(row, rs.fieldIndex(kId)).toInt())) {
                rs.moveTo(row);
                grid_->setCurrentIndex(model_->index(row, 0));
                break;
            }
        }
    }
    return true;
}

void TfrmTabelaInss::reload()
{
    // Reopening replaces the record set's rows, so the model must be refreshed to match.
    dm_->openShared(SharedSet::InssBrackets);
    model_->refresh();
}

void TfrmTabelaInss::insertRow()
{
    core::RecordSet& rs = records();
    // A new bracket joins the set of the current row.
    const QModelIndex current = grid_->currentIndex();
    // The validity of the grid's current row is copied, or null when there is no valid current
    // row.
    const fb::Value validity =
        current.isValid() && current.row() < rs.rowCount() ? rs.valueAt(current.row(), rs.fieldIndex(kValidity))
                                                            : fb::Value();
    rs.append();
    // The new row gets ID 0 and a zero limit, rate and ceiling; the zero limit and rate keep it
    // out of the order check until both are typed.
    rs.setValue(kId, 0);
    rs.setValue(QStringLiteral("TIPO_CALCULO_IN"), QStringLiteral("R"));
    rs.setValue(kValidity, validity);
    rs.setValue(kLimit, fb::Value::decimal(0, 2));
    rs.setValue(kRate, fb::Value::decimal(0, 2));
    rs.setValue(kCeiling, fb::Value::decimal(0, 2));
    rs.post();
    model_->refresh();
    // The new row is stored at once, so it gets its trigger-made ID back and becomes the current
    // row.
    store();
    grid_->setFocus();
}

void TfrmTabelaInss::deleteRow()
{
    core::RecordSet& rs = records();
    if (rs.rowCount() == 0)
        return;
    if (!core::Dialogs::Confirm(deleteQuestion(), this))
        return;
    const QModelIndex current = grid_->currentIndex();
    // Deletes the grid's current row, or else the record set's current one (row 0 when there is
    // none).
    rs.moveTo(current.isValid() ? current.row() : std::max(0, rs.recNo()));
    rs.remove();
    model_->refresh();
    // The store sends the deletion to the database and recomputes the ceilings of the remaining
    // rows.
    store();
}

bool TfrmTabelaInss::eventFilter(QObject* watched, QEvent* event)
{
    // Not while storing: the store's own message takes the focus.
    if (watched == grid_ && event->type() == QEvent::FocusOut && !storing_ && records().hasPendingChanges())
        store();
    return core::TfrmBase::eventFilter(watched, event);
}

void TfrmTabelaInss::closeEvent(QCloseEvent* event)
{
    // A failing store (wrong order or a database error) keeps the window open with its changes.
    if (records().hasPendingChanges() && !store()) {
        event->ignore();
        return;
    }
    // The record set is closed only after a successful store or when nothing was pending.
    records().close();
    core::TfrmBase::closeEvent(event);
}

}  // namespace calculation
