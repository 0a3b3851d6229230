#include "imports/TfrmFolhaXls.h"

#include "core/BrFormat.h"
#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "core/Widgets.h"
#include "imports/EntryTypeField.h"
#include "imports/ImportGridModel.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"
#include "platform/spreadsheet/XlsReader.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace imports {

namespace {

enum Column { Id, Nome, Cpf, Valor, CodigoFuncionario, Inconsistencias };

// The busy pointer while a long step runs.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TfrmFolhaXls::TfrmFolhaXls(core::TdmPrinc& dm, Clock today, spreadsheet::ReaderFactory reader, QWidget* parent)
    : core::TfrmBase(parent), dm_(dm), data_(dm)
{
    setWindowTitle(QStringLiteral("Geração Folha Pagamento pelo Arquivo (XLS)"));
    setObjectName(QStringLiteral("frmFolhaXls"));
    setReaderFactory(std::move(reader));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    layout->addLayout(top);

    competencia_ = new QLineEdit(this);
    competencia_->setObjectName(QStringLiteral("edtCompetencia"));
    competencia_->setInputMask(QStringLiteral("99/9999;_"));
    competencia_->setMaximumWidth(90);
    core::TfrmBase::markDateField(competencia_);
    const QDate now = today ? today() : QDate::currentDate();
    competencia_->setText(now.toString(QStringLiteral("MM/yyyy")));

    ordem_ = new QComboBox(this);
    ordem_->setObjectName(QStringLiteral("cbOrdem"));
    core::TfrmBase::markDateField(ordem_);
    ordem_->addItem(QString(), QString());
    core::RecordSet& orders = dm.orders();
    if (!orders.isActive())
        dm.openShared(core::SharedSet::Orders);
    QList<QPair<QString, QString>> byDescription;
    for (int row = 0; row < orders.rowCount(); ++row)
        byDescription.append({orders.valueAt(row, 1).toString(), orders.valueAt(row, 0).toString()});
    std::sort(byDescription.begin(), byDescription.end());
    for (const auto& [description, code] : byDescription)
        ordem_->addItem(code + QStringLiteral(" - ") + description, code);
    ordem_->setCurrentIndex(std::max(0, ordem_->findData(QStringLiteral("S"))));

    arquivo_ = new QLineEdit(this);
    arquivo_->setObjectName(QStringLiteral("edtArquivo"));
    procurar_ = new QPushButton(QStringLiteral("..."), this);
    procurar_->setObjectName(QStringLiteral("btnProcurar"));
    procurar_->setAutoDefault(false);
    tipo_ = new EntryTypeField(dm.connection(),
                               QStringLiteral("select CODIGO_TL, DESC_TL from TIPOLANC where DEBCRED_TL = 'C' "
                                              "order by DESC_TL"),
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
    top->addWidget(abrir, 1, 4);

    model_ = new ImportGridModel({QStringLiteral("ID"), QStringLiteral("Nome"), QStringLiteral("CPF"),
                                  QStringLiteral("Valor"), QStringLiteral("Cód. Func."),
                                  QStringLiteral("Inconsistências")},
                                 {QColor(255, 127, 128), QColor(), QColor()}, this);
    model_->setRightAligned({Id, Valor, CodigoFuncionario});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdRegistros"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->hide();
    core::FitColumns(grid_, {{Id, QStringLiteral("9999")},
                             {Nome, QStringLiteral("MARIA DA CONCEIÇÃO SOUZA")},
                             {Cpf, QStringLiteral("99999999999")},
                             {Valor, QStringLiteral("99.999,99")},
                             {CodigoFuncionario, QStringLiteral("99999")}});
    layout->addWidget(grid_, 1);

    auto* bar = new QHBoxLayout;
    auto add = [&](const QString& caption, const QString& name) {
        QPushButton* b = core::AddButton(bar, this, caption, name);
        buttons_ << b;
        return b;
    };
    QPushButton* gerar = add(QStringLiteral("&Gerar Folhas"), QStringLiteral("btnGerar"));
    QPushButton* desistirButton = add(QStringLiteral("&Desistir"), QStringLiteral("btnDesistir"));
    bar->addStretch();
    bar->addWidget(new QLabel(QStringLiteral("Valor Total"), this));
    total_ = new QLabel(core::BrFormat::money(0.0), this);
    total_->setObjectName(QStringLiteral("lblValorTotal"));
    total_->setMinimumWidth(100);
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total_->setFrameShape(QFrame::StyledPanel);
    bar->addWidget(total_);
    bar->addStretch();
    QPushButton* fechar = add(QStringLiteral("&Fechar"), QStringLiteral("btnFechar"));
    layout->addLayout(bar);

    connect(procurar_, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Abrir Arquivo"), arquivo_->text(),
                                                            QStringLiteral("Arquivo XLS (*.xls)"));
        if (!chosen.isEmpty())
            arquivo_->setText(chosen);
    });
    connect(abrir, &QPushButton::clicked, this, &TfrmFolhaXls::abrirArquivo);
    connect(gerar, &QPushButton::clicked, this, &TfrmFolhaXls::gerarFolhas);
    connect(desistirButton, &QPushButton::clicked, this, &TfrmFolhaXls::desistir);
    connect(fechar, &QPushButton::clicked, this, [this] { closeWindow(); });

    setLoaded(false);
    resize(860, 560);
}

void TfrmFolhaXls::setReaderFactory(spreadsheet::ReaderFactory reader)
{
    reader_ = reader ? std::move(reader) : spreadsheet::ReaderFactory(&spreadsheet::OpenXlsFirstSheet);
}

QPushButton* TfrmFolhaXls::button(const QString& caption) const
{
    for (QPushButton* b : buttons_)
        if (QString(b->text()).remove(u'&') == caption)
            return b;
    return nullptr;
}

void TfrmFolhaXls::setLoaded(bool loaded)
{
    loaded_ = loaded;
    for (QWidget* w : std::initializer_list<QWidget*>{competencia_, ordem_, arquivo_, procurar_,
                                                      button(QStringLiteral("Abrir Arquivo"))})
        w->setEnabled(!loaded);
    button(QStringLiteral("Gerar Folhas"))->setEnabled(loaded);
    button(QStringLiteral("Desistir"))->setEnabled(loaded);
}

void TfrmFolhaXls::showRows()
{
    QList<QStringList> cells;
    QList<bool> problems;
    qint64 total = 0;
    for (const XlsRow& row : rows_) {
        cells << QStringList{QString::number(row.id),
                             row.nome,
                             row.cpf,
                             row.valueOk ? core::BrFormat::money(fb::Value::decimal(row.cents, 2)) : QString(),
                             QString::number(row.employee),
                             row.inconsistencias()};
        problems << row.hasProblem();
        if (row.valueOk)
            total += row.cents;
    }
    model_->setRows(cells, problems);
    total_->setText(core::BrFormat::money(fb::Value::decimal(total, 2)));
}

void TfrmFolhaXls::focusField(const QString& field)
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

void TfrmFolhaXls::abrirArquivo()
{
    if (loaded_)
        return;
    try {
        data_.ValidateOpen(competencia_->text(), ordem_->currentData().toString(), arquivo_->text());
        BusyCursor busy;
        const std::unique_ptr<spreadsheet::SheetReader> sheet = reader_(arquivo_->text().trimmed());
        rows_ = data_.Read(*sheet);
    } catch (const payroll::RuleError& e) {
        core::Dialogs::Warning(e.text(), this);
        focusField(e.field());
        return;
    } catch (const spreadsheet::ReadError& e) {
        core::Dialogs::ShowError(e.text(), this);
        arquivo_->setFocus();
        return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    showRows();
    if (std::any_of(rows_.begin(), rows_.end(), [](const XlsRow& r) { return r.hasProblem(); }))
        core::Dialogs::Information(QStringLiteral("Existe Registros com Inconsistências.\rFaça a Correção dos "
                                                  "Registros e importe o Arquivo novamente."),
                                   this);
    setLoaded(true);
    grid_->setFocus();
}

void TfrmFolhaXls::gerarFolhas()
{
    if (!loaded_)
        return;
    if (std::any_of(rows_.begin(), rows_.end(), [](const XlsRow& r) { return r.hasProblem(); })) {
        core::Dialogs::Warning(TdmFolhaXls::kInconsistent, this);
        return;
    }
    static const QRegularExpression wholeNumber(QStringLiteral("^\\d{1,9}$"));
    if (!wholeNumber.match(tipo_->codeText()).hasMatch() || tipo_->description().isEmpty()) {
        core::Dialogs::Warning(TdmFolhaXls::kChooseType, this);
        tipo_->code()->setFocus();
        return;
    }
    try {
        BusyCursor busy;
        data_.Generate(competencia_->text(), ordem_->currentData().toString(), tipo_->codeText().toInt(), rows_);
    } catch (const payroll::RuleError& e) {
        if (e.field() == QLatin1String("TIPO")) {
            core::Dialogs::Warning(e.text(), this);
            tipo_->code()->setFocus();
            return;
        }
        core::Dialogs::Warning(e.text(), this);
        desistir();
        return;
    } catch (const fb::Error& e) {
        // Nothing was written: the file can be opened and generated again.
        core::Dialogs::ShowError(e.message(), this);
        desistir();
        return;
    }
    core::Dialogs::Information(QStringLiteral("Folhas de Pagamento geradas com sucesso."), this);
    desistir();
}

void TfrmFolhaXls::desistir()
{
    rows_.clear();
    showRows();
    setLoaded(false);
    competencia_->setFocus();
}

}  // namespace imports
