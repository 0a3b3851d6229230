/*
 * Lets the operator edit a template's XML source beside an outline of its bands, objects and
 * dialog pages and a page rendered by the engine. Refresh, save and check all parse the edited
 * text first and install it with setTemplate, so the engine holds the last source that parsed. The
 * outline and rendered pages are then rebuilt from the engine's effective template. modified_
 * follows typed edits and decides whether closing asks to save; Fechar, Esc and the close box all
 * go through requestClose. Optional handlers replace the default message boxes.
 */
#include "platform/report/TfrmReportDesigner.h"

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPageView.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace report {

TfrmReportDesigner::TfrmReportDesigner(ReportEngine& engine, QWidget* parent) : QDialog(parent), engine_(engine)
{
    setObjectName(QStringLiteral("TfrmReportDesigner"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto button = [&](const QString& caption, const QString& name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        bar->addWidget(b);
        return b;
    };
    QPushButton* refreshButton = button(QStringLiteral("Atualizar"), QStringLiteral("btnAtualizar"));
    QPushButton* saveButton = button(QStringLiteral("Salvar"), QStringLiteral("btnSalvar"));
    QPushButton* checkButton = button(QStringLiteral("&Verificar"), QStringLiteral("btnVerificar"));
    QPushButton* prior = button(QStringLiteral("<"), QStringLiteral("btnAnterior"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("lblPagina"));
    bar->addWidget(pageLabel_);
    QPushButton* next = button(QStringLiteral(">"), QStringLiteral("btnProxima"));
    bar->addStretch();
    QPushButton* close = button(QStringLiteral("Fechar"), QStringLiteral("btnFechar"));
    layout->addLayout(bar);

    auto* splitter = new QSplitter(this);
    outline_ = new QTreeWidget(splitter);
    outline_->setObjectName(QStringLiteral("tvEstrutura"));
    outline_->setHeaderLabels({QStringLiteral("Banda / Objeto"), QStringLiteral("Conteúdo")});
    editor_ = new QPlainTextEdit(splitter);
    editor_->setObjectName(QStringLiteral("edtFonte"));
    editor_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* scroll = new QScrollArea(splitter);
    scroll->setBackgroundRole(QPalette::Dark);
    view_ = new ReportPageView(scroll);
    view_->setZoom(0.75);
    scroll->setWidget(view_);
    splitter->setStretchFactor(1, 2);
    splitter->setStretchFactor(2, 2);
    layout->addWidget(splitter, 1);
    resize(1300, 850);

    connect(refreshButton, &QPushButton::clicked, this, &TfrmReportDesigner::refresh);
    connect(saveButton, &QPushButton::clicked, this, &TfrmReportDesigner::save);
    connect(close, &QPushButton::clicked, this, &TfrmReportDesigner::requestClose);
    // The clipped entries are joined one per line under a heading. When infoHandler_ is set, the
    // text goes there instead of to a message box.
    connect(checkButton, &QPushButton::clicked, this, [this] {
        const QStringList clipped = check();
        const QString text = clipped.isEmpty()
            ? QStringLiteral("Nenhum texto cortado.")
            : QStringLiteral("Textos que não cabem no seu quadro:\n") + clipped.join(u'\n');
        if (infoHandler_)
            infoHandler_(text);
        else
            QMessageBox::information(this, QStringLiteral("Verificar"), text);
    });
    // Clamps the requested index into the rendered range. With no pages the upper bound is max(0,
    // -1) = 0, and the label still reads "Página 1 de 1".
    auto showPage = [this](int page) {
        view_->setPage(std::clamp(page, 0, std::max(0, rendered_.pageCount() - 1)));
        pageLabel_->setText(QStringLiteral("Página %1 de %2").arg(view_->page() + 1).arg(std::max(1, rendered_.pageCount())));
    };
    connect(prior, &QPushButton::clicked, this, [this, showPage] { showPage(view_->page() - 1); });
    connect(next, &QPushButton::clicked, this, [this, showPage] { showPage(view_->page() + 1); });
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_)
            setModified(true);
    });
    connect(view_, &ReportPageView::objectDoubleClicked, this, [this](const QString& name) {
        if (doubleClick_)
            doubleClick_(name);
    });

    // Starts from the engine's serialized template. setSource runs under loading_, so this load is
    // not counted as an edit. setModified(false) also sets the first window title.
    setSource(QString::fromUtf8(engine_.saveToBytes()));
    refresh();
    setModified(false);
}

TfrmReportDesigner::~TfrmReportDesigner() = default;

QString TfrmReportDesigner::source() const { return editor_->toPlainText(); }

void TfrmReportDesigner::setSource(const QString& xml)
{
    loading_ = true;
    editor_->setPlainText(xml);
    loading_ = false;
}

// The title shows the template's description, or the engine's source name when the description is
// empty, followed by " *" while changes are unsaved.
void TfrmReportDesigner::setModified(bool on)
{
    modified_ = on;
    const QString name = engine_.ownTemplate().description.isEmpty() ? engine_.sourceName() : engine_.ownTemplate().description;
    setWindowTitle(QStringLiteral("Editor de Relatório - %1%2").arg(name, on ? QStringLiteral(" *") : QString()));
}

void TfrmReportDesigner::report(const QString& message)
{
    if (errorHandler_)
        errorHandler_(message);
    else
        QMessageBox::critical(this, QStringLiteral("Erro"), message);
}

// Rebuilds the tree from scratch. Each band is one top-level item with its name, type and dataset,
// holding its objects' names and texts. Each dialog page follows the same pattern with its
// controls.
void TfrmReportDesigner::fillOutline()
{
    outline_->clear();
    const ReportTemplate& t = engine_.effectiveTemplate();
    for (const ReportBand& band : t.bands) {
        auto* item = new QTreeWidgetItem(outline_, {QStringLiteral("%1 (%2)").arg(band.name, bandTypeName(band.type)),
                                                    band.dataset});
        for (const ReportObject& o : band.objects)
            new QTreeWidgetItem(item, {o.name, o.text});
    }
    for (const DialogPage& d : t.dialogs) {
        auto* item = new QTreeWidgetItem(outline_, {d.name, d.caption});
        for (const DialogControl& c : d.controls)
            new QTreeWidgetItem(item, {c.name, c.caption});
    }
    outline_->expandAll();
}

// All steps share one try block, so a ReportError at any step is reported and returns false before
// the view and label are touched; rendered_ then keeps its previous rendering.
bool TfrmReportDesigner::refresh()
{
    try {
        engine_.setTemplate(ReportTemplate::fromXml(source().toUtf8(), engine_.sourceName()));
        fillOutline();
        rendered_ = engine_.prepare();
    } catch (const ReportError& e) {
        report(e.message());
        return false;
    }
    view_->setReport(&rendered_);
    pageLabel_->setText(QStringLiteral("Página 1 de %1").arg(std::max(1, rendered_.pageCount())));
    return true;
}

// The handler receives the engine's template serialized again, not the text as typed. Without a
// handler, or when the handler answers false, save returns false and the template stays marked
// modified.
bool TfrmReportDesigner::save()
{
    try {
        engine_.setTemplate(ReportTemplate::fromXml(source().toUtf8(), engine_.sourceName()));
    } catch (const ReportError& e) {
        report(e.message());
        return false;
    }
    if (!saveHandler_ || !saveHandler_(engine_.saveToBytes()))
        return false;
    setModified(false);
    return true;
}

}  // namespace report

namespace report {

// A refresh failure is reported there and yields an empty list.
QStringList TfrmReportDesigner::check()
{
    if (!refresh())
        return {};
    return rendered_.clippedObjects();
}

// Only a modified template triggers the question. Back, or a Save whose save() fails, keeps the
// window open and returns false; Discard closes without saving.
bool TfrmReportDesigner::requestClose()
{
    if (modified_) {
        CloseAnswer answer = CloseAnswer::Back;
        if (closeQuestion_) {
            answer = closeQuestion_();
        } else {
            QMessageBox box(QMessageBox::Question, QStringLiteral("Editor de Relatório"),
                            QStringLiteral("O relatório foi alterado. Deseja salvar as alterações?"), QMessageBox::NoButton,
                            this);
            QPushButton* saveButton = box.addButton(QStringLiteral("&Salvar"), QMessageBox::AcceptRole);
            QPushButton* discardButton = box.addButton(QStringLiteral("&Descartar"), QMessageBox::DestructiveRole);
            QPushButton* backButton = box.addButton(QStringLiteral("&Voltar"), QMessageBox::RejectRole);
            // Voltar is both the default and the escape button, so Enter or Esc in the question
            // returns to the editor.
            box.setDefaultButton(backButton);
            box.setEscapeButton(backButton);
            box.exec();
            answer = box.clickedButton() == saveButton ? CloseAnswer::Save
                : box.clickedButton() == discardButton ? CloseAnswer::Discard
                                                       : CloseAnswer::Back;
        }
        if (answer == CloseAnswer::Back)
            return false;
        if (answer == CloseAnswer::Save && !save())
            return false;
    }
    // closing_ is raised around accept, so a close event arriving meanwhile goes straight to the
    // base handler instead of asking again.
    closing_ = true;
    QDialog::accept();
    closing_ = false;
    return true;
}

// Esc reaches reject, so routing it here gives Esc the same unsaved-changes question as Fechar.
void TfrmReportDesigner::reject() { requestClose(); }

// Hidden windows and close events raised during requestClose's own accept pass to the base
// handler. Any other close event follows the operator's answer.
void TfrmReportDesigner::closeEvent(QCloseEvent* event)
{
    if (closing_ || !isVisible()) {
        QDialog::closeEvent(event);
        return;
    }
    if (requestClose())
        event->accept();
    else
        event->ignore();
}

}  // namespace report
