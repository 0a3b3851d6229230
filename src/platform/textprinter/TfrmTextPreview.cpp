/*
 * Shows a TextDocument in a modal dialog where the operator can page through it, zoom, print, or
 * save it as PDF or text. The dialog keeps its own copy of the document. The scrolled TextPageView
 * refers to that copy and paints the current page with TextPagePainter, sized from the page's
 * inches at 96 dots per inch times the zoom. All navigation buttons go through showPage, which
 * clamps the index and refreshes the label and buttons. TextPrinterError from printing or saving
 * is caught and passed to report. PreviewOutput wraps the dialog as a TextOutput, so a printer job
 * can be delivered into it.
 */
#include "platform/textprinter/TfrmTextPreview.h"

#include "platform/textprinter/FileOutputs.h"
#include "platform/textprinter/TextPagePainter.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace textprinter {

class TextPageView : public QWidget {
public:
    // The view keeps only a reference, so the document must live as long as the view; the dialog
    // passes its own member.
    TextPageView(const TextDocument& document, QWidget* parent) : QWidget(parent), document_(document) {}
    void setPage(int page, double zoom)
    {
        page_ = page;
        const QSizeF inches = TextPagePainter::pageSizeInches(document_, page_);
        const double dpi = 96 * zoom;
        // Example: a page 8.5 inches wide at zoom 1.5 gets 8.5 × 144 = 1224 pixels. The fixed size
        // lets the scroll area show scroll bars when the page is larger than the window.
        setFixedSize(int(inches.width() * dpi), int(inches.height() * dpi));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The whole widget is the target, and since its size has the page's proportions, the page
        // fills it exactly.
        TextPagePainter::paint(document_, page_, painter, QRectF(rect()));
    }

private:
    const TextDocument& document_;
    int page_ = 0;
};

TfrmTextPreview::TfrmTextPreview(const TextDocument& document, std::shared_ptr<TextOutput> printTarget, QWidget* parent)
    : QDialog(parent), document_(document), printTarget_(std::move(printTarget))
{
    setObjectName(QStringLiteral("TfrmTextPreview"));
    setWindowTitle(document_.title.isEmpty() ? QStringLiteral("Visualização") : document_.title);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    // Each button is created, named and appended to the bar in call order, so the toolbar shows
    // them in the order of these calls.
    auto button = [&](const QString& caption, const QString& name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        bar->addWidget(b);
        return b;
    };
    QPushButton* print = button(QStringLiteral("Imprimir"), QStringLiteral("btnImprimir"));
    QPushButton* pdf = button(QStringLiteral("Salvar PDF"), QStringLiteral("btnPdf"));
    QPushButton* text = button(QStringLiteral("Salvar Texto"), QStringLiteral("btnTexto"));
    first_ = button(QStringLiteral("<<"), QStringLiteral("btnPrimeira"));
    prior_ = button(QStringLiteral("<"), QStringLiteral("btnAnterior"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("lblPagina"));
    bar->addWidget(pageLabel_);
    next_ = button(QStringLiteral(">"), QStringLiteral("btnProxima"));
    last_ = button(QStringLiteral(">>"), QStringLiteral("btnUltima"));
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("cbZoom"));
    for (int percent : {50, 75, 100, 125, 150, 200})
        zoomBox_->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    // Index 2 is 100%, matching the initial zoom of 1.0. It is set before the signal is connected,
    // so it does not trigger setZoom.
    zoomBox_->setCurrentIndex(2);
    bar->addWidget(zoomBox_);
    bar->addStretch();
    QPushButton* close = button(QStringLiteral("Fechar"), QStringLiteral("btnFechar"));
    layout->addLayout(bar);

    scroll_ = new QScrollArea(this);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new TextPageView(document_, scroll_);
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter);
    layout->addWidget(scroll_, 1);
    resize(900, 700);

    connect(print, &QPushButton::clicked, this, &TfrmTextPreview::printDocument);
    connect(pdf, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar PDF"), QString(),
                                                          QStringLiteral("PDF (*.pdf)"));
        if (!path.isEmpty())
            savePdf(path);
    });
    connect(text, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar Texto"), QString(),
                                                          QStringLiteral("Texto (*.txt)"));
        if (!path.isEmpty())
            saveText(path);
    });
    connect(first_, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(prior_, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(last_, &QPushButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(zoomBox_, &QComboBox::currentIndexChanged, this,
            [this](int) { setZoom(zoomBox_->currentData().toDouble()); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // This first showPage gives the view its size and fills the page label.
    showPage(0);
}

TfrmTextPreview::~TfrmTextPreview() = default;

// The count is at least 1, so an empty document shows "Página 1 de 1" and the clamp in showPage
// never gets an upper bound below 0.
int TfrmTextPreview::pageCount() const { return std::max<int>(1, int(document_.pages.size())); }

void TfrmTextPreview::showPage(int index)
{
    // Out-of-range requests land on the nearest page: -1 gives 0, and anything past the end gives
    // the last page.
    page_ = std::clamp(index, 0, pageCount() - 1);
    view_->setPage(page_, zoom_);
    updateControls();
}

void TfrmTextPreview::setZoom(double factor)
{
    // Factors outside 0.25 to 4 are clamped. The page stays the same and only the view's size
    // changes, so the controls need no refresh.
    zoom_ = std::clamp(factor, 0.25, 4.0);
    view_->setPage(page_, zoom_);
}

void TfrmTextPreview::updateControls()
{
    pageLabel_->setText(QStringLiteral("Página %1 de %2").arg(page_ + 1).arg(pageCount()));
    first_->setEnabled(page_ > 0);
    prior_->setEnabled(page_ > 0);
    // Next and last are enabled only while a later page exists.
    next_->setEnabled(page_ + 1 < pageCount());
    last_->setEnabled(page_ + 1 < pageCount());
}

void TfrmTextPreview::report(const QString& message)
{
    // A handler set with setErrorHandler replaces the message box entirely.
    if (errorHandler_)
        errorHandler_(message);
    else
        QMessageBox::critical(this, QStringLiteral("Erro"), message);
}

void TfrmTextPreview::printDocument()
{
    try {
        if (printTarget_) {
            // With a print target, the job is handed over as it is and no dialog appears.
            printTarget_->deliver(document_);
            return;
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(document_.title);
        const QSizeF inches = TextPagePainter::pageSizeInches(document_, 0);
        // The sheet is sized from the first page's inches and fuzzy-matched to a standard paper
        // size when one is close.
        printer.setPageSize(QPageSize(inches, QPageSize::Inch, QString(), QPageSize::FuzzyMatch));
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        QPainter painter(&printer);
        // Pages after the first begin with printer.newPage; each page is scaled into the printable
        // area in device pixels, which keeps it inside the printer's margins.
        for (int p = 0; p < document_.pages.size(); ++p) {
            if (p > 0)
                printer.newPage();
            TextPagePainter::paint(document_, p, painter, printer.pageLayout().paintRectPixels(printer.resolution()));
        }
    } catch (const TextPrinterError& e) {
        // Only TextPrinterError is caught here; any other exception leaves the method.
        report(e.message());
    }
}

void TfrmTextPreview::savePdf(const QString& path)
{
    try {
        // A failure while writing the file arrives as TextPrinterError and is reported instead of
        // thrown.
        PdfTextOutput(path).deliver(document_);
    } catch (const TextPrinterError& e) {
        report(e.message());
    }
}

void TfrmTextPreview::saveText(const QString& path)
{
    try {
        PlainTextOutput(path).deliver(document_);
    } catch (const TextPrinterError& e) {
        report(e.message());
    }
}

namespace {

class PreviewOutput : public TextOutput {
public:
    explicit PreviewOutput(std::shared_ptr<TextOutput> printTarget) : printTarget_(std::move(printTarget)) {}
    void deliver(const TextDocument& document) override
    {
        TfrmTextPreview preview(document, printTarget_);
        // exec blocks until the operator closes the preview, so delivery returns only after that.
        preview.exec();
    }

private:
    std::shared_ptr<TextOutput> printTarget_;
};

}  // namespace

std::unique_ptr<TextOutput> makePreviewOutput(std::shared_ptr<TextOutput> printTarget)
{
    // A null print target is allowed; the preview's print button then opens the print dialog.
    return std::make_unique<PreviewOutput>(std::move(printTarget));
}

}  // namespace textprinter
