/*
 * Reads report templates from XML into ReportTemplate structures, writes them back, merges a child
 * template over a parent and looks components up by name. Reader makes one forward pass over a
 * QXmlStreamReader: a root <report>, then <page>, <band> and <dialog> children, each band holding
 * line, rect, image and text objects. Any unknown element, bad number or bad colour throws
 * ReportError naming the source and the current line. toXml writes the same element and attribute
 * vocabulary, leaving out many attributes when they are empty, false or at a default-looking
 * value. Every name lookup here is case-insensitive.
 */
#include "platform/report/ReportTemplate.h"

#include "platform/report/ReportError.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace report {

namespace {

// Pairs a band type with the name used in the XML type attribute; kBandNames serves both
// directions, bandTypeName and bandTypeFromName.
struct BandName {
    BandType type;
    const char* name;
};
// Both lookups scan the whole table, so order does not matter; a type left out of it would make
// bandTypeName return an empty string and toXml write type="".
constexpr BandName kBandNames[] = {
    {BandType::ReportTitle, "ReportTitle"},   {BandType::PageHeader, "PageHeader"},
    {BandType::ColumnHeader, "ColumnHeader"}, {BandType::GroupHeader, "GroupHeader"},
    {BandType::MasterData, "MasterData"},     {BandType::DetailData, "DetailData"},
    {BandType::DetailHeader, "DetailHeader"}, {BandType::DetailFooter, "DetailFooter"},
    {BandType::GroupFooter, "GroupFooter"},   {BandType::MasterFooter, "MasterFooter"},
    {BandType::Child, "Child"},               {BandType::Summary, "Summary"},
    {BandType::PageFooter, "PageFooter"},
};

struct ControlName {
    DialogControl::Kind kind;
    const char* tag;
};
// Maps each dialog control kind to its element tag; readDialog scans it tag-to-kind and toXml
// scans it kind-to-tag, so tags and kinds must each appear once.
constexpr ControlName kControlNames[] = {
    {DialogControl::Kind::Label, "label"},       {DialogControl::Kind::ListBox, "listbox"},
    {DialogControl::Kind::ComboBox, "combobox"}, {DialogControl::Kind::CheckBox, "checkbox"},
    {DialogControl::Kind::SpeedButton, "speedbutton"}, {DialogControl::Kind::Button, "button"},
};

// Owns its own QXmlStreamReader over the bytes and only moves forward, so one Reader serves a
// single read() call.
class Reader {
public:
    Reader(const QByteArray& xml, const QString& source) : xml_(xml), source_(source) {}

    ReportTemplate read()
    {
        ReportTemplate t;
        // readNextStartElement returns false for an empty or malformed document, so both that and
        // a wrong root element end in fail.
        if (!xml_.readNextStartElement() || xml_.name() != QLatin1String("report"))
            fail(QStringLiteral("o elemento raiz deve ser <report>"));
        const auto a = xml_.attributes();
        t.name = a.value(QLatin1String("name")).toString();
        t.description = a.value(QLatin1String("description")).toString();
        t.parent = a.value(QLatin1String("parent")).toString();
        // Each handler must consume its element through the end tag (skipCurrentElement,
        // readElementText or its own inner loop); otherwise the next readNextStartElement would
        // descend into it instead of moving to the next sibling.
        while (xml_.readNextStartElement()) {
            const auto tag = xml_.name();
            if (tag == QLatin1String("page")) {
                readPage(t.page);
                t.hasPageSetup = true;
            } else if (tag == QLatin1String("band")) {
                t.bands.append(readBand());
            } else if (tag == QLatin1String("dialog")) {
                t.dialogs.append(readDialog());
            } else {
                fail(QStringLiteral("elemento desconhecido <%1>").arg(tag.toString()));
            }
        }
        // readNextStartElement also stops on a parse error, so the loop ending does not prove the
        // document was well formed; this turns the reader's error into a ReportError.
        if (xml_.hasError())
            fail(xml_.errorString());
        return t;
    }

private:
    // The line number is taken from the reader at the moment of throwing, i.e. where parsing has
    // got to; an empty source name is shown as "(sem nome)".
    [[noreturn]] void fail(const QString& what)
    {
        throw ReportError(QStringLiteral("O relatório \"%1\" não pôde ser lido: %2 (linha %3)")
                              .arg(source_.isEmpty() ? QStringLiteral("(sem nome)") : source_, what)
                              .arg(xml_.lineNumber()));
    }
    // A missing or empty attribute returns the fallback, so callers pass the field's current value
    // to keep its default; text that does not parse fails instead of becoming 0, e.g. width=""
    // keeps the fallback while width="abc" throws.
    double number(const QXmlStreamAttributes& a, const char* name, double fallback)
    {
        const auto v = a.value(QLatin1String(name));
        if (v.isEmpty())
            return fallback;
        bool ok = false;
        const double d = v.toString().toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("valor numérico inválido em %1=\"%2\"").arg(QLatin1String(name), v.toString()));
        return d;
    }
    // Only the exact strings "true" or "1" give true; "True", "yes" or an absent attribute give
    // false, case-sensitive unlike band type names.
    static bool flag(const QXmlStreamAttributes& a, const char* name)
    {
        const auto v = a.value(QLatin1String(name));
        return v == QLatin1String("true") || v == QLatin1String("1");
    }
    // Empty keeps the fallback; any string QColor::fromString rejects fails. readObject passes an
    // invalid QColor as the fill fallback, which writeObject treats as no fill.
    QColor color(const QXmlStreamAttributes& a, const char* name, const QColor& fallback)
    {
        const auto v = a.value(QLatin1String(name));
        if (v.isEmpty())
            return fallback;
        QColor c = QColor::fromString(v.toString());
        if (!c.isValid())
            fail(QStringLiteral("cor inválida \"%1\"").arg(v.toString()));
        return c;
    }
    // Starts from the values already in p, so attributes left out keep PageSetup's defaults;
    // font-family is tested with hasAttribute, so font-family="" explicitly sets an empty family.
    void readPage(PageSetup& p)
    {
        const auto a = xml_.attributes();
        p.width = number(a, "width", p.width);
        p.height = number(a, "height", p.height);
        p.marginLeft = number(a, "margin-left", p.marginLeft);
        p.marginTop = number(a, "margin-top", p.marginTop);
        p.marginRight = number(a, "margin-right", p.marginRight);
        p.marginBottom = number(a, "margin-bottom", p.marginBottom);
        if (a.hasAttribute(QLatin1String("font-family")))
            p.fontFamily = a.value(QLatin1String("font-family")).toString();
        p.fontSize = number(a, "font-size", p.fontSize);
        // Checked after all attributes are read, e.g. width 210 with left and right margins of 105
        // each leaves no printable width and fails.
        if (p.width <= p.marginLeft + p.marginRight || p.height <= p.marginTop + p.marginBottom)
            fail(QStringLiteral("margens maiores que a página"));
        // Any children of <page> are skipped without checking.
        xml_.skipCurrentElement();
    }
    ReportBand readBand()
    {
        ReportBand b;
        const auto a = xml_.attributes();
        const QString type = a.value(QLatin1String("type")).toString();
        if (!bandTypeFromName(type, &b.type))
            fail(QStringLiteral("tipo de banda desconhecido \"%1\"").arg(type));
        b.name = a.value(QLatin1String("name")).toString();
        b.height = number(a, "height", b.height);
        b.dataset = a.value(QLatin1String("dataset")).toString();
        b.condition = a.value(QLatin1String("condition")).toString();
        b.masterFields = a.value(QLatin1String("master-fields")).toString();
        b.startNewPage = flag(a, "start-new-page");
        b.printIfEmpty = flag(a, "print-if-empty");
        b.keepTogether = flag(a, "keep-together");
        // Defaults to true: only the literal "false" turns it off, so "0" keeps it on, unlike the
        // flag() attributes.
        b.reprintOnNewPage = a.value(QLatin1String("reprint-on-new-page")) != QLatin1String("false");
        b.outline = a.value(QLatin1String("outline")).toString();
        b.visible = a.value(QLatin1String("visible")).toString();
        // Data bands need a dataset and group headers a condition; these are checked before the
        // band's objects are read.
        if ((b.type == BandType::MasterData || b.type == BandType::DetailData) && b.dataset.isEmpty())
            fail(QStringLiteral("a banda \"%1\" não informa o dataset").arg(b.name));
        if (b.type == BandType::GroupHeader && b.condition.isEmpty())
            fail(QStringLiteral("a banda \"%1\" não informa a condição do grupo").arg(b.name));
        // Every child element is parsed as an object; an unknown tag fails inside readObject.
        while (xml_.readNextStartElement())
            b.objects.append(readObject());
        return b;
    }
    // Name, line width, colours and visibility are read for every kind before the tag decides the
    // rest.
    ReportObject readObject()
    {
        ReportObject o;
        const auto tag = xml_.name().toString();
        const auto a = xml_.attributes();
        o.name = a.value(QLatin1String("name")).toString();
        o.lineWidth = number(a, "line-width", o.lineWidth);
        o.color = color(a, "color", Qt::black);
        o.fill = color(a, "fill", QColor());
        o.visible = a.value(QLatin1String("visible")).toString();
        if (tag == QLatin1String("line")) {
            o.kind = ReportObject::Kind::Line;
            // The endpoints become opposite corners, so x2 < x1 gives a negative width;
            // writeObject reads them back through left/top/right/bottom, e.g. x1=50, x2=10 gives
            // width -40 and right() returns 10 again.
            o.rect = QRectF(QPointF(number(a, "x1", 0), number(a, "y1", 0)), QPointF(number(a, "x2", 0), number(a, "y2", 0)));
            xml_.skipCurrentElement();
            return o;
        }
        // Every other kind uses x/y/width/height, each defaulting to 0 when absent.
        o.rect = QRectF(number(a, "x", 0), number(a, "y", 0), number(a, "width", 0), number(a, "height", 0));
        if (tag == QLatin1String("rect")) {
            o.kind = ReportObject::Kind::Rect;
            xml_.skipCurrentElement();
        } else if (tag == QLatin1String("image")) {
            o.kind = ReportObject::Kind::Image;
            o.imageField = a.value(QLatin1String("field")).toString();
            // Image data is the element's text as base64; trimming removes the indentation
            // whitespace an auto-formatted writer puts around it.
            o.image = QByteArray::fromBase64(xml_.readElementText().trimmed().toLatin1());
        } else if (tag == QLatin1String("text")) {
            o.kind = ReportObject::Kind::Text;
            o.format = a.value(QLatin1String("format")).toString();
            // align and valign are only overwritten when present, keeping ReportObject's own
            // defaults otherwise.
            if (a.hasAttribute(QLatin1String("align")))
                o.align = a.value(QLatin1String("align")).toString();
            if (a.hasAttribute(QLatin1String("valign")))
                o.valign = a.value(QLatin1String("valign")).toString();
            o.fontFamily = a.value(QLatin1String("font-family")).toString();
            // 0 marks an unset size; writeObject writes font-size only when it is positive, so the
            // two sides agree.
            o.fontSize = number(a, "font-size", 0);
            o.bold = flag(a, "bold");
            o.italic = flag(a, "italic");
            o.underline = flag(a, "underline");
            o.wordWrap = flag(a, "wrap");
            o.stretch = flag(a, "stretch");
            o.frame = a.value(QLatin1String("frame")).toString();
            // Unlike image data the text content is kept untrimmed, so leading and trailing
            // whitespace survives.
            o.text = xml_.readElementText();
        } else {
            fail(QStringLiteral("objeto desconhecido <%1>").arg(tag));
        }
        return o;
    }
    // Controls are identified by tag through kControlNames; missing sizes default to 80 by 24.
    DialogPage readDialog()
    {
        DialogPage d;
        const auto a = xml_.attributes();
        d.name = a.value(QLatin1String("name")).toString();
        d.caption = a.value(QLatin1String("caption")).toString();
        d.width = number(a, "width", d.width);
        d.height = number(a, "height", d.height);
        while (xml_.readNextStartElement()) {
            DialogControl c;
            const QString tag = xml_.name().toString();
            bool known = false;
            // There is no break, so a later match would overwrite an earlier one; with distinct
            // tags at most one matches.
            for (const auto& cn : kControlNames) {
                if (tag == QLatin1String(cn.tag)) {
                    c.kind = cn.kind;
                    known = true;
                }
            }
            if (!known)
                fail(QStringLiteral("controle desconhecido <%1>").arg(tag));
            const auto ca = xml_.attributes();
            c.name = ca.value(QLatin1String("name")).toString();
            c.caption = ca.value(QLatin1String("caption")).toString();
            c.rect = QRectF(number(ca, "x", 0), number(ca, "y", 0), number(ca, "width", 80), number(ca, "height", 24));
            c.checked = flag(ca, "checked");
            c.result = ca.value(QLatin1String("result")).toString();
            // Only <item> children become list entries; any other child is skipped silently,
            // unlike unknown elements at report or band level, which fail.
            while (xml_.readNextStartElement()) {
                if (xml_.name() == QLatin1String("item"))
                    c.items << xml_.readElementText();
                else
                    xml_.skipCurrentElement();
            }
            d.controls.append(c);
        }
        return d;
    }

    QXmlStreamReader xml_;
    QString source_;
};

// Ten significant digits in 'g' form drop trailing zeros: 210.0 becomes "210", 0.2 stays "0.2",
// and very large or small values switch to exponent notation.
QString num(double v) { return QString::number(v, 'g', 10); }

// Writes one object with the attribute names readObject expects: name first, then geometry,
// kind-specific attributes, then shared style.
void writeObject(QXmlStreamWriter& w, const ReportObject& o)
{
    auto common = [&] {
        if (!o.name.isEmpty())
            w.writeAttribute(QStringLiteral("name"), o.name);
    };
    auto style = [&] {
        // An exact comparison with 0.2; any other width, however close, is written.
        if (o.lineWidth != 0.2)
            w.writeAttribute(QStringLiteral("line-width"), num(o.lineWidth));
        // Black matches readObject's colour fallback, so leaving it out reads back as black.
        if (o.color != QColor(Qt::black))
            w.writeAttribute(QStringLiteral("color"), o.color.name());
        if (o.fill.isValid())
            w.writeAttribute(QStringLiteral("fill"), o.fill.name());
        if (!o.visible.isEmpty())
            w.writeAttribute(QStringLiteral("visible"), o.visible);
    };
    auto geometry = [&] {
        w.writeAttribute(QStringLiteral("x"), num(o.rect.x()));
        w.writeAttribute(QStringLiteral("y"), num(o.rect.y()));
        w.writeAttribute(QStringLiteral("width"), num(o.rect.width()));
        w.writeAttribute(QStringLiteral("height"), num(o.rect.height()));
    };
    // Every kind returns from its own case; there is no default branch.
    switch (o.kind) {
    case ReportObject::Kind::Line:
        w.writeStartElement(QStringLiteral("line"));
        common();
        w.writeAttribute(QStringLiteral("x1"), num(o.rect.left()));
        w.writeAttribute(QStringLiteral("y1"), num(o.rect.top()));
        w.writeAttribute(QStringLiteral("x2"), num(o.rect.right()));
        w.writeAttribute(QStringLiteral("y2"), num(o.rect.bottom()));
        style();
        w.writeEndElement();
        return;
    case ReportObject::Kind::Rect:
        w.writeStartElement(QStringLiteral("rect"));
        common();
        geometry();
        style();
        w.writeEndElement();
        return;
    case ReportObject::Kind::Image:
        w.writeStartElement(QStringLiteral("image"));
        common();
        geometry();
        if (!o.imageField.isEmpty())
            w.writeAttribute(QStringLiteral("field"), o.imageField);
        style();
        // The image bytes are written as base64 text even when empty.
        w.writeCharacters(QString::fromLatin1(o.image.toBase64()));
        w.writeEndElement();
        return;
    case ReportObject::Kind::Text:
        w.writeStartElement(QStringLiteral("text"));
        common();
        geometry();
        // Anything other than "left" is written, including an empty string, which reads back as an
        // empty align.
        if (o.align != QLatin1String("left"))
            w.writeAttribute(QStringLiteral("align"), o.align);
        if (o.valign != QLatin1String("top"))
            w.writeAttribute(QStringLiteral("valign"), o.valign);
        if (!o.fontFamily.isEmpty())
            w.writeAttribute(QStringLiteral("font-family"), o.fontFamily);
        if (o.fontSize > 0)
            w.writeAttribute(QStringLiteral("font-size"), num(o.fontSize));
        if (o.bold)
            w.writeAttribute(QStringLiteral("bold"), QStringLiteral("true"));
        if (o.italic)
            w.writeAttribute(QStringLiteral("italic"), QStringLiteral("true"));
        if (o.underline)
            w.writeAttribute(QStringLiteral("underline"), QStringLiteral("true"));
        if (o.wordWrap)
            w.writeAttribute(QStringLiteral("wrap"), QStringLiteral("true"));
        if (o.stretch)
            w.writeAttribute(QStringLiteral("stretch"), QStringLiteral("true"));
        if (!o.frame.isEmpty())
            w.writeAttribute(QStringLiteral("frame"), o.frame);
        if (!o.format.isEmpty())
            w.writeAttribute(QStringLiteral("format"), o.format);
        style();
        w.writeCharacters(o.text);
        w.writeEndElement();
        return;
    }
}

}  // namespace

// Returns an empty string for a type not in the table.
QString bandTypeName(BandType type)
{
    for (const auto& b : kBandNames)
        if (b.type == type)
            return QString::fromLatin1(b.name);
    return QString();
}

// Matches case-insensitively, so "masterdata" is accepted; *type is left untouched when nothing
// matches.
bool bandTypeFromName(const QString& name, BandType* type)
{
    for (const auto& b : kBandNames) {
        if (name.compare(QLatin1String(b.name), Qt::CaseInsensitive) == 0) {
            *type = b.type;
            return true;
        }
    }
    return false;
}

// Whitespace-only input is rejected with its own message before parsing; here an empty source name
// is shown as is, while Reader substitutes "(sem nome)".
ReportTemplate ReportTemplate::fromXml(const QByteArray& xml, const QString& sourceName)
{
    if (xml.trimmed().isEmpty())
        throw ReportError(QStringLiteral("O relatório \"%1\" está vazio.").arg(sourceName));
    return Reader(xml, sourceName).read();
}

// Bands are written in order followed by dialogs; the page element appears only when hasPageSetup
// is set and then carries every page attribute, and each band always carries its height.
QByteArray ReportTemplate::toXml() const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    if (!name.isEmpty())
        w.writeAttribute(QStringLiteral("name"), name);
    if (!description.isEmpty())
        w.writeAttribute(QStringLiteral("description"), description);
    if (!parent.isEmpty())
        w.writeAttribute(QStringLiteral("parent"), parent);
    if (hasPageSetup) {
        w.writeStartElement(QStringLiteral("page"));
        w.writeAttribute(QStringLiteral("width"), num(page.width));
        w.writeAttribute(QStringLiteral("height"), num(page.height));
        w.writeAttribute(QStringLiteral("margin-left"), num(page.marginLeft));
        w.writeAttribute(QStringLiteral("margin-top"), num(page.marginTop));
        w.writeAttribute(QStringLiteral("margin-right"), num(page.marginRight));
        w.writeAttribute(QStringLiteral("margin-bottom"), num(page.marginBottom));
        w.writeAttribute(QStringLiteral("font-family"), page.fontFamily);
        w.writeAttribute(QStringLiteral("font-size"), num(page.fontSize));
        w.writeEndElement();
    }
    for (const ReportBand& b : bands) {
        w.writeStartElement(QStringLiteral("band"));
        w.writeAttribute(QStringLiteral("type"), bandTypeName(b.type));
        if (!b.name.isEmpty())
            w.writeAttribute(QStringLiteral("name"), b.name);
        w.writeAttribute(QStringLiteral("height"), num(b.height));
        if (!b.dataset.isEmpty())
            w.writeAttribute(QStringLiteral("dataset"), b.dataset);
        if (!b.condition.isEmpty())
            w.writeAttribute(QStringLiteral("condition"), b.condition);
        if (!b.masterFields.isEmpty())
            w.writeAttribute(QStringLiteral("master-fields"), b.masterFields);
        if (b.startNewPage)
            w.writeAttribute(QStringLiteral("start-new-page"), QStringLiteral("true"));
        if (b.printIfEmpty)
            w.writeAttribute(QStringLiteral("print-if-empty"), QStringLiteral("true"));
        if (b.keepTogether)
            w.writeAttribute(QStringLiteral("keep-together"), QStringLiteral("true"));
        if (!b.reprintOnNewPage)
            w.writeAttribute(QStringLiteral("reprint-on-new-page"), QStringLiteral("false"));
        if (!b.outline.isEmpty())
            w.writeAttribute(QStringLiteral("outline"), b.outline);
        if (!b.visible.isEmpty())
            w.writeAttribute(QStringLiteral("visible"), b.visible);
        for (const ReportObject& o : b.objects)
            writeObject(w, o);
        w.writeEndElement();
    }
    for (const DialogPage& d : dialogs) {
        w.writeStartElement(QStringLiteral("dialog"));
        w.writeAttribute(QStringLiteral("name"), d.name);
        w.writeAttribute(QStringLiteral("caption"), d.caption);
        w.writeAttribute(QStringLiteral("width"), num(d.width));
        w.writeAttribute(QStringLiteral("height"), num(d.height));
        for (const DialogControl& c : d.controls) {
            // A kind missing from kControlNames falls back to the label tag.
            const char* tag = "label";
            for (const auto& cn : kControlNames)
                if (cn.kind == c.kind)
                    tag = cn.tag;
            w.writeStartElement(QString::fromLatin1(tag));
            w.writeAttribute(QStringLiteral("name"), c.name);
            if (!c.caption.isEmpty())
                w.writeAttribute(QStringLiteral("caption"), c.caption);
            w.writeAttribute(QStringLiteral("x"), num(c.rect.x()));
            w.writeAttribute(QStringLiteral("y"), num(c.rect.y()));
            w.writeAttribute(QStringLiteral("width"), num(c.rect.width()));
            w.writeAttribute(QStringLiteral("height"), num(c.rect.height()));
            if (c.checked)
                w.writeAttribute(QStringLiteral("checked"), QStringLiteral("true"));
            if (!c.result.isEmpty())
                w.writeAttribute(QStringLiteral("result"), c.result);
            for (const QString& item : c.items)
                w.writeTextElement(QStringLiteral("item"), item);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// The result starts as a copy of the parent; the child's name and description always win, even
// when empty, and parent is cleared so the merged template names no parent. The page is taken from
// the child only if it declared one.
ReportTemplate ReportTemplate::mergedOver(const ReportTemplate& parentTemplate) const
{
    ReportTemplate merged = parentTemplate;
    merged.name = name;
    merged.description = description;
    merged.parent.clear();
    if (hasPageSetup) {
        merged.page = page;
        merged.hasPageSetup = true;
    }
    for (const ReportBand& band : bands) {
        // A named child band replaces the parent band of the same name in place, keeping its
        // position; unnamed bands are always appended. E.g. parent [Title, Data] with child [Data,
        // Footer] gives [Title, child's Data, Footer].
        bool replaced = false;
        for (ReportBand& existing : merged.bands) {
            if (!band.name.isEmpty() && existing.name.compare(band.name, Qt::CaseInsensitive) == 0) {
                existing = band;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            merged.bands.append(band);
    }
    for (const DialogPage& d : dialogs) {
        // Dialogs match through dialog(), which compares names directly, so an unnamed child
        // dialog replaces an unnamed parent dialog, unlike unnamed bands.
        if (DialogPage* existing = merged.dialog(d.name))
            *existing = d;
        else
            merged.dialogs.append(d);
    }
    return merged;
}

// Dialogs and their controls are searched before bands, so a name shared by a control and a band
// resolves to the control; the first match wins. MasterData bands get their own kind and every
// other band type is Band.
ComponentKind ReportTemplate::componentKind(const QString& componentName) const
{
    for (const DialogPage& d : dialogs) {
        if (d.name.compare(componentName, Qt::CaseInsensitive) == 0)
            return ComponentKind::DialogPage;
        for (const DialogControl& c : d.controls) {
            if (c.name.compare(componentName, Qt::CaseInsensitive) != 0)
                continue;
            switch (c.kind) {
            case DialogControl::Kind::Label:
                return ComponentKind::Label;
            case DialogControl::Kind::ListBox:
                return ComponentKind::ListBox;
            case DialogControl::Kind::ComboBox:
                return ComponentKind::ComboBox;
            case DialogControl::Kind::CheckBox:
                return ComponentKind::CheckBox;
            case DialogControl::Kind::SpeedButton:
                return ComponentKind::SpeedButton;
            case DialogControl::Kind::Button:
                return ComponentKind::Button;
            }
        }
    }
    for (const ReportBand& b : bands) {
        if (b.name.compare(componentName, Qt::CaseInsensitive) == 0)
            return b.type == BandType::MasterData ? ComponentKind::MasterData : ComponentKind::Band;
        for (const ReportObject& o : b.objects)
            if (o.name.compare(componentName, Qt::CaseInsensitive) == 0)
                return ComponentKind::Object;
    }
    return ComponentKind::None;
}

// Returns a pointer into dialogs, usable only while the list is not modified; the first
// case-insensitive name match wins.
const DialogPage* ReportTemplate::dialog(const QString& dialogName) const
{
    for (const DialogPage& d : dialogs)
        if (d.name.compare(dialogName, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

// Non-const twin of the lookup above, used by mergedOver to overwrite a matching dialog in place.
DialogPage* ReportTemplate::dialog(const QString& dialogName)
{
    for (DialogPage& d : dialogs)
        if (d.name.compare(dialogName, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

// Returns the first band whose name matches case-insensitively, or null.
const ReportBand* ReportTemplate::band(const QString& bandName) const
{
    for (const ReportBand& b : bands)
        if (b.name.compare(bandName, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

// A default template with hasPageSetup set, so toXml writes its page and mergedOver would apply
// that page over a parent.
ReportTemplate ReportTemplate::blank()
{
    ReportTemplate t;
    t.hasPageSetup = true;
    return t;
}

}  // namespace report
