/*
 * Shows a rendered report page by page and lets the operator print it, export it to several
 * formats, save or reopen it as a prepared file, search its texts, jump through its outline and
 * change its page setup. setReport swaps in a new report_ after a prepared file is opened or after
 * a page setup re-render. It then rebuilds the view, the outline and the search position from that
 * report. E-mail and page setup stay disabled until a sender or a re-render handler is supplied.
 * Failures arrive as ReportError and go to the error handler or a message box.
 */
#include "platform/report/TfrmReportPreview.h"

#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPageView.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeWidget>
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
    QPushButton* print = button(QStringLiteral("&Imprimir"), QStringLiteral("btnImprimir"));
    QPushButton* exportButton = button(QStringLiteral("E&xportar"), QStringLiteral("btnExportar"));
    auto* exportMenu = new QMenu(exportButton);
    exportButton->setMenu(exportMenu);
    // Each export entry asks for a file using its own filter and suffix. Unless the operator
    // cancels, it then calls the given member exporter through the pointer.
    auto action = [&](const QString& caption, const QString& name, const QString& filter, const QString& suffix,
                      void (TfrmReportPreview::*exporter)(const QString&)) {
        QAction* a = exportMenu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, caption, filter, suffix, exporter] {
            const QString path = askFile(caption, filter, suffix);
            if (!path.isEmpty())
                (this->*exporter)(path);
        });
    };
    action(QStringLiteral("&PDF"), QStringLiteral("actPdf"), QStringLiteral("PDF (*.pdf)"), QStringLiteral(".pdf"),
           &TfrmReportPreview::exportPdf);
    action(QStringLiteral("&Texto"), QStringLiteral("actTexto"), QStringLiteral("Texto (*.txt)"), QStringLiteral(".txt"),
           &TfrmReportPreview::exportText);
    action(QStringLiteral("&CSV"), QStringLiteral("actCsv"), QStringLiteral("CSV (*.csv)"), QStringLiteral(".csv"),
           &TfrmReportPreview::exportCsv);
    action(QStringLiteral("Planilha E&xcel (.xlsx)"), QStringLiteral("actXlsx"), QStringLiteral("Planilha Excel (*.xlsx)"),
           QStringLiteral(".xlsx"), &TfrmReportPreview::exportXlsx);
    action(QStringLiteral("Planilha &OpenDocument (.ods)"), QStringLiteral("actOds"),
           QStringLiteral("Planilha OpenDocument (*.ods)"), QStringLiteral(".ods"), &TfrmReportPreview::exportOds);
    action(QStringLiteral("&HTML"), QStringLiteral("actHtml"), QStringLiteral("HTML (*.html)"), QStringLiteral(".html"),
           &TfrmReportPreview::exportHtml);
    emailButton_ = button(QStringLiteral("&E-mail"), QStringLiteral("btnEmail"));
    emailButton_->setEnabled(false);
    QPushButton* open = button(QStringLiteral("&Abrir"), QStringLiteral("btnAbrir"));
    QPushButton* save = button(QStringLiteral("&Salvar"), QStringLiteral("btnSalvar"));
    pageSetupButton_ = button(QStringLiteral("&Configurar Página"), QStringLiteral("btnConfigurarPagina"));
    pageSetupButton_->setEnabled(false);
    first_ = button(QStringLiteral("<<"), QStringLiteral("btnPrimeira"));
    prior_ = button(QStringLiteral("<"), QStringLiteral("btnAnterior"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("lblPagina"));
    bar->addWidget(pageLabel_);
    next_ = button(QStringLiteral(">"), QStringLiteral("btnProxima"));
    last_ = button(QStringLiteral(">>"), QStringLiteral("btnUltima"));
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("cbZoom"));
    // Each entry stores its zoom factor as item data; for example, "150%" holds 1.5. Index 3
    // selects 100%. The change signal is connected only later, so this initial selection does not
    // call setZoom.
    for (int percent : {25, 50, 75, 100, 150, 200, 300})
        zoomBox_->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    zoomBox_->setCurrentIndex(3);
    bar->addWidget(zoomBox_);
    searchText_ = new QLineEdit(this);
    searchText_->setObjectName(QStringLiteral("edtLocalizar"));
    searchText_->setPlaceholderText(QStringLiteral("Localizar"));
    searchText_->setMaximumWidth(160);
    bar->addWidget(searchText_);
    QPushButton* findButton = button(QStringLiteral("&Localizar"), QStringLiteral("btnLocalizar"));
    bar->addStretch();
    QPushButton* close = button(QStringLiteral("&Fechar"), QStringLiteral("btnFechar"));
    layout->addLayout(bar);

    auto* splitter = new QSplitter(this);
    outline_ = new QTreeWidget(splitter);
    outline_->setObjectName(QStringLiteral("tvEstrutura"));
    outline_->setHeaderLabels({QStringLiteral("Estrutura"), QStringLiteral("Página")});
    outline_->header()->setStretchLastSection(false);
    scroll_ = new QScrollArea(splitter);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new ReportPageView(scroll_);
    view_->setReport(&report_);
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 4);
    layout->addWidget(splitter, 1);
    resize(1100, 800);

    connect(print, &QPushButton::clicked, this, &TfrmReportPreview::printReport);
    connect(emailButton_, &QPushButton::clicked, this, &TfrmReportPreview::sendByEmail);
    connect(open, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Abrir Relatório Preparado"), QString(),
                                                          QStringLiteral("Relatório preparado (*.tfp)"));
        if (!path.isEmpty())
            openPrepared(path);
    });
    connect(save, &QPushButton::clicked, this, [this] {
        const QString path = askFile(QStringLiteral("Salvar Relatório Preparado"),
                                     QStringLiteral("Relatório preparado (*.tfp)"), QStringLiteral(".tfp"));
        if (!path.isEmpty())
            savePrepared(path);
    });
    connect(pageSetupButton_, &QPushButton::clicked, this, &TfrmReportPreview::askPageSetup);
    // An empty search text does nothing. Enter in the search field clicks this button, so both
    // paths show the same not-found message.
    connect(findButton, &QPushButton::clicked, this, [this] {
        if (!searchText_->text().isEmpty() && !find(searchText_->text()))
            QMessageBox::information(this, QStringLiteral("Localizar"),
                                     QStringLiteral("Texto \"%1\" não encontrado.").arg(searchText_->text()));
    });
    connect(searchText_, &QLineEdit::returnPressed, findButton, &QPushButton::click);
    connect(first_, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(prior_, &QPushButton::clicked, this, [this] { showPage(currentPage() - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { showPage(currentPage() + 1); });
    connect(last_, &QPushButton::clicked, this, [this] { showPage(report_.pageCount() - 1); });
    connect(zoomBox_, &QComboBox::currentIndexChanged, this, [this](int) { setZoom(zoomBox_->currentData().toDouble()); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Outline items carry their entry's index in Qt::UserRole, so both activation and a single
    // click jump to that entry.
    connect(outline_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { goToOutline(item->data(0, Qt::UserRole).toInt()); });
    connect(outline_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { goToOutline(item->data(0, Qt::UserRole).toInt()); });
    connect(view_, &ReportPageView::objectDoubleClicked, this, [this](const QString& name) {
        if (doubleClick_)
            doubleClick_(name);
    });
    fillOutline();
    showPage(0);
}

TfrmReportPreview::~TfrmReportPreview() = default;

// Keeps the current page index across the replacement and lets showPage clamp it; for example,
// page 7 becomes page 5 of a 5-page report. The search position is cleared, so the next search
// starts from the shown page.
void TfrmReportPreview::setReport(const RenderedReport& report)
{
    const int page = currentPage();
    report_ = report;
    view_->setReport(&report_);
    foundPage_ = foundItem_ = -1;
    fillOutline();
    showPage(page);
}

// parents is a stack indexed by level. Deeper entries are popped, the item goes under the last
// remaining one, and the stack is padded so the item sits at index e.level. Levels 0, 1, 1, 0 give
// A with children B and C, then D at the top level. A jump from 0 to 2 places the item directly
// under A.
void TfrmReportPreview::fillOutline()
{
    outline_->clear();
    QList<QTreeWidgetItem*> parents;
    for (int i = 0; i < report_.outline.size(); ++i) {
        const OutlineEntry& e = report_.outline[i];
        while (parents.size() > e.level)
            parents.removeLast();
        QTreeWidgetItem* item = parents.isEmpty() ? new QTreeWidgetItem(outline_) : new QTreeWidgetItem(parents.last());
        item->setText(0, e.text);
        item->setText(1, QString::number(e.page + 1));
        item->setData(0, Qt::UserRole, i);
        while (parents.size() < e.level)
            parents.append(item);
        parents.append(item);
    }
    outline_->expandAll();
    outline_->resizeColumnToContents(1);
    // With no outline entries, the tree is hidden and the page view fills the splitter.
    outline_->setVisible(!report_.outline.isEmpty());
}

// Ignores indices outside the outline. The entry's top, in millimetres, is converted to pixels at
// 96 per inch and scaled by the zoom; for example, 50 mm at 100% scrolls to about 189 px.
void TfrmReportPreview::goToOutline(int index)
{
    if (index < 0 || index >= report_.outline.size())
        return;
    const OutlineEntry& e = report_.outline[index];
    showPage(e.page);
    scroll_->verticalScrollBar()->setValue(int(e.top * 96.0 / 25.4 * zoom()));
}

int TfrmReportPreview::currentPage() const { return view_->page(); }

// All page changes come here, so the index is clamped to the report and the label and navigation
// buttons follow. An empty report clamps to index 0.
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
    // count is at least 1, so an empty report reads "Página 1 de 1" with all four navigation
    // buttons disabled.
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

// The & accelerator markers are dropped from the dialog title. The suffix is appended unless the
// name already ends with it, ignoring case: "vendas" becomes "vendas.pdf", while "VENDAS.PDF"
// stays unchanged. An empty result means the operator cancelled.
QString TfrmReportPreview::askFile(const QString& caption, const QString& filter, const QString& suffix)
{
    QString path = QFileDialog::getSaveFileName(this, QString(caption).remove(u'&'), QString(), filter);
    if (!path.isEmpty() && !path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    return path;
}

// Only ReportError is caught here; it is shown through report() and the dialog stays open.
void TfrmReportPreview::runExport(const std::function<void()>& work)
{
    try {
        work();
    } catch (const ReportError& e) {
        report(e.message());
    }
}

void TfrmReportPreview::exportPdf(const QString& path) { runExport([&] { ReportExport::savePdf(report_, path); }); }
void TfrmReportPreview::exportCsv(const QString& path) { runExport([&] { ReportExport::saveCsv(report_, path); }); }
void TfrmReportPreview::exportText(const QString& path) { runExport([&] { ReportExport::saveText(report_, path); }); }
void TfrmReportPreview::exportXlsx(const QString& path) { runExport([&] { ReportExport::saveXlsx(report_, path); }); }
void TfrmReportPreview::exportOds(const QString& path) { runExport([&] { ReportExport::saveOds(report_, path); }); }
void TfrmReportPreview::exportHtml(const QString& path) { runExport([&] { ReportExport::saveHtml(report_, path); }); }
void TfrmReportPreview::savePrepared(const QString& path)
{
    runExport([&] { ReportExport::savePrepared(report_, path); });
}

// Loading into a local first means a file that fails to load leaves the shown report untouched.
// After a load, the re-render handler is dropped, so page setup stays disabled until
// setPageSetupHandler is called again.
bool TfrmReportPreview::openPrepared(const QString& path)
{
    try {
        const RenderedReport loaded = ReportExport::loadPrepared(path);
        setReport(loaded);
        // setReport kept the old page index; an opened report starts at its first page instead.
        showPage(0);
        rerender_ = nullptr;
        pageSetupButton_->setEnabled(false);
        setWindowTitle(loaded.title.isEmpty() ? QStringLiteral("Visualização do Relatório") : loaded.title);
        return true;
    } catch (const ReportError& e) {
        report(e.message());
        return false;
    }
}

// The E-mail button is enabled exactly when the sender is non-empty, so passing an empty function
// disables it again.
void TfrmReportPreview::setEmailSender(std::function<void(const RenderedReport&)> sender)
{
    email_ = std::move(sender);
    emailButton_->setEnabled(bool(email_));
}

bool TfrmReportPreview::sendByEmail()
{
    if (!email_)
        return false;
    email_(report_);
    return true;
}

// Matches text items only, ignoring case. A repeated search resumes just after the last match;
// otherwise it starts at item 0 of the current page. Up to pages + 1 passes wrap with the modulo,
// so the start page is revisited from item 0. With 3 pages and a start on index 1, the scan covers
// 1, 2, 0 and then 1 again.
bool TfrmReportPreview::find(const QString& text)
{
    if (text.isEmpty() || report_.pages.isEmpty())
        return false;
    const int pages = report_.pageCount();
    int page = foundPage_ >= 0 ? foundPage_ : currentPage();
    int item = foundPage_ >= 0 ? foundItem_ + 1 : 0;
    for (int step = 0; step <= pages; ++step) {
        const auto& items = report_.pages[page].items;
        for (; item < items.size(); ++item) {
            if (items[item].kind == RenderedItem::Kind::Text && items[item].text.contains(text, Qt::CaseInsensitive)) {
                foundPage_ = page;
                foundItem_ = item;
                showPage(page);
                // The match rectangle, in millimetres, is highlighted. Its centre is converted to
                // pixels at 96 per inch times the zoom, so the scroll area brings it into view.
                view_->setHighlight(items[item].rect);
                scroll_->ensureVisible(int(items[item].rect.center().x() * 96.0 / 25.4 * zoom()),
                                       int(items[item].rect.center().y() * 96.0 / 25.4 * zoom()));
                return true;
            }
        }
        page = (page + 1) % pages;
        item = 0;
    }
    // A failed search clears the position, so the next search starts over from the page on screen.
    foundPage_ = foundItem_ = -1;
    return false;
}

void TfrmReportPreview::setPageSetupHandler(const PageSetup& current, std::function<RenderedReport(const PageSetup&)> rerender)
{
    // current seeds the page setup dialog. The button is enabled only when the handler is
    // non-empty.
    page_ = current;
    rerender_ = std::move(rerender);
    pageSetupButton_->setEnabled(bool(rerender_));
}

// The re-render runs before page_ changes, so a ReportError leaves both the stored setup and the
// shown report as they were.
bool TfrmReportPreview::applyPageSetup(const PageSetup& page)
{
    if (!rerender_)
        return false;
    try {
        const RenderedReport again = rerender_(page);
        page_ = page;
        setReport(again);
        return true;
    } catch (const ReportError& e) {
        report(e.message());
        return false;
    }
}

void TfrmReportPreview::askPageSetup()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("TfrmConfigurarPagina"));
    dialog.setWindowTitle(QStringLiteral("Configurar Página"));
    auto* form = new QFormLayout(&dialog);
    auto* paper = new QComboBox(&dialog);
    paper->setObjectName(QStringLiteral("cbPapel"));
    const QList<QPair<QString, QSizeF>> papers = {{QStringLiteral("A4 (210 x 297 mm)"), QSizeF(210, 297)},
                                                  {QStringLiteral("Carta (216 x 279 mm)"), QSizeF(215.9, 279.4)},
                                                  {QStringLiteral("Ofício (216 x 330 mm)"), QSizeF(215.9, 330.2)}};
    // The current size is normalised to portrait to pick the paper. For example, 297 x 210 becomes
    // 210 x 297, which matches A4 within the 1 mm tolerance, and landscape is checked because
    // width exceeds height. With no match, the combo keeps its first entry.
    const QSizeF portrait(std::min(page_.width, page_.height), std::max(page_.width, page_.height));
    for (const auto& p : papers)
        paper->addItem(p.first, p.second);
    for (int i = 0; i < papers.size(); ++i)
        if (std::abs(papers[i].second.width() - portrait.width()) < 1 && std::abs(papers[i].second.height() - portrait.height()) < 1)
            paper->setCurrentIndex(i);
    auto* portraitButton = new QRadioButton(QStringLiteral("&Retrato"), &dialog);
    auto* landscapeButton = new QRadioButton(QStringLiteral("&Paisagem"), &dialog);
    (page_.width > page_.height ? landscapeButton : portraitButton)->setChecked(true);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portraitButton);
    orientation->addWidget(landscapeButton);
    auto margin = [&](double value) {
        auto* box = new QDoubleSpinBox(&dialog);
        // Margins are limited to 0 to 50 mm with one decimal; setValue clamps stored values
        // outside that range.
        box->setRange(0, 50);
        box->setDecimals(1);
        box->setSuffix(QStringLiteral(" mm"));
        box->setValue(value);
        return box;
    };
    QDoubleSpinBox* left = margin(page_.marginLeft);
    QDoubleSpinBox* top = margin(page_.marginTop);
    QDoubleSpinBox* right = margin(page_.marginRight);
    QDoubleSpinBox* bottom = margin(page_.marginBottom);
    form->addRow(QStringLiteral("Papel"), paper);
    form->addRow(QStringLiteral("Orientação"), orientation);
    form->addRow(QStringLiteral("Margem esquerda"), left);
    form->addRow(QStringLiteral("Margem superior"), top);
    form->addRow(QStringLiteral("Margem direita"), right);
    form->addRow(QStringLiteral("Margem inferior"), bottom);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Starting from page_ keeps the font settings. Landscape swaps the paper's sides; for example,
    // Carta gives 279.4 x 215.9 mm.
    PageSetup chosen = page_;
    const QSizeF size = paper->currentData().toSizeF();
    chosen.width = landscapeButton->isChecked() ? size.height() : size.width();
    chosen.height = landscapeButton->isChecked() ? size.width() : size.height();
    chosen.marginLeft = left->value();
    chosen.marginTop = top->value();
    chosen.marginRight = right->value();
    chosen.marginBottom = bottom->value();
    applyPageSetup(chosen);
}

void TfrmReportPreview::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report_.title);
    // The dialog offers the whole report as the default range, at least page 1 even when the
    // report is empty. The chosen range is then passed to ReportExport::print.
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
