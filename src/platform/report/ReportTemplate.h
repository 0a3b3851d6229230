#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace report {

// The kinds of bands of a template.
enum class BandType {
    ReportTitle,
    PageHeader,
    ColumnHeader,  // printed above the rows of its master band, on every page
    GroupHeader,
    MasterData,
    DetailData,
    DetailHeader,  // before the rows of the detail band it precedes (per master row)
    DetailFooter,  // after the rows of the detail band before it (per master row)
    GroupFooter,
    MasterFooter,  // after the rows of its master band
    Child,         // printed right after the band before it
    Summary,
    PageFooter,
};

QString bandTypeName(BandType type);
bool bandTypeFromName(const QString& name, BandType* type);

// One object of a band (designer side). Geometry in millimetres relative to
// the band.
struct ReportObject {
    enum class Kind { Text, Line, Rect, Image };
    Kind kind = Kind::Text;
    QString name;
    QRectF rect;           // Text, Rect, Image; Line: from topLeft to bottomRight
    QString text;          // Text: literal text with [expressions]
    QString format;        // Text: display format ("money", "#,##0.00", "dd/mm/yyyy")
    QString align = QStringLiteral("left");   // left, right, center, justify
    QString valign = QStringLiteral("top");   // top, center, bottom
    QString fontFamily;    // empty: the page's
    double fontSize = 0;   // 0: the page's
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool wordWrap = false;
    bool stretch = false;  // grows downwards to fit the text
    QString frame;         // "", "all" or a list of "left,top,right,bottom"
    double lineWidth = 0.2;  // mm
    QColor color = Qt::black;
    QColor fill;           // invalid: no fill
    QString visible;       // expression; empty = always
    QByteArray image;      // Image: PNG/JPEG bytes
    QString imageField;    // Image: field holding a file path or bytes
};

struct ReportBand {
    BandType type = BandType::MasterData;
    QString name;
    double height = 5;     // mm
    QString dataset;       // MasterData, DetailData
    QString condition;     // GroupHeader: expression whose change starts a group
    QString masterFields;  // DetailData over a separate source: "MASTER=DETAIL;..."
    bool startNewPage = false;
    bool printIfEmpty = false;  // MasterData with no rows prints one empty row
    // MasterData: the row with its detail bands and footers stays on one
    // page whenever it fits on a page of its own.
    bool keepTogether = false;
    // GroupHeader: printed again at the top of a new page while its group
    // continues there.
    bool reprintOnNewPage = true;
    QString outline;       // expression: entry of the preview's outline; empty: none (group headers: their texts)
    QString visible;       // expression; empty = always
    QList<ReportObject> objects;
};

// A control of a dialog page (the sort dialog).
struct DialogControl {
    enum class Kind { Label, ListBox, ComboBox, CheckBox, SpeedButton, Button };
    Kind kind = Kind::Label;
    QString name;
    QString caption;
    QRectF rect;           // pixels
    QStringList items;
    bool checked = false;
    QString result;        // Button: "ok" or "cancel"
};

struct DialogPage {
    QString name;
    QString caption;
    double width = 400;
    double height = 300;
    QList<DialogControl> controls;
};

struct PageSetup {
    double width = 210;    // mm (A4 portrait)
    double height = 297;
    double marginLeft = 10;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;
    QString fontFamily = QStringLiteral("Arial");
    double fontSize = 10;
};

// Kinds of named components, as the program asks about them.
enum class ComponentKind { None, DialogPage, ListBox, ComboBox, CheckBox, SpeedButton, Button, Label, Band, MasterData, Object };

// A report template in the system's XML format (see REPORT_FORMAT.md).
class ReportTemplate {
public:
    QString name;
    QString description;
    QString parent;        // name of the parent template; empty: none
    PageSetup page;
    bool hasPageSetup = false;  // false: inherited from the parent
    QList<ReportBand> bands;
    QList<DialogPage> dialogs;

    // Raises ReportError naming `sourceName` and the problem.
    static ReportTemplate fromXml(const QByteArray& xml, const QString& sourceName = QString());
    QByteArray toXml() const;

    // The template that results from this one over its parent: the parent's
    // page (unless this one has its own), the parent's bands with those of
    // the same name replaced and the others appended, dialog pages alike.
    ReportTemplate mergedOver(const ReportTemplate& parentTemplate) const;

    ComponentKind componentKind(const QString& componentName) const;
    const DialogPage* dialog(const QString& dialogName) const;
    DialogPage* dialog(const QString& dialogName);
    const ReportBand* band(const QString& bandName) const;
    // A new empty template: A4 portrait, margins 10 mm, Arial 10 pt.
    static ReportTemplate blank();
};

}  // namespace report
