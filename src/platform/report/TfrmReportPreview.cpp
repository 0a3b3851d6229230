#include "platform/report/TfrmReportPreview.h"

#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPageView.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace report {

TfrmReportPreview::TfrmReportPreview(const RenderedReport& report, QWidget* parent) : QDialog(parent), report_(report)
{
    setObjectName(QStringLiteral("TfrmReportPreview"));
    setWindowTitle(report_.title.isEmpty() ? QStringLiteral("Visualização do Relatório") : report_.title);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto button = [&](const QString& caption, const QString& name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        bar->addWidget(b);
        return b;
    };
    QPushButton* print = button(QStringLiteral("Imprimir"), QStringLiteral("btnImprimir"));
    QPushButton* pdf = button(QStringLiteral("Exportar PDF"), QStringLiteral("btnPdf"));
    QPushButton* csv = button(QStringLiteral("Exportar Planilha (CSV)"), QStringLiteral("btnCsv"));
    QPushButton* text = button(QStringLiteral("Exportar Texto"), QStringLiteral("btnTexto"));
    first_ = button(QStringLiteral("<<"), QStringLiteral("btnPrimeira"));
    prior_ = button(QStringLiteral("<"), QStringLiteral("btnAnterior"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("lblPagina"));
    bar->addWidget(pageLabel_);
    next_ = button(QStringLiteral(">"), QStringLiteral("btnProxima"));
    last_ = button(QStringLiteral(">>"), QStringLiteral("btnUltima"));
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("cbZoom"));
    for (int percent : {25, 50, 75, 100, 150, 200, 300})
        zoomBox_->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    zoomBox_->setCurrentIndex(3);
    bar->addWidget(zoomBox_);
    bar->addStretch();
    QPushButton* close = button(QStringLiteral("Fechar"), QStringLiteral("btnFechar"));
    layout->addLayout(bar);

    scroll_ = new QScrollArea(this);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new ReportPageView(scroll_);
    view_->setReport(&report_);
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter);
    layout->addWidget(scroll_, 1);
    resize(1000, 800);

    connect(print, &QPushButton::clicked, this, &TfrmReportPreview::printReport);
    connect(pdf, &QPushButton::clicked, this, [this] {
        const QString path = askFile(QStringLiteral("Exportar PDF"), QStringLiteral("PDF (*.pdf)"), QStringLiteral(".pdf"));
        if (!path.isEmpty())
            exportPdf(path);
    });
    connect(csv, &QPushButton::clicked, this, [this] {
        const QString path =
            askFile(QStringLiteral("Exportar Planilha"), QStringLiteral("Planilha CSV (*.csv)"), QStringLiteral(".csv"));
        if (!path.isEmpty())
            exportCsv(path);
    });
    connect(text, &QPushButton::clicked, this, [this] {
        const QString path = askFile(QStringLiteral("Exportar Texto"), QStringLiteral("Texto (*.txt)"), QStringLiteral(".txt"));
        if (!path.isEmpty())
            exportText(path);
    });
    connect(first_, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(prior_, &QPushButton::clicked, this, [this] { showPage(currentPage() - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { showPage(currentPage() + 1); });
    connect(last_, &QPushButton::clicked, this, [this] { showPage(report_.pageCount() - 1); });
    connect(zoomBox_, &QComboBox::currentIndexChanged, this, [this](int) { setZoom(zoomBox_->currentData().toDouble()); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(view_, &ReportPageView::objectDoubleClicked, this, [this](const QString& name) {
        if (doubleClick_)
            doubleClick_(name);
    });
    showPage(0);
}

TfrmReportPreview::~TfrmReportPreview() = default;

void TfrmReportPreview::setReport(const RenderedReport& report)
{
    const int page = currentPage();
    report_ = report;
    view_->setReport(&report_);
    showPage(page);
}

int TfrmReportPreview::currentPage() const { return view_->page(); }

void TfrmReportPreview::showPage(int index)
{
    view_->setPage(std::clamp(index, 0, std::max(0, report_.pageCount() - 1)));
    updateControls();
}

void TfrmReportPreview::setZoom(double factor) { view_->setZoom(factor); }
double TfrmReportPreview::zoom() const { return view_->zoom(); }

void TfrmReportPreview::updateControls()
{
    const int page = currentPage();
    const int count = std::max(1, report_.pageCount());
    pageLabel_->setText(QStringLiteral("Página %1 de %2").arg(page + 1).arg(count));
    first_->setEnabled(page > 0);
    prior_->setEnabled(page > 0);
    next_->setEnabled(page + 1 < count);
    last_->setEnabled(page + 1 < count);
}

void TfrmReportPreview::report(const QString& message)
{
    if (errorHandler_)
        errorHandler_(message);
    else
        QMessageBox::critical(this, QStringLiteral("Erro"), message);
}

QString TfrmReportPreview::askFile(const QString& caption, const QString& filter, const QString& suffix)
{
    QString path = QFileDialog::getSaveFileName(this, caption, QString(), filter);
    if (!path.isEmpty() && !path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    return path;
}

void TfrmReportPreview::exportPdf(const QString& path)
{
    try {
        ReportExport::savePdf(report_, path);
    } catch (const ReportError& e) {
        report(e.message());
    }
}

void TfrmReportPreview::exportCsv(const QString& path)
{
    try {
        ReportExport::saveCsv(report_, path);
    } catch (const ReportError& e) {
        report(e.message());
    }
}

void TfrmReportPreview::exportText(const QString& path)
{
    try {
        ReportExport::saveText(report_, path);
    } catch (const ReportError& e) {
        report(e.message());
    }
}

void TfrmReportPreview::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report_.title);
    printer.setFromTo(1, std::max(1, report_.pageCount()));
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        ReportExport::print(report_, printer, printer.fromPage(), printer.toPage());
    } catch (const ReportError& e) {
        report(e.message());
    }
}

}  // namespace report
