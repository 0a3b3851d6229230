#include "imports/TfrmImpFarmacia.h"

#include "core/BrFormat.h"
#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "core/Widgets.h"
#include "imports/EntryTypeField.h"
#include "imports/ImportGridModel.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace imports {

namespace {

enum Column { Cpf, Nome, MesAno, Valor, CodigoFuncionario, Inconsistencias };

}  // namespace

TfrmImpFarmacia::TfrmImpFarmacia(core::TdmPrinc& dm, QWidget* parent) : core::TfrmBase(parent), data_(dm)
{
    setWindowTitle(QStringLiteral("Importar Débitos da Farmácia"));
    setObjectName(QStringLiteral("frmImpFarmacia"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    layout->addLayout(top);

    competencia_ = new QLineEdit(this);
    competencia_->setObjectName(QStringLiteral("edtCompetencia"));
    competencia_->setInputMask(QStringLiteral("99/9999;_"));
    competencia_->setMaximumWidth(90);
    core::TfrmBase::markDateField(competencia_);
    ordem_ = new QComboBox(this);
    ordem_->setObjectName(QStringLiteral("cbOrdem"));
    core::TfrmBase::markDateField(ordem_);
    ordem_->addItem(QString(), QString());
    core::RecordSet& orders = dm.orders();
    if (!orders.isActive())
        dm.openShared(core::SharedSet::Orders);
    for (int row = 0; row < orders.rowCount(); ++row) {
        const QString code = orders.valueAt(row, 0).toString();
        ordem_->addItem(code + QStringLiteral(" - ") + orders.valueAt(row, 1).toString(), code);
    }
    arquivo_ = new QLineEdit(this);
    arquivo_->setObjectName(QStringLiteral("edtArquivo"));
    procurar_ = new QPushButton(QStringLiteral("..."), this);
    procurar_->setObjectName(QStringLiteral("btnProcurar"));
    procurar_->setAutoDefault(false);
    tipo_ = new EntryTypeField(dm.connection(), QStringLiteral("select T.CODIGO_TL, T.DESC_TL from TIPOLANC T order by T.DESC_TL"),
                               this);

    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    top->addWidget(label(QStringLiteral("&Competencia"), competencia_), 0, 0);
    top->addWidget(competencia_, 0, 1);
    top->addWidget(label(QStringLiteral("&Ordem"), ordem_), 0, 2);
    top->addWidget(ordem_, 0, 3);
    top->addWidget(label(QStringLiteral("A&rquivo"), arquivo_), 1, 0);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(arquivo_, 1);
    fileRow->addWidget(procurar_);
    top->addLayout(fileRow, 1, 1, 1, 3);
    top->addWidget(label(QStringLiteral("&Tipo de Lançamento"), tipo_->code()), 2, 0);
    top->addWidget(tipo_, 2, 1, 1, 3);
    top->setColumnStretch(3, 1);
    auto* abrir = new QPushButton(QStringLiteral("&Abrir Arquivo"), this);
    abrir->setObjectName(QStringLiteral("btnAbrir"));
    abrir->setAutoDefault(false);
    buttons_ << abrir;
    top->addWidget(abrir, 2, 4);

    model_ = new ImportGridModel({QStringLiteral("CPF"), QStringLiteral("Nome"), QStringLiteral("Mes/Ano"),
                                  QStringLiteral("Valor"), QStringLiteral("Codigo Func."),
                                  QStringLiteral("Inconsistências")},
                                 {QColor(255, 74, 74), QColor(Qt::white), QColor(130, 255, 130)}, this);
    model_->setRightAligned({Valor, CodigoFuncionario});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdRegistros"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->hide();
    core::FitColumns(grid_, {{Cpf, QStringLiteral("99999999999")},
                             {Nome, QStringLiteral("MARIA DA CONCEIÇÃO SOUZA")},
                             {MesAno, QStringLiteral("99/9999")},
                             {Valor, QStringLiteral("99.999,99")},
                             {CodigoFuncionario, QStringLiteral("99999")}});
    layout->addWidget(grid_, 1);

    auto* bar = new QHBoxLayout;
    auto add = [&](const QString& caption, const QString& name) {
        QPushButton* b = core::AddButton(bar, this, caption, name);
        buttons_ << b;
        return b;
    };
    QPushButton* gravarButton = add(QStringLiteral("&Gravar"), QStringLiteral("btnGravar"));
    QPushButton* desistirButton = add(QStringLiteral("&Desistir"), QStringLiteral("btnDesistir"));
    bar->addStretch();
    QPushButton* fechar = add(QStringLiteral("&Fechar"), QStringLiteral("btnFechar"));
    layout->addLayout(bar);

    connect(procurar_, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Abrir Arquivo"), arquivo_->text(),
                                                            QStringLiteral("Arquivo Texto (*.txt)"));
        if (!chosen.isEmpty())
            arquivo_->setText(chosen);
    });
    connect(abrir, &QPushButton::clicked, this, &TfrmImpFarmacia::abrirArquivo);
    connect(gravarButton, &QPushButton::clicked, this, &TfrmImpFarmacia::gravar);
    connect(desistirButton, &QPushButton::clicked, this, &TfrmImpFarmacia::desistir);
    connect(fechar, &QPushButton::clicked, this, [this] { closeWindow(); });

    setLoaded(false);
    resize(860, 560);
}

QPushButton* TfrmImpFarmacia::button(const QString& caption) const
{
    for (QPushButton* b : buttons_)
        if (QString(b->text()).remove(u'&') == caption)
            return b;
    return nullptr;
}

PharmacyRequest TfrmImpFarmacia::request() const
{
    return {arquivo_->text(), competencia_->text(), ordem_->currentData().toString(), tipo_->codeText()};
}

void TfrmImpFarmacia::setLoaded(bool loaded)
{
    loaded_ = loaded;
    for (QWidget* w : std::initializer_list<QWidget*>{competencia_, ordem_, arquivo_, procurar_, tipo_,
                                                      button(QStringLiteral("Abrir Arquivo"))})
        w->setEnabled(!loaded);
    button(QStringLiteral("Gravar"))->setEnabled(loaded);
    button(QStringLiteral("Desistir"))->setEnabled(loaded);
}

void TfrmImpFarmacia::showRows()
{
    QList<QStringList> cells;
    QList<bool> problems;
    for (const PharmacyRow& row : rows_) {
        cells << QStringList{row.cpf,
                             row.nome,
                             row.mesAno,
                             core::BrFormat::money(fb::Value::decimal(row.cents, 2)),
                             row.employee > 0 ? QString::number(row.employee) : QString(),
                             row.problem};
        problems << row.hasProblem();
    }
    model_->setRows(cells, problems);
}

void TfrmImpFarmacia::focusField(const QString& field)
{
    if (field == QLatin1String("COMPETENCIA"))
        competencia_->setFocus();
    else if (field == QLatin1String("ORDEM"))
        ordem_->setFocus();
    else if (field == QLatin1String("ARQUIVO"))
        arquivo_->setFocus();
    else if (field == QLatin1String("TIPO"))
        tipo_->code()->setFocus();
}

void TfrmImpFarmacia::abrirArquivo()
{
    if (loaded_)
        return;
    const PharmacyRequest typed = request();
    try {
        entryType_ = data_.Validate(typed);
        rows_ = data_.Read(typed);
    } catch (const payroll::RuleError& e) {
        core::Dialogs::Error(e.text(), this);
        focusField(e.field());
        return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    showRows();
    setLoaded(true);
    grid_->setFocus();
}

void TfrmImpFarmacia::gravar()
{
    if (!loaded_ || !core::Dialogs::Confirm(QStringLiteral("Tem certeza que deseja gravar os dados?"), this))
        return;
    try {
        data_.Save(rows_, competencia_->text(), entryType_);
    } catch (const payroll::RuleError& e) {
        core::Dialogs::ShowError(e.text(), this);
        return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    desistir();
}

void TfrmImpFarmacia::desistir()
{
    rows_.clear();
    showRows();
    setLoaded(false);
    competencia_->setFocus();
}

}  // namespace imports
