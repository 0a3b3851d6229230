/*
 * Builds the XLS payroll import window on ImportWindow, set up with a lookup of credit entry
 * types, the XLS file filter, six grid columns and their sample widths. abrirArquivo validates the
 * selection, reads the file through reader_ into rows_ with data_.Read, and shows the rows with a
 * total. gerarFolhas refuses while any row has a problem or no valid type is chosen, then hands
 * rows_ to data_.Generate. desistir empties rows_ and the grid and returns to the start; it also
 * runs after each generation except one refused over the type.
 */
#include "imports/TfrmFolhaXls.h"

#include "core/BrFormat.h"
#include "core/Dialogs.h"
#include "imports/EntryTypeField.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"
#include "platform/spreadsheet/XlsReader.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace imports {

namespace {

// Column indexes, in the order of the header captions and of the cells that showRows builds.
enum Column { Id, Nome, Cpf, Valor, CodigoFuncionario, Inconsistencias };

// The busy pointer while a long step runs.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// True when any row has a problem; an empty list has none.
bool anyProblem(const QList<XlsRow>& rows)
{
    return std::any_of(rows.begin(), rows.end(), [](const XlsRow& r) { return r.hasProblem(); });
}

}  // namespace

TfrmFolhaXls::TfrmFolhaXls(core::TdmPrinc& dm, Clock today, spreadsheet::ReaderFactory reader, QWidget* parent)
    : ImportWindow(dm,
                   {QStringLiteral("select CODIGO_TL, DESC_TL from TIPOLANC where DEBCRED_TL = 'C' order by DESC_TL"),
                    QStringLiteral("Arquivo XLS (*.xls)"),
                    true,
                    {QStringLiteral("ID"), QStringLiteral("Nome"), QStringLiteral("CPF"), QStringLiteral("Valor"),
                     QStringLiteral("Cód. Func."), QStringLiteral("Inconsistências")},
                    {QColor(255, 127, 128), QColor(), QColor()},
                    {Id, Valor, CodigoFuncionario},
                    {{Id, QStringLiteral("9999")},
                     {Nome, QStringLiteral("MARIA DA CONCEIÇÃO SOUZA")},
                     {Cpf, QStringLiteral("99999999999")},
                     {Valor, QStringLiteral("99.999,99")},
                     {CodigoFuncionario, QStringLiteral("99999")}}},
                   parent),
      data_(dm)
{
    setWindowTitle(QStringLiteral("Geração Folha Pagamento pelo Arquivo (XLS)"));
    setObjectName(QStringLiteral("frmFolhaXls"));
    setReaderFactory(std::move(reader));
    // A clock supplied by the caller fixes today's date; without one the system date is used. The
    // competence starts at that month, as MM/yyyy.
    const QDate now = today ? today() : QDate::currentDate();
    competencia()->setText(now.toString(QStringLiteral("MM/yyyy")));
    // Preselects the order whose data is "S"; findData gives -1 when it is missing, and std::max
    // turns that into the first entry.
    ordem()->setCurrentIndex(std::max(0, ordem()->findData(QStringLiteral("S"))));

    auto* bar = new QHBoxLayout;
    QPushButton* gerar = addButton(bar, QStringLiteral("&Gerar Folhas"), QStringLiteral("btnGerar"));
    QPushButton* desistirButton = addButton(bar, QStringLiteral("&Desistir"), QStringLiteral("btnDesistir"));
    bar->addStretch();
    bar->addWidget(new QLabel(QStringLiteral("Valor Total"), this));
    total_ = new QLabel(core::BrFormat::money(0.0), this);
    total_->setObjectName(QStringLiteral("lblValorTotal"));
    total_->setMinimumWidth(100);
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total_->setFrameShape(QFrame::StyledPanel);
    bar->addWidget(total_);
    bar->addStretch();
    QPushButton* fechar = addButton(bar, QStringLiteral("&Fechar"), QStringLiteral("btnFechar"));
    layout_->addLayout(bar);

    connect(button(QStringLiteral("Abrir Arquivo")), &QPushButton::clicked, this, &TfrmFolhaXls::abrirArquivo);
    connect(gerar, &QPushButton::clicked, this, &TfrmFolhaXls::gerarFolhas);
    connect(desistirButton, &QPushButton::clicked, this, &TfrmFolhaXls::desistir);
    connect(fechar, &QPushButton::clicked, this, [this] { closeWindow(); });

    // Gerar and Desistir are registered as the loaded-state controls before the first setLoaded
    // call, which starts the window unloaded.
    loadedControls_ << gerar << desistirButton;
    setLoaded(false);
}

void TfrmFolhaXls::setReaderFactory(spreadsheet::ReaderFactory reader)
{
    // A null factory falls back to spreadsheet::OpenXlsFirstSheet, so reader_ is never empty.
    reader_ = reader ? std::move(reader) : spreadsheet::ReaderFactory(&spreadsheet::OpenXlsFirstSheet);
}

void TfrmFolhaXls::showRows()
{
    QList<QStringList> cells;
    QList<bool> problems;
    // The total is kept in integer cents and summed only from rows whose value parsed; a row with
    // a bad value shows an empty Valor cell and adds nothing. Rows of 1050 and 250 cents give
    // 1300, shown as decimal 13.00.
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
    model()->setRows(cells, problems);
    total_->setText(core::BrFormat::money(fb::Value::decimal(total, 2)));
}

void TfrmFolhaXls::abrirArquivo()
{
    if (loaded())
        return;
    try {
        // Validation runs before the busy pointer is set and before the file is read; the path is
        // trimmed only for the reader.
        data_.ValidateOpen(competencia()->text(), ordem()->currentData().toString(), arquivo()->text());
        BusyCursor busy;
        const std::unique_ptr<spreadsheet::SheetReader> sheet = reader_(arquivo()->text().trimmed());
        rows_ = data_.Read(*sheet);
    } catch (const payroll::RuleError& e) {
        core::Dialogs::Warning(e.text(), this);
        focusField(e.field());
        return;
    } catch (const spreadsheet::ReadError& e) {
        // A read failure moves the focus to the file name.
        core::Dialogs::ShowError(e.text(), this);
        arquivo()->setFocus();
        return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    showRows();
    // Rows with problems are still loaded and shown so they can be inspected; gerarFolhas refuses
    // them until the file is corrected and opened again.
    if (anyProblem(rows_))
        core::Dialogs::Information(QStringLiteral("Existe Registros com Inconsistências.\rFaça a Correção dos "
                                                  "Registros e importe o Arquivo novamente."),
                                   this);
    setLoaded(true);
    grid()->setFocus();
}

void TfrmFolhaXls::gerarFolhas()
{
    if (!loaded())
        return;
    if (anyProblem(rows_)) {
        core::Dialogs::Warning(TdmFolhaXls::kInconsistent, this);
        return;
    }
    // The type code must be one to nine digits, which keeps toInt within int range, and the lookup
    // must have filled in a description.
    static const QRegularExpression wholeNumber(QStringLiteral("^\\d{1,9}$"));
    if (!wholeNumber.match(tipo()->codeText()).hasMatch() || tipo()->description().isEmpty()) {
        core::Dialogs::Warning(TdmFolhaXls::kChooseType, this);
        focusField(QStringLiteral("TIPO"));
        return;
    }
    try {
        BusyCursor busy;
        data_.Generate(competencia()->text(), ordem()->currentData().toString(), tipo()->codeText().toInt(), rows_);
    } catch (const payroll::RuleError& e) {
        core::Dialogs::Warning(e.text(), this);
        // A wrong type keeps the loaded rows so another type can be chosen; any other rule error
        // discards them.
        if (e.field() == QLatin1String("TIPO")) {
            focusField(e.field());
            return;
        }
        desistir();
        return;
    } catch (const fb::Error& e) {
        // Nothing was written: the file can be opened and generated again.
        core::Dialogs::ShowError(e.message(), this);
        desistir();
        return;
    }
    core::Dialogs::Information(QStringLiteral("Folhas de Pagamento geradas com sucesso."), this);
    // desistir runs after every outcome except a type error, so the file must be read again before
    // another generation.
    desistir();
}

void TfrmFolhaXls::desistir()
{
    // Calling showRows on the empty list also resets the total to zero.
    rows_.clear();
    showRows();
    setLoaded(false);
    competencia()->setFocus();
}

}  // namespace imports
