#include "calculation/TfrmTabelaInss.h"

#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/DataGrid.h"
#include "core/RecordSet.h"
#include "core/RecordSetModel.h"
#include "core/TdmPrinc.h"
#include "platform/firebird/Error.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

namespace calculation {

namespace {

using core::SharedSet;

const QString kId = QStringLiteral("ID_IN");

}  // namespace

TfrmTabelaInss::TfrmTabelaInss(const core::AppConfig& config, QWidget* parent)
    : core::TfrmBase(parent), dm_(std::make_unique<core::TdmPrinc>()), model_(std::make_unique<core::RecordSetModel>())
{
    setObjectName(QStringLiteral("frmTabelaInss"));
    setWindowTitle(QStringLiteral("Tabela Faixas INSS"));
    dm_->ConnectDatabase(config);
    dm_->openShared(SharedSet::InssBrackets);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new core::DataGrid(this);
    grid->setNumericColumns({0, 1, 2});
    grid_ = grid;
    grid_->setObjectName(QStringLiteral("grdFaixas"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    grid_->horizontalHeader()->setStretchLastSection(true);
    model_->setRecordSet(&records());
    model_->setColumns({{QStringLiteral("VALOR_IN"), QStringLiteral("Valor Até"), true},
                        {QStringLiteral("ALIQUOTA_IN"), QStringLiteral("Alíquota"), true},
                        {QStringLiteral("VALOR_TETO_IN"), QStringLiteral("Valor Teto"), true}});
    grid_->setModel(model_.get());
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
    connect(model_.get(), &QAbstractItemModel::dataChanged, this, [this] { store(); });
    connect(inserir_, &QPushButton::clicked, this, &TfrmTabelaInss::insertRow);
    connect(excluir_, &QPushButton::clicked, this, &TfrmTabelaInss::deleteRow);
    connect(fechar_, &QPushButton::clicked, this, &QWidget::close);
    resize(480, 320);
}

TfrmTabelaInss::~TfrmTabelaInss() = default;

core::RecordSet& TfrmTabelaInss::records() { return dm_->shared(SharedSet::InssBrackets); }

bool TfrmTabelaInss::store()
{
    core::RecordSet& rs = records();
    bool inserted = rs.state() == core::RecordSet::State::Insert;
    for (const auto& entry : rs.changeLog())
        inserted = inserted || entry.change == core::RecordSet::Change::Inserted;
    std::set<qint64> knownIds;
    for (int row = 0; row < rs.rowCount(); ++row)
        knownIds.insert(rs.valueAt(row, rs.fieldIndex(kId)).toInt());
    try {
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
    dm_->openShared(SharedSet::InssBrackets);
    model_->refresh();
}

void TfrmTabelaInss::insertRow()
{
    core::RecordSet& rs = records();
    rs.append();
    rs.setValue(kId, 0);
    rs.setValue(QStringLiteral("TIPO_CALCULO_IN"), QStringLiteral("R"));
    rs.setValue(QStringLiteral("VALOR_IN"), fb::Value::decimal(0, 2));
    rs.setValue(QStringLiteral("ALIQUOTA_IN"), fb::Value::decimal(0, 2));
    rs.setValue(QStringLiteral("VALOR_TETO_IN"), fb::Value::decimal(0, 2));
    rs.post();
    model_->refresh();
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
    rs.moveTo(current.isValid() ? current.row() : std::max(0, rs.recNo()));
    rs.remove();
    model_->refresh();
    store();
}

bool TfrmTabelaInss::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::FocusOut && records().hasPendingChanges())
        store();
    return core::TfrmBase::eventFilter(watched, event);
}

void TfrmTabelaInss::closeEvent(QCloseEvent* event)
{
    if (records().hasPendingChanges() && !store()) {
        event->ignore();
        return;
    }
    records().close();
    core::TfrmBase::closeEvent(event);
}

}  // namespace calculation
