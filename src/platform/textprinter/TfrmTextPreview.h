#pragma once

#include "platform/textprinter/TextDocument.h"
#include "platform/textprinter/TextOutput.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace textprinter {

class TextPageView;

// Preview of a text job: the pages as the printer prints them, page
// navigation, zoom, "Imprimir" (raw printer or print dialog), "Salvar PDF",
// "Salvar Texto" and "Fechar".
class TfrmTextPreview : public QDialog {
    Q_OBJECT
public:
    TfrmTextPreview(const TextDocument& document, std::shared_ptr<TextOutput> printTarget, QWidget* parent = nullptr);
    ~TfrmTextPreview() override;

    int currentPage() const { return page_; }  // from 0
    int pageCount() const;
    void showPage(int index);
    void setZoom(double factor);
    double zoom() const { return zoom_; }

    void printDocument();
    void savePdf(const QString& path);
    void saveText(const QString& path);

    // Problems are reported here (a message box unless replaced).
    void setErrorHandler(std::function<void(const QString&)> handler) { errorHandler_ = std::move(handler); }

private:
    void updateControls();
    void report(const QString& message);

    TextDocument document_;
    std::shared_ptr<TextOutput> printTarget_;
    int page_ = 0;
    double zoom_ = 1.0;
    TextPageView* view_;
    QScrollArea* scroll_;
    QLabel* pageLabel_;
    QComboBox* zoomBox_;
    QPushButton* first_;
    QPushButton* prior_;
    QPushButton* next_;
    QPushButton* last_;
    std::function<void(const QString&)> errorHandler_;
};

}  // namespace textprinter
