/*
 * Lays out a report template and its data sources as pages of placed items. render() compiles the
 * template's bands into sections, each holding a master band, its group headers and footers,
 * details and footers, with parsed expressions and numbered aggregates. It then checks every
 * expression's fields and functions and lays the report out twice: the first pass counts the pages
 * and the report-wide totals, so the second can print TOTALPAGES and totals shown above their
 * rows. During layout a stack of frames (dataset, source, current row) answers field lookups, y_
 * moves down the page as bands are placed, and aggregators add up rows and reset at their group,
 * section or page, or never.
 */
#include "platform/report/ReportRenderer.h"

#include "platform/report/ReportError.h"
#include "platform/report/ValueFormat.h"

#include <QDateTime>
#include <QFile>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QSet>
#include <QTextLayout>

#include <cmath>

namespace report {

using fb::Value;

// A template object with its text and visibility condition parsed once at compile time; def points
// at the template's object.
struct ReportRenderer::CObject {
    const ReportObject* def = nullptr;
    TextTemplate text;
    std::shared_ptr<Expression> visible;
};

// A band ready for layout. Child bands are placed right after it. condition is set only on group
// headers, and detailHeader and detailFooter only on detail bands. outline is used only when
// hasOutline is set.
struct ReportRenderer::CBand {
    const ReportBand* def = nullptr;
    std::vector<CObject> objects;
    std::shared_ptr<Expression> visible;
    std::shared_ptr<Expression> condition;  // group header
    std::vector<std::unique_ptr<CBand>> children;
    std::unique_ptr<CBand> detailHeader;     // detail bands
    std::unique_ptr<CBand> detailFooter;
    TextTemplate outline;
    bool hasOutline = false;
};

// One master data band and the bands gathered around it; compile() builds one for each MasterData
// band. groupFooters[i] closes the group opened by groupHeaders[i].
struct ReportRenderer::Section {
    std::vector<std::unique_ptr<CBand>> groupHeaders;  // outermost first
    std::vector<std::unique_ptr<CBand>> groupFooters;  // outermost first
    std::unique_ptr<CBand> columnHeader;
    std::unique_ptr<CBand> master;
    std::vector<std::unique_ptr<CBand>> details;
    std::unique_ptr<CBand> masterFooter;
    const DataSource* source = nullptr;
};

// The running state of one aggregate call (SUM, COUNT, MIN, MAX, AVG, RUNNINGSUM) found in an
// expression. Its index in aggregators_ is stored in the expression node, so aggregate(id) reads
// it back.
struct ReportRenderer::Aggregator {
    QString function;
    const ExprNode* argument = nullptr;
    const Section* section = nullptr;
    const CBand* detail = nullptr;  // set: sums the rows of this detail band, per list
    // Two more values are used. -3 (page footers) resets at every new page, and -4 (running sums)
    // resets only when a pass starts. Both are counted by accumulatePage as the master row is
    // placed; the other levels are counted by accumulate after the row's details.
    int level = -1;  // group level it resets at; -1 section start; -2 never (report)
    QString key;     // report aggregates: kept between the passes
    Value sum;
    Value min;
    Value max;
    qint64 count = 0;
};

namespace {

// Names resolve() answers itself without a data source; validation accepts them as known names.
const QSet<QString>& systemNames()
{
    static const QSet<QString> names = {QStringLiteral("PAGE"),       QStringLiteral("PAGE#"),
                                        QStringLiteral("TOTALPAGES"), QStringLiteral("TOTALPAGES#"),
                                        QStringLiteral("DATE"),       QStringLiteral("TIME"),
                                        QStringLiteral("LINE"),       QStringLiteral("LINE#"),
                                        QStringLiteral("NOW")};
    return names;
}

// Functions accepted by validation without being registered through addFunction; functions added
// there are accepted as well.
const QSet<QString>& builtinFunctions()
{
    static const QSet<QString> names = {
        QStringLiteral("IIF"),        QStringLiteral("FORMATFLOAT"), QStringLiteral("FORMATDATETIME"),
        QStringLiteral("COPY"),       QStringLiteral("UPPERCASE"),   QStringLiteral("LOWERCASE"),
        QStringLiteral("TRIM"),       QStringLiteral("LENGTH"),      QStringLiteral("INTTOSTR"),
        QStringLiteral("FLOATTOSTR"), QStringLiteral("DATETOSTR"),   QStringLiteral("ROUND"),
        QStringLiteral("ABS"),        QStringLiteral("DATE"),        QStringLiteral("NOW"),
        QStringLiteral("TIME"),       QStringLiteral("STRTOFLOAT"),  QStringLiteral("FORMATMONEY"),
        QStringLiteral("SUM"),        QStringLiteral("COUNT"),       QStringLiteral("MIN"),
        QStringLiteral("MAX"),        QStringLiteral("AVG"),         QStringLiteral("RUNNINGSUM"),
        QStringLiteral("FORMATCPF"),  QStringLiteral("FORMATCNPJ"),  QStringLiteral("FORMATCPFCNPJ")};
    return names;
}

// Any align or valign value not matched here, including an empty one, falls back to left and top.
int alignmentFlags(const ReportObject& o)
{
    int flags = 0;
    if (o.align == QLatin1String("right"))
        flags |= Qt::AlignRight;
    else if (o.align == QLatin1String("center"))
        flags |= Qt::AlignHCenter;
    else if (o.align == QLatin1String("justify"))
        flags |= Qt::AlignJustify;
    else
        flags |= Qt::AlignLeft;
    if (o.valign == QLatin1String("center"))
        flags |= Qt::AlignVCenter;
    else if (o.valign == QLatin1String("bottom"))
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    return flags;
}

// Text blobs are decoded from their UTF-8 bytes; every other value goes through ValueFormat::text.
QString textOf(const Value& v) { return v.isTextBlob() ? QString::fromUtf8(v.toBytes()) : ValueFormat::text(v); }

// Only figures and the signs that go with them: a number, a date, a time,
// a document number. Such a text is shrunk rather than cut.
bool isFigure(const QString& text)
{
    // At least one digit, surrounded only by spaces, digits and . , : / ( ) % + -; the letters R
    // and $ may appear only before the first digit. "R$ 1.234,56" and "12/05/2023" match; "12 kg"
    // does not.
    static const QRegularExpression figure(QStringLiteral("^[\\s\\d.,:/()%+\\-R$]*\\d[\\s\\d.,:/()%+\\-]*$"));
    return figure.match(text).hasMatch();
}

// Masks a document number by its digits: 11 as CPF, 14 as CNPJ; other
// lengths as given.
QString maskDocument(const QString& text, int wanted)
{
    // Only the digits count. "123.456.789-0" with wanted 11 gives 10 digits, which are padded to
    // "01234567890" and masked as "012.345.678-90".
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits += c;
    if (digits.isEmpty())
        return text.trimmed();
    if (wanted == 11 && digits.size() < 11 && digits.size() > 0)
        digits = digits.rightJustified(11, u'0');
    if (wanted == 14 && digits.size() < 14 && digits.size() > 0)
        digits = digits.rightJustified(14, u'0');
    // With wanted 0 (FORMATCPFCNPJ) nothing is padded: 11 digits take the CPF mask, 14 the CNPJ
    // mask, and any other count returns the trimmed text. With wanted 11, more than 11 digits also
    // come back unmasked.
    if (digits.size() == 11 && wanted != 14)
        return QStringLiteral("%1.%2.%3-%4").arg(digits.mid(0, 3), digits.mid(3, 3), digits.mid(6, 3), digits.mid(9, 2));
    if (digits.size() == 14 && wanted != 11)
        return QStringLiteral("%1.%2.%3/%4-%5")
            .arg(digits.mid(0, 2), digits.mid(2, 3), digits.mid(5, 3), digits.mid(8, 4), digits.mid(12, 2));
    return text.trimmed();
}

// A positive size argument wins over the object's size, which in turn wins over the page's
// default; the family falls back to the page's when the object has none.
QFont objectFont(const ReportObject& o, const PageSetup& page, double size = 0)
{
    return renderFont(o.fontFamily.isEmpty() ? page.fontFamily : o.fontFamily,
                      size > 0 ? size : (o.fontSize > 0 ? o.fontSize : page.fontSize), o.bold, o.italic, o.underline);
}

// The lines a wrapped text breaks into at a width (1/100 mm): start and
// length of each in the text, and its height.
struct LaidLine {
    int start = 0;
    int length = 0;
    double height = 0;  // mm
};

// Newlines become line separators of the same length, so QTextLayout breaks there within one
// paragraph and each line's start is still an index into the original text.
QList<LaidLine> layLines(const QString& text, const QFont& font, double widthMm)
{
    QString laid = text;
    laid.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QList<LaidLine> lines;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(widthMm * kUnitsPerMm);
        line.setLeadingIncluded(true);  // as the painter and the font metrics lay it out
        lines.append({line.textStart(), line.textLength(), line.height() / kUnitsPerMm});
    }
    layout.endLayout();
    return lines;
}

// Numbers and dates that do not fit their box are shrunk until they do;
// any other text that does not fit (across or down) is marked as clipped.
void fitText(RenderedItem& item)
{
    // Boxes 1 mm wide or narrower are left as they are. Text is measured against a width 1 mm less
    // than the box.
    if (item.text.isEmpty() || item.rect.width() <= 1.0)
        return;
    const double innerWidth = (item.rect.width() - 1.0) * kUnitsPerMm;
    const double boxHeight = item.rect.height() * kUnitsPerMm + 30;  // 0.3 mm of slack
    QFont font = renderFont(item.fontFamily, item.fontSize, item.bold, item.italic, item.underline);
    if (item.wordWrap) {
        const QFontMetricsF metrics(font);
        const QRectF bound = metrics.boundingRect(QRectF(0, 0, innerWidth, 1e9), Qt::TextWordWrap, item.text);
        item.clipped = bound.height() > boxHeight || bound.width() > innerWidth + 1;
        return;
    }
    auto widest = [&](const QFont& f) {
        const QFontMetricsF metrics(f);
        double w = 0;
        for (const QString& line : item.text.split(u'\n'))
            w = std::max(w, metrics.horizontalAdvance(line));
        return w;
    };
    double width = widest(font);
    // Only figures are shrunk. Example: a 10 pt figure 2500 units wide in 2000 units of room first
    // tries 10 × 2000 / 2500 = 8.0 pt, then 7.9, 7.8 and so on until it fits or the size falls
    // below 4.0.
    if (width > innerWidth + 1 && isFigure(item.text)) {
        double size = item.fontSize * innerWidth / width;
        while (size >= 4.0) {
            size = std::floor(size * 10.0) / 10.0;
            font = renderFont(item.fontFamily, size, item.bold, item.italic, item.underline);
            width = widest(font);
            if (width <= innerWidth + 1)
                break;
            size -= 0.1;
        }
        // A loop that ran below 4 pt leaves the size at the 4 pt floor. Other texts keep their
        // size and may only be marked as clipped.
        item.fontSize = std::max(size, 4.0);
    }
    const int lines = int(item.text.count(u'\n')) + 1;
    // Still clipped if the widest line overflows by more than one unit, or if the line spacing of
    // every line together exceeds the box height plus its slack.
    item.clipped = width > innerWidth + 1 || QFontMetricsF(font).lineSpacing() * lines > boxHeight;
}

}  // namespace

// An empty report name falls back to the template's name; fail() puts this name in front of every
// error.
ReportRenderer::ReportRenderer(const ReportTemplate& t, const QString& reportName)
    : template_(t), reportName_(reportName.isEmpty() ? t.name : reportName)
{
}

ReportRenderer::~ReportRenderer() = default;

void ReportRenderer::addSource(const QString& name, const DataSource* source) { sources_.append({name, source}); }

void ReportRenderer::addVariable(const QString& name, const QString& expression)
{
    variableTexts_.append({name, expression});
}

// Registered functions are looked up in call() before the built-in ones.
void ReportRenderer::addFunction(const QString& name, std::function<fb::Value(const QList<fb::Value>&)> callback)
{
    functions_.insert(name.toUpper(), std::move(callback));
}

// Always throws a ReportError and never returns, so callers that must return a Value may end on
// it.
void ReportRenderer::fail(const QString& what) const
{
    throw ReportError(QStringLiteral("Relatório \"%1\": %2").arg(reportName_, what));
}

namespace {

// Conditions may be written bare ("DEPTO_FU") or in brackets ("[DEPTO_FU]").
std::shared_ptr<Expression> parseCondition(const QString& text)
{
    // "[DEPTO_FU]" becomes "DEPTO_FU"; a text with only one bracket is parsed as it is.
    QString t = text.trimmed();
    if (t.startsWith(u'[') && t.endsWith(u']'))
        t = t.mid(1, t.size() - 2);
    return std::make_shared<Expression>(Expression::parse(t));
}

}  // namespace

// Parse errors in the band or any of its objects are raised again through fail(), so the message
// names both the report and the band.
std::unique_ptr<ReportRenderer::CBand> ReportRenderer::compileBand(const ReportBand& band)
{
    auto c = std::make_unique<CBand>();
    c->def = &band;
    try {
        if (!band.visible.isEmpty())
            c->visible = parseCondition(band.visible);
        if (band.type == BandType::GroupHeader)
            c->condition = parseCondition(band.condition);
        if (!band.outline.isEmpty()) {
            c->outline = TextTemplate::parse(band.outline);
            c->hasOutline = true;
        }
        for (const ReportObject& o : band.objects) {
            CObject obj;
            obj.def = &o;
            if (o.kind == ReportObject::Kind::Text)
                obj.text = TextTemplate::parse(o.text);
            if (!o.visible.isEmpty())
                obj.visible = parseCondition(o.visible);
            c->objects.push_back(std::move(obj));
        }
    } catch (const ReportError& e) {
        fail(QStringLiteral("banda \"%1\": %2").arg(band.name, e.message()));
    }
    return c;
}

// Walks the template's bands in order, and what came before decides where each one goes. Group
// headers and the column header wait for the next master band, and a detail header waits for the
// next detail band. Group, detail and master footers join the latest section, and a child band
// joins the last band that was not a child. Only the first title, page header, page footer and
// summary are kept.
void ReportRenderer::compile()
{
    // Variables are upper-cased here, so resolve() and validation find them in any case.
    for (const auto& v : variableTexts_) {
        try {
            variables_.insert(v.first.toUpper(), std::make_shared<Expression>(Expression::parse(v.second)));
        } catch (const ReportError& e) {
            fail(QStringLiteral("variável \"%1\": %2").arg(v.first, e.message()));
        }
    }
    std::vector<std::unique_ptr<CBand>> pendingGroups;
    std::unique_ptr<CBand> pendingColumnHeader;
    std::unique_ptr<CBand> pendingDetailHeader;
    CBand* lastBand = nullptr;
    Section* current = nullptr;
    for (const ReportBand& band : template_.bands) {
        auto c = compileBand(band);
        CBand* raw = c.get();
        switch (band.type) {
        case BandType::ReportTitle:
            if (!reportTitle_)
                reportTitle_ = std::move(c);
            break;
        case BandType::PageHeader:
            if (!pageHeader_)
                pageHeader_ = std::move(c);
            break;
        case BandType::PageFooter:
            if (!pageFooter_)
                pageFooter_ = std::move(c);
            break;
        case BandType::Summary:
            if (!summary_)
                summary_ = std::move(c);
            break;
        case BandType::ColumnHeader:
            pendingColumnHeader = std::move(c);
            break;
        case BandType::GroupHeader:
            pendingGroups.push_back(std::move(c));
            break;
        case BandType::MasterData: {
            auto section = std::make_unique<Section>();
            section->master = std::move(c);
            section->groupHeaders = std::move(pendingGroups);
            // Clearing leaves the moved-from vector empty, ready for the groups of the next
            // section.
            pendingGroups.clear();
            section->columnHeader = std::move(pendingColumnHeader);
            // The dataset name is compared ignoring case; if several sources share it, the last
            // one added is used.
            for (const auto& s : sources_)
                if (s.first.compare(band.dataset, Qt::CaseInsensitive) == 0)
                    section->source = s.second;
            if (!section->source)
                fail(QStringLiteral("o dataset \"%1\" da banda \"%2\" não foi informado").arg(band.dataset, band.name));
            current = section.get();
            sections_.push_back(std::move(section));
            break;
        }
        case BandType::DetailData:
            if (!current)
                fail(QStringLiteral("a banda \"%1\" não tem banda mestre").arg(band.name));
            c->detailHeader = std::move(pendingDetailHeader);
            current->details.push_back(std::move(c));
            break;
        case BandType::DetailHeader:
            pendingDetailHeader = std::move(c);
            break;
        case BandType::DetailFooter:
            if (!current || current->details.empty())
                fail(QStringLiteral("a banda \"%1\" não segue uma banda de detalhe").arg(band.name));
            current->details.back()->detailFooter = std::move(c);
            break;
        case BandType::GroupFooter:
            if (!current)
                fail(QStringLiteral("a banda \"%1\" não tem banda mestre").arg(band.name));
            // The template lists the innermost footer first, so inserting at the front puts the
            // outermost one at index 0, matching groupHeaders. Footers F2 (inner) and then F1 give
            // [F1, F2].
            current->groupFooters.insert(current->groupFooters.begin(), std::move(c));  // innermost written first
            break;
        case BandType::MasterFooter:
            if (!current)
                fail(QStringLiteral("a banda \"%1\" não tem banda mestre").arg(band.name));
            current->masterFooter = std::move(c);
            break;
        case BandType::Child:
            if (!lastBand)
                fail(QStringLiteral("a banda filha \"%1\" não segue nenhuma banda").arg(band.name));
            lastBand->children.push_back(std::move(c));
            // Pointing lastBand back at the parent makes consecutive child bands all attach to it
            // rather than to each other.
            raw = lastBand;  // further children follow the same band
            break;
        }
        lastBand = raw;
    }
    for (const auto& s : sections_) {
        // Fewer footers than headers is allowed, since the row loop skips the levels that have
        // none.
        if (s->groupFooters.size() > s->groupHeaders.size())
            fail(QStringLiteral("há mais rodapés de grupo que cabeçalhos na banda \"%1\"").arg(s->master->def->name));
    }
    // Aggregates: group and master footers sum their section; the other
    // bands sum the first section over the whole report.
    const Section* first = sections_.empty() ? nullptr : sections_.front().get();
    for (const auto& s : sections_) {
        // Group footer i resets with group level i, and the master footer at the start of each
        // section. Master, group header and detail bands never reset within a pass.
        for (size_t i = 0; i < s->groupFooters.size(); ++i)
            numberAggregates(*s->groupFooters[i], s.get(), int(i));
        if (s->masterFooter)
            numberAggregates(*s->masterFooter, s.get(), -1);
        numberAggregates(*s->master, s.get(), -2);
        for (const auto& g : s->groupHeaders)
            numberAggregates(*g, s.get(), -2);
        for (const auto& d : s->details) {
            numberAggregates(*d, s.get(), -2);
            for (CBand* edge : {d->detailHeader.get(), d->detailFooter.get()}) {
                if (!edge)
                    continue;
                // Aggregates in a detail header or footer are tied to their detail band.
                // renderDetails then resets them for each list and counts one row per detail row,
                // while resetAggregates and accumulate skip them.
                const size_t before = aggregators_.size();
                numberAggregates(*edge, s.get(), -1);
                for (size_t i = before; i < aggregators_.size(); ++i)
                    aggregators_[i]->detail = d.get();
            }
        }
    }
    // A page footer sums the rows of its page.
    for (CBand* b : {reportTitle_.get(), pageHeader_.get(), pageFooter_.get(), summary_.get()})
        if (b)
            numberAggregates(*b, first, b == pageFooter_.get() ? -3 : -2);
}

// Gives each aggregate node in the band's object texts, object conditions and band condition its
// own aggregator. The key is the object's or band's name plus '#' and the index, so the same node
// has the same key in both passes. Child bands get the same section and level.
void ReportRenderer::numberAggregates(CBand& band, const Section* section, int level)
{
    auto numberIn = [&](const Expression* e, const QString& where) {
        if (!e)
            return;
        for (ExprNode* node : e->aggregates()) {
            auto agg = std::make_unique<Aggregator>();
            agg->function = node->name;
            agg->argument = node->args.empty() ? nullptr : node->args[0].get();
            agg->section = section;
            // A running total counts every row printed so far and never restarts.
            agg->level = node->name == QLatin1String("RUNNINGSUM") ? -4 : level;
            agg->key = where + QLatin1Char('#') + QString::number(aggregators_.size());
            node->aggregateId = int(aggregators_.size());
            // A report without any master band has no first section, so an aggregate in its title,
            // headers or summary stops the render here.
            if (!section)
                fail(QStringLiteral("\"%1\" usa %2 sem banda de dados").arg(where, node->name));
            aggregators_.push_back(std::move(agg));
        }
    };
    for (CObject& o : band.objects) {
        for (const auto& part : o.text.parts())
            numberIn(part.expression.get(), o.def->name);
        numberIn(o.visible.get(), o.def->name);
    }
    numberIn(band.visible.get(), band.def->name);
    for (auto& child : band.children)
        numberAggregates(*child, section, level);
}

// Upper-cased field names of every source, plus the fields of nested lists. Each nested list is
// read from the first row that has one, and sources are followed at depths 0 to 4 only. The list
// may hold duplicates.
QStringList ReportRenderer::knownFields() const
{
    QStringList fields;
    std::function<void(const DataSource*, int)> add = [&](const DataSource* s, int depth) {
        if (!s || depth > 4)
            return;
        for (const QString& f : s->fieldNames())
            fields << f.toUpper();
        for (const QString& nested : s->nestedNames()) {
            for (int r = 0; r < s->rowCount(); ++r) {
                if (const DataSource* n = s->nested(r, nested)) {
                    add(n, depth + 1);
                    break;
                }
            }
        }
    };
    for (const auto& s : sources_)
        add(s.second, 0);
    return fields;
}

void ReportRenderer::validateExpression(const Expression& e, const QString& objectName)
{
    // A function must be built in or registered; both sets are compared by the name as the
    // expression reports it.
    for (const QString& f : e.functionNames())
        if (!builtinFunctions().contains(f) && !functions_.contains(f))
            fail(QStringLiteral("o objeto \"%1\" usa a função \"%2\", que não existe").arg(objectName, f));
    // Built again on every call, walking all the sources.
    const QStringList fields = knownFields();
    for (const auto& ref : e.names()) {
        const QString upper = ref.name.toUpper();
        // A qualified name needs a known source or nested list name, but its field may belong to
        // any source, since it is checked only against the combined field list below.
        if (!ref.dataset.isEmpty()) {
            bool datasetKnown = false;
            for (const auto& s : sources_)
                datasetKnown = datasetKnown || s.first.compare(ref.dataset, Qt::CaseInsensitive) == 0;
            // Nested lists are reached by their names too.
            for (const auto& s : sources_)
                for (const QString& n : s.second ? s.second->nestedNames() : QStringList())
                    datasetKnown = datasetKnown || n.compare(ref.dataset, Qt::CaseInsensitive) == 0;
            if (!datasetKnown)
                fail(QStringLiteral("o objeto \"%1\" usa o dataset \"%2\", que não existe").arg(objectName, ref.dataset));
        }
        // Unqualified names may also be variables or system names; qualified ones must be fields.
        if (fields.contains(upper) || (ref.dataset.isEmpty() && (variables_.contains(upper) || systemNames().contains(upper))))
            continue;
        fail(QStringLiteral("o objeto \"%1\" usa o campo \"%2\", que não existe").arg(objectName, ref.name));
    }
}

// Checks every compiled expression in every band, going through child bands, and then the
// variables. A variable may refer to fields, system names or other variables, and its functions
// are not checked here.
void ReportRenderer::validate()
{
    std::function<void(const CBand&)> check = [&](const CBand& band) {
        if (band.visible)
            validateExpression(*band.visible, band.def->name);
        if (band.condition)
            validateExpression(*band.condition, band.def->name);
        for (const auto& part : band.outline.parts())
            if (part.expression)
                validateExpression(*part.expression, band.def->name);
        for (const CObject& o : band.objects) {
            for (const auto& part : o.text.parts())
                if (part.expression)
                    validateExpression(*part.expression, o.def->name);
            if (o.visible)
                validateExpression(*o.visible, o.def->name);
        }
        for (const auto& child : band.children)
            check(*child);
    };
    for (CBand* b : {reportTitle_.get(), pageHeader_.get(), pageFooter_.get(), summary_.get()})
        if (b)
            check(*b);
    for (const auto& s : sections_) {
        for (const auto& b : s->groupHeaders)
            check(*b);
        for (const auto& b : s->groupFooters)
            check(*b);
        if (s->columnHeader)
            check(*s->columnHeader);
        check(*s->master);
        for (const auto& b : s->details) {
            check(*b);
            if (b->detailHeader)
                check(*b->detailHeader);
            if (b->detailFooter)
                check(*b->detailFooter);
        }
        if (s->masterFooter)
            check(*s->masterFooter);
    }
    for (auto it = variables_.cbegin(); it != variables_.cend(); ++it)
        for (const auto& ref : it.value()->names())
            if (!variables_.contains(ref.name.toUpper()) && !knownFields().contains(ref.name.toUpper())
                && !systemNames().contains(ref.name.toUpper()))
                fail(QStringLiteral("a variável \"%1\" usa \"%2\", que não existe").arg(it.key(), ref.name));
}

RenderedReport ReportRenderer::render()
{
    // compile() and validate() raise a ReportError on the first problem found, before any page is
    // laid out.
    compile();
    validate();
    // TOTALPAGES reads 0 during the first pass; the second pass sees the page count of the first.
    totalPages_ = 0;
    renderPass();
    totalPages_ = out_.pageCount();
    for (const auto& a : aggregators_)
        if (a->level == -2)
            previousTotals_.insert(a->key, aggregate(int(&a - &aggregators_[0])));
    renderPass();
    return out_;
}

// Example: a 297 mm page with a 10 mm bottom margin and a 15 mm page footer leaves the body ending
// at 272 mm.
double ReportRenderer::contentBottom() const
{
    const PageSetup& p = template_.page;
    return p.height - p.marginBottom - (pageFooter_ ? pageFooter_->def->height : 0.0);
}

// Opens a new page and prints what heads it, in this order: the title (first page only), the page
// header, then the current section's column header. freshPageTop_ records where the body of a page
// starts; placeBand and the row loop use it to decide whether a band could fit on any page at all.
void ReportRenderer::startPage()
{
    RenderedPage page;
    page.size = QSizeF(template_.page.width, template_.page.height);
    out_.pages.append(page);
    y_ = template_.page.marginTop;
    pageHasBody_ = false;
    for (auto& a : aggregators_) {
        // Page footer totals start again with each page.
        if (a->level == -3) {
            a->sum = Value();
            a->min = Value();
            a->max = Value();
            a->count = 0;
        }
    }
    if (out_.pageCount() == 1 && reportTitle_)
        placeBand(*reportTitle_, false);
    if (pageHeader_) {
        inPageBand_ = true;
        placeBand(*pageHeader_, false);
        inPageBand_ = false;
    }
    if (currentSection_ && currentSection_->columnHeader)
        placeBand(*currentSection_->columnHeader, false);
    freshPageTop_ = y_;
    // Groups that go on over the page break show their headers again.
    if (currentSection_) {
        // reprintLevels_ is the number of group levels still open at this break, so only those
        // groups' headers are printed again, and only the ones marked to reprint.
        for (int level = 0; level < reprintLevels_ && level < int(currentSection_->groupHeaders.size()); ++level) {
            const CBand& header = *currentSection_->groupHeaders[size_t(level)];
            if (header.def->reprintOnNewPage)
                placeBand(header, false);
        }
    }
}

void ReportRenderer::finishPage()
{
    // The page footer sits at a fixed place, just above the bottom margin, whatever y_ has
    // reached, and keeps its template height.
    if (out_.pages.isEmpty() || !pageFooter_)
        return;
    inPageBand_ = true;
    if (bandVisible(*pageFooter_))
        emitBand(*pageFooter_, contentBottom(), pageFooter_->def->height);
    inPageBand_ = false;
}

bool ReportRenderer::bandVisible(const CBand& band)
{
    return !band.visible || ValueOps::truth(band.visible->evaluate(*this));
}

// A stretching text object can make the band taller: the wrapped text's height plus 0.5 mm, at
// least the object's own height, added to the object's top. Example: a 8 mm band with an object at
// 1 mm whose text needs 12 mm becomes 1 + 12.5 = 13.5 mm.
double ReportRenderer::bandHeight(const CBand& band)
{
    double height = band.def->height;
    for (const CObject& o : band.objects) {
        if (!o.def->stretch || o.def->kind != ReportObject::Kind::Text)
            continue;
        const QString text = o.text.evaluate(*this, o.def->format);
        const QFontMetricsF metrics(objectFont(*o.def, template_.page));
        const double widthUnits = (o.def->rect.width() - 1.0) * kUnitsPerMm;
        const QRectF bound = metrics.boundingRect(QRectF(0, 0, widthUnits, 1e9), Qt::TextWordWrap | Qt::AlignLeft, text);
        const double needed = bound.height() / kUnitsPerMm + 0.5;
        height = std::max(height, o.def->rect.top() + std::max(needed, o.def->rect.height()));
    }
    return height;
}

// isBody is false for bands that head a page (title, page header, column header); they never break
// a page. The checks come in this order: a requested new page, then splitting a band taller than
// any page body, then breaking when the band does not fit. Child bands follow, each checked in
// turn.
void ReportRenderer::placeBand(const CBand& band, bool isBody, int outlineLevel)
{
    if (!bandVisible(band))
        return;
    const double height = bandHeight(band);
    if (isBody && band.def->startNewPage && pageHasBody_) {
        finishPage();
        startPage();
    }
    // Example: with the body running from 30 mm to 272 mm, any band taller than 242 mm cannot fit
    // on one page and is split instead.
    if (isBody && height > contentBottom() - freshPageTop_ + 1e-6) {
        placeSplit(band, height);
    } else {
        // Because pageHasBody_ is checked, a page that holds no body band yet is not closed and
        // left empty.
        if (isBody && y_ + height > contentBottom() + 1e-6 && pageHasBody_) {
            finishPage();
            startPage();
        }
        if (outlineLevel >= 0)
            addOutline(band, outlineLevel, out_.pageCount() - 1, y_, bandInstance_);
        emitBand(band, y_, height);
        y_ += height;
    }
    if (isBody)
        pageHasBody_ = true;
    for (const auto& child : band.children)
        placeBand(*child, isBody);
}

// Splits a band taller than a page body across pages by its tallest stretching text. The text is
// broken into lines; the current page gets the band's objects with the lines that fit, and each
// later page gets only that object with its next lines, at the top of the body. Other stretching
// objects are printed whole with the first part.
void ReportRenderer::placeSplit(const CBand& band, double height)
{
    // The text that makes the band tall.
    const CObject* tall = nullptr;
    double tallest = 0;
    for (const CObject& o : band.objects) {
        if (!o.def->stretch || o.def->kind != ReportObject::Kind::Text)
            continue;
        const QString text = o.text.evaluate(*this, o.def->format);
        const QFontMetricsF metrics(objectFont(*o.def, template_.page));
        const double needed =
            metrics.boundingRect(QRectF(0, 0, (o.def->rect.width() - 1.0) * kUnitsPerMm, 1e9), Qt::TextWordWrap, text).height();
        if (!tall || needed > tallest) {
            tall = &o;
            tallest = needed;
        }
    }
    // With no stretching text the band's height came from its template, and it is printed as it
    // is, running off the page.
    if (!tall) {  // nothing to split: it runs off as it is
        emitBand(band, y_, height);
        y_ += height;
        return;
    }
    const ReportObject& d = *tall->def;
    const QString text = tall->text.evaluate(*this, d.format);
    const QList<LaidLine> lines = layLines(text, objectFont(d, template_.page), d.rect.width() - 1.0);
    auto piece = [&](int from, int to) {
        if (from >= to)
            return QString();
        const int start = lines[from].start;
        const int end = lines[to - 1].start + lines[to - 1].length;
        QString part = text.mid(start, end - start);
        while (part.endsWith(u'\n'))
            part.chop(1);
        return part;
    };
    auto fitting = [&](int from, double room) {
        int to = from;
        double used = 0;
        // 0.5 mm of the room is held back, the same allowance bandHeight adds.
        while (to < lines.size() && used + lines[to].height <= room - 0.5 + 1e-6)
            used += lines[to++].height;
        return to;
    };
    // First part: the band's own objects with the lines that fit here; a
    // page without room for a line starts over on a fresh page.
    int next = fitting(0, contentBottom() - y_ - d.rect.top());
    // When not one line fits on a page that already has body bands, the band moves to a fresh page
    // and the lines are counted again.
    if (next == 0 && pageHasBody_) {
        finishPage();
        startPage();
        next = fitting(0, contentBottom() - y_ - d.rect.top());
    }
    // At least one line goes on the first page, even if it does not fit; this keeps the loop below
    // moving. An empty text gives zero lines.
    next = std::max(next, std::min(1, int(lines.size())));
    QHash<const void*, QString> texts;
    texts.insert(tall, piece(0, next));
    // The first part takes the rest of the body, so any rectangle reaching the band's bottom
    // extends down to the page footer.
    emitBand(band, y_, contentBottom() - y_, &texts);
    y_ = contentBottom();
    pageHasBody_ = true;
    // The rest, page by page, at the top of each page's body.
    while (next < lines.size()) {
        finishPage();
        startPage();
        // Each later page takes at least one line, so the loop always ends.
        const int to = std::max(next + 1, fitting(next, contentBottom() - y_));
        double used = 0.5;
        for (int i = next; i < to; ++i)
            used += lines[i].height;
        texts.insert(tall, piece(next, to));
        // Shifting the top up by the object's own offset puts the object at y_; only the
        // overridden text is emitted on these pages.
        emitBand(band, y_ - d.rect.top(), d.rect.top() + used, &texts, true);
        // After the lines, the cursor also moves past the band's space below the object, but never
        // below the body's end.
        y_ += std::min(used + std::max(0.0, band.def->height - d.rect.bottom()), contentBottom() - y_);
        pageHasBody_ = true;
        next = to;
    }
}

// The outline text comes from the band's outline template when it has one. Otherwise it joins the
// trimmed texts of its visible text objects with spaces and drops empty ones: "  Setor " and
// "Vendas" give "Setor Vendas".
void ReportRenderer::addOutline(const CBand& band, int level, int page, double top, int instance)
{
    Q_UNUSED(instance);
    QString text;
    if (band.hasOutline) {
        text = band.outline.evaluate(*this, QString());
    } else {
        QStringList parts;
        for (const CObject& o : band.objects)
            if (o.def->kind == ReportObject::Kind::Text && (!o.visible || ValueOps::truth(o.visible->evaluate(*this))))
                parts << o.text.evaluate(*this, o.def->format).trimmed();
        parts.removeAll(QString());
        text = parts.join(u' ');
    }
    out_.outline.append({level, text.simplified(), page, top});
}

// Turns each visible object of a band into a page item at the given top. Every call takes a new
// instance number shared by all items it emits, so each piece of a split band has its own. texts
// replaces the evaluated text of chosen objects; onlyOverridden skips all the other objects.
void ReportRenderer::emitBand(const CBand& band, double top, double height, const QHash<const void*, QString>* texts,
                              bool onlyOverridden)
{
    RenderedPage& page = out_.pages.last();
    const double left = template_.page.marginLeft;
    // How much taller than its template the band is placed; rectangles reaching the band's bottom
    // and stretching texts grow by it.
    const double grow = height - band.def->height;
    const int instance = bandInstance_++;
    for (const CObject& o : band.objects) {
        const bool overridden = texts && texts->contains(&o);
        if (onlyOverridden && !overridden)
            continue;
        if (o.visible && !ValueOps::truth(o.visible->evaluate(*this)))
            continue;
        const ReportObject& d = *o.def;
        RenderedItem item;
        item.objectName = d.name;
        item.bandName = band.def->name;
        item.bandType = bandTypeName(band.def->type);
        item.bandInstance = instance;
        item.color = d.color;
        item.fill = d.fill;
        item.lineWidth = d.lineWidth;
        item.rect = d.rect.translated(left, top);
        switch (d.kind) {
        case ReportObject::Kind::Line:
            item.kind = RenderedItem::Kind::Line;
            break;
        case ReportObject::Kind::Rect:
            item.kind = RenderedItem::Kind::Rect;
            // A rectangle as tall as its band grows with it.
            if (std::fabs(d.rect.bottom() - band.def->height) < 0.01)
                item.rect.setHeight(item.rect.height() + grow);
            break;
        case ReportObject::Kind::Image: {
            item.kind = RenderedItem::Kind::Image;
            QByteArray bytes = d.image;
            // An image field holding a blob supplies the bytes; any other non-empty value is taken
            // as a file path. If that file cannot be opened, the object's own image stays.
            if (!d.imageField.isEmpty()) {
                const Value v = resolve(QString(), d.imageField);
                if (v.type() == Value::Type::Blob) {
                    bytes = v.toBytes();
                } else if (!textOf(v).isEmpty()) {
                    QFile file(textOf(v));
                    if (file.open(QIODevice::ReadOnly))
                        bytes = file.readAll();
                }
            }
            item.image = QImage::fromData(bytes);
            break;
        }
        case ReportObject::Kind::Text:
            item.kind = RenderedItem::Kind::Text;
            item.text = overridden ? texts->value(&o) : o.text.evaluate(*this, d.format);
            item.fontFamily = d.fontFamily.isEmpty() ? template_.page.fontFamily : d.fontFamily;
            item.fontSize = d.fontSize > 0 ? d.fontSize : template_.page.fontSize;
            item.bold = d.bold;
            item.italic = d.italic;
            item.underline = d.underline;
            item.alignment = alignmentFlags(d);
            // A stretching text always wraps, since its height is measured with word wrapping.
            item.wordWrap = d.wordWrap || d.stretch;
            item.frame = d.frame;
            if (d.stretch)
                item.rect.setHeight(std::max(d.rect.height(), height - d.rect.top()));
            fitText(item);
            break;
        }
        page.items.append(item);
    }
}

// Clears everything one pass changes, so both passes start from the same state. It then opens the
// first page, renders the sections in template order, places the summary as a body band and closes
// the last page with its footer.
void ReportRenderer::renderPass()
{
    out_ = RenderedReport();
    frames_.clear();
    bandInstance_ = 0;
    reprintLevels_ = 0;
    freshPageTop_ = template_.page.marginTop;
    for (auto& a : aggregators_) {
        a->sum = Value();
        a->min = Value();
        a->max = Value();
        a->count = 0;
    }
    currentSection_ = nullptr;
    startPage();
    for (const auto& s : sections_)
        renderSection(*s);
    currentSection_ = nullptr;
    if (summary_)
        placeBand(*summary_);
    finishPage();
}

// fromLevel below zero resets only the section-level (-1) totals. A level of 0 or more resets
// every group total from that level inward: a change at level 1 of three clears levels 1 and 2 and
// keeps level 0.
void ReportRenderer::resetAggregates(const Section& section, int fromLevel)
{
    for (auto& a : aggregators_) {
        if (a->section != &section || a->detail)
            continue;
        if ((fromLevel < 0 && a->level == -1) || (a->level >= 0 && a->level >= fromLevel)) {
            a->sum = Value();
            a->min = Value();
            a->max = Value();
            a->count = 0;
        }
    }
}

// Runs after the row's details are placed; page and running totals (-3 and below) are left to
// accumulatePage.
void ReportRenderer::accumulate(const Section& section)
{
    for (auto& a : aggregators_)
        if (a->section == &section && !a->detail && a->level > -3)
            accumulateRow(*a);
}

// Called right after the master band is emitted, so the master band's own texts see the totals of
// the rows before it.
void ReportRenderer::accumulatePage(const Section& section)
{
    // Counted as soon as the row is on its page.
    for (auto& a : aggregators_)
        if (a->section == &section && !a->detail && a->level <= -3)
            accumulateRow(*a);
}

// Estimates the height of the group headers from firstGroupLevel inward, the master band with its
// children and, for each detail list nested in the current master row, its header, rows and
// footer. Detail rows are measured by pushing a frame for each list. Group footers and details
// linked from separate sources are not counted.
double ReportRenderer::rowBlockHeight(const Section& section, int firstGroupLevel)
{
    double height = 0;
    for (int level = firstGroupLevel; level < int(section.groupHeaders.size()); ++level)
        if (bandVisible(*section.groupHeaders[size_t(level)]))
            height += bandHeight(*section.groupHeaders[size_t(level)]);
    std::function<double(const CBand&)> withChildren = [&](const CBand& band) {
        double h = bandVisible(band) ? bandHeight(band) : 0.0;
        for (const auto& child : band.children)
            h += withChildren(*child);
        return h;
    };
    height += withChildren(*section.master);
    // The current master row comes from the top frame, which renderSection points at the row being
    // placed.
    const int masterRow = frames_.back().row;
    for (const auto& detail : section.details) {
        const DataSource* source = masterRow >= 0 ? section.source->nested(masterRow, detail->def->dataset) : nullptr;
        if (!source)
            continue;
        frames_.push_back({detail->def->dataset, source, -1});
        if (detail->detailHeader && source->rowCount() > 0)
            height += withChildren(*detail->detailHeader);
        for (int r = 0; r < source->rowCount(); ++r) {
            frames_.back().row = r;
            height += withChildren(*detail);
        }
        if (detail->detailFooter)
            height += withChildren(*detail->detailFooter);
        frames_.pop_back();
    }
    return height;
}

void ReportRenderer::accumulateRow(Aggregator& a)
{
    // count counts every row, including rows whose argument is null; sum, min and max take only
    // non-null values.
    ++a.count;
    if (!a.argument)
        return;
    const Value v = Expression::evaluateNode(*a.argument, *this);
    if (v.isNull())
        return;
    a.sum = ValueOps::add(a.sum, v);
    if (a.min.isNull() || ValueOps::compare(v, a.min) < 0)
        a.min = v;
    if (a.max.isNull() || ValueOps::compare(v, a.max) > 0)
        a.max = v;
}

// Renders one master band's rows with their groups and details. For each row it evaluates the
// group conditions, finds the outermost level that changed, prints the footers of the closing
// groups against the previous row, resets their totals, keeps the row block together if asked, and
// prints the new headers, the master band and the details. After the last row it closes every
// group and prints the master footer.
void ReportRenderer::renderSection(const Section& section)
{
    currentSection_ = &section;
    resetAggregates(section, -1);
    if (section.columnHeader) {
        // A section that starts near the bottom starts on a new page (whose
        // start prints the column header).
        if (pageHasBody_ && y_ + bandHeight(*section.columnHeader) + bandHeight(*section.master) > contentBottom() + 1e-6) {
            finishPage();
            startPage();
        } else {
            placeBand(*section.columnHeader, false);
        }
    }
    const int rows = section.source->rowCount();
    // An empty source with printIfEmpty prints the master band once with row -1, so its fields
    // resolve as null.
    const int shown = rows == 0 && section.master->def->printIfEmpty ? 1 : rows;
    const int levels = int(section.groupHeaders.size());
    std::vector<Value> previous(static_cast<size_t>(levels));
    frames_.push_back({section.master->def->dataset, section.source, -1});
    auto footers = [&](int fromLevel) {
        for (int level = levels - 1; level >= fromLevel; --level)
            if (level < int(section.groupFooters.size()))
                placeBand(*section.groupFooters[size_t(level)]);
    };
    for (int row = 0; row < shown; ++row) {
        frames_.back().row = row < rows ? row : -1;
        std::vector<Value> values(static_cast<size_t>(levels));
        for (int level = 0; level < levels; ++level)
            values[size_t(level)] = section.groupHeaders[size_t(level)]->condition->evaluate(*this);
        // The first row opens every group; later rows default to no change (levels).
        int changed = row == 0 ? 0 : levels;
        for (int level = 0; row > 0 && level < levels; ++level) {
            if (ValueOps::compare(values[size_t(level)], previous[size_t(level)]) != 0) {
                changed = level;
                break;
            }
        }
        if (row > 0 && changed < levels) {
            // The footers are evaluated against the previous row, so they show the values of the
            // group being closed.
            frames_.back().row = row - 1;
            // If the footers break the page, only the groups outside the changed level, which stay
            // open, get their headers printed again.
            reprintLevels_ = changed;
            footers(changed);
            frames_.back().row = row;
        }
        if (changed < levels)
            resetAggregates(section, changed);
        if (section.master->def->keepTogether && pageHasBody_) {
            const double block = rowBlockHeight(section, changed);
            // The block moves to a new page only when it would fit on a fresh one; a taller block
            // starts where it is.
            if (y_ + block > contentBottom() + 1e-6 && block <= contentBottom() - freshPageTop_ + 1e-6) {
                reprintLevels_ = changed;
                finishPage();
                startPage();
            }
        }
        for (int level = changed; level < levels; ++level) {
            // While header level is printed, a page break before it reprints only the headers
            // outside it.
            reprintLevels_ = level;
            placeBand(*section.groupHeaders[size_t(level)], true, level);
        }
        reprintLevels_ = levels;
        previous = values;
        // A master band with an outline sits one level inside the innermost group.
        placeBand(*section.master, true, section.master->hasOutline ? levels : -1);
        accumulatePage(section);
        renderDetails(section, section.source, frames_.back().row);
        accumulate(section);
    }
    if (shown > 0) {
        // The last footers see the last row, or row -1 when an empty source printed once.
        frames_.back().row = shown - 1 < rows ? shown - 1 : -1;
        reprintLevels_ = 0;
        footers(0);
    }
    reprintLevels_ = 0;
    if (section.masterFooter)
        placeBand(*section.masterFooter);
    frames_.pop_back();
}

// Each detail band takes its rows either from the list of that name nested in the current master
// row, or from a top-level source of that name, filtered by the detail's master fields.
// Detail-bound totals reset for each list. The detail header prints only when there are rows; the
// footer always prints.
void ReportRenderer::renderDetails(const Section& section, const DataSource* masterSource, int masterRow)
{
    for (const auto& detail : section.details) {
        const QString& name = detail->def->dataset;
        const DataSource* source = masterRow >= 0 ? masterSource->nested(masterRow, name) : nullptr;
        std::vector<int> rows;
        if (source) {
            for (int r = 0; r < source->rowCount(); ++r)
                rows.push_back(r);
        } else {
            for (const auto& s : sources_)
                if (s.first.compare(name, Qt::CaseInsensitive) == 0)
                    source = s.second;
            if (!source)
                continue;  // this row has no such list
            // A separate source is linked by "MASTER=DETAIL" pairs.
            QList<QPair<QString, QString>> links;
            for (const QString& pair : detail->def->masterFields.split(u';', Qt::SkipEmptyParts)) {
                const QStringList parts = pair.split(u'=');
                // A pair without "=" names the same field on both sides: "A=B;C" gives the links
                // (A, B) and (C, C).
                links.append({parts.value(0).trimmed(), parts.value(1, parts.value(0)).trimmed()});
            }
            for (int r = 0; r < source->rowCount(); ++r) {
                bool match = true;
                // With no links every row of the separate source matches; with links and no master
                // row, none does.
                for (const auto& link : links)
                    match = match && masterRow >= 0
                        && ValueOps::compare(masterSource->value(masterRow, link.first), source->value(r, link.second)) == 0;
                if (match)
                    rows.push_back(r);
            }
        }
        frames_.push_back({name, source, -1});
        for (auto& a : aggregators_) {
            if (a->detail == detail.get()) {
                a->sum = Value();
                a->min = Value();
                a->max = Value();
                a->count = 0;
            }
        }
        if (detail->detailHeader && !rows.empty())
            placeBand(*detail->detailHeader);
        for (int r : rows) {
            frames_.back().row = r;
            placeBand(*detail);
            for (auto& a : aggregators_)
                if (a->detail == detail.get())
                    accumulateRow(*a);
        }
        // The footer sees the last detail row; with no rows the frame keeps row -1 and its fields
        // resolve as null.
        if (!rows.empty())
            frames_.back().row = rows.back();
        if (detail->detailFooter)
            placeBand(*detail->detailFooter);
        frames_.pop_back();
    }
}

// Lookup order for a qualified name: the innermost frame of that dataset, then the first row of a
// source of that name. For a bare name: the innermost frame whose source has the field, then
// variables, then system names, then the first row of any source that has it. A name found nowhere
// raises a ReportError.
fb::Value ReportRenderer::resolve(const QString& dataset, const QString& name)
{
    if (!dataset.isEmpty()) {
        for (auto it = frames_.crbegin(); it != frames_.crend(); ++it)
            if (it->name.compare(dataset, Qt::CaseInsensitive) == 0)
                return it->row >= 0 ? it->source->value(it->row, name) : Value();
        for (const auto& s : sources_)
            if (s.first.compare(dataset, Qt::CaseInsensitive) == 0)
                return s.second && s.second->rowCount() > 0 ? s.second->value(0, name) : Value();
        fail(QStringLiteral("o dataset \"%1\" não existe").arg(dataset));
    }
    for (auto it = frames_.crbegin(); it != frames_.crend(); ++it)
        if (it->source->hasField(name))
            return it->row >= 0 ? it->source->value(it->row, name) : Value();
    const QString upper = name.toUpper();
    const auto var = variables_.constFind(upper);
    if (var != variables_.constEnd()) {
        // More than 20 nested variable lookups is taken as a variable using itself. The counter is
        // reset before failing so a later evaluation starts from zero.
        if (++resolveDepth_ > 20) {
            resolveDepth_ = 0;
            fail(QStringLiteral("a variável \"%1\" refere-se a si mesma").arg(name));
        }
        const Value v = (*var)->evaluate(*this);
        --resolveDepth_;
        return v;
    }
    if (upper == QLatin1String("PAGE") || upper == QLatin1String("PAGE#"))
        return Value(qint64(out_.pageCount()));
    if (upper == QLatin1String("TOTALPAGES") || upper == QLatin1String("TOTALPAGES#"))
        return Value(qint64(totalPages_));
    if (upper == QLatin1String("DATE"))
        return Value(QDate::currentDate());
    if (upper == QLatin1String("TIME"))
        return Value(QTime::currentTime());
    if (upper == QLatin1String("NOW"))
        return Value(QDateTime::currentDateTime());
    // LINE is 1-based: row 0 reads 1, and a frame at row -1 reads 0.
    if (upper == QLatin1String("LINE") || upper == QLatin1String("LINE#"))
        return Value(qint64(frames_.empty() ? 0 : frames_.back().row + 1));
    // Fields of the sources outside a data band (titles, summaries): first row.
    for (const auto& s : sources_)
        if (s.second && s.second->hasField(name))
            return s.second->rowCount() > 0 ? s.second->value(0, name) : Value();
    fail(QStringLiteral("o campo ou variável \"%1\" não existe").arg(name));
}

fb::Value ReportRenderer::aggregate(int id)
{
    if (id < 0 || id >= int(aggregators_.size()))
        return Value();
    const Aggregator& a = *aggregators_[size_t(id)];
    // Report totals shown before their rows (titles) take the first pass's.
    if (a.level == -2 && totalPages_ > 0 && previousTotals_.contains(a.key) && a.count == 0)
        return previousTotals_.value(a.key);
    if (a.function == QLatin1String("COUNT"))
        return Value(a.count);
    if (a.function == QLatin1String("MIN"))
        return a.min;
    if (a.function == QLatin1String("MAX"))
        return a.max;
    // SUM and RUNNINGSUM give 0 when nothing was added; MIN and MAX give null, and AVG gives null
    // when nothing was counted.
    if (a.function == QLatin1String("RUNNINGSUM"))
        return a.sum.isNull() ? Value(0) : a.sum;
    if (a.function == QLatin1String("AVG"))
        return a.count == 0 || a.sum.isNull() ? Value() : Value(a.sum.toDouble() / double(a.count));
    return a.sum.isNull() ? Value(0) : a.sum;
}

fb::Value ReportRenderer::call(const QString& function, const QList<fb::Value>& args)
{
    // Registered functions are tried first, so a registered function with a built-in's name
    // replaces it.
    const auto custom = functions_.constFind(function);
    if (custom != functions_.constEnd())
        return (*custom)(args);
    // A missing argument reads as a default Value; need() raises a ReportError when fewer than n
    // arguments are given.
    auto arg = [&](int i) { return args.value(i); };
    auto need = [&](int n) {
        if (args.size() < n)
            fail(QStringLiteral("a função %1 precisa de %2 argumento(s)").arg(function).arg(n));
    };
    if (function == QLatin1String("FORMATFLOAT")) {
        need(2);
        return Value(ValueFormat::formatFloat(textOf(arg(0)), arg(1)));
    }
    if (function == QLatin1String("FORMATMONEY")) {
        need(1);
        return Value(ValueFormat::formatFloat(QStringLiteral("###,###,##0.00"), arg(0)));
    }
    if (function == QLatin1String("FORMATDATETIME")) {
        need(2);
        return Value(ValueFormat::formatDateTime(textOf(arg(0)), arg(1).isNull() ? QDateTime() : arg(1).toDateTime()));
    }
    if (function == QLatin1String("DATETOSTR")) {
        need(1);
        return Value(arg(0).isNull() ? QString() : arg(0).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    }
    if (function == QLatin1String("COPY")) {
        need(3);
        // COPY is 1-based: COPY("ABCDEF", 2, 3) gives "BCD". A start below 1 reads from the
        // beginning, and a negative count gives an empty text.
        return Value(textOf(arg(0)).mid(std::max<qint64>(0, arg(1).toInt() - 1), std::max<qint64>(0, arg(2).toInt())));
    }
    if (function == QLatin1String("UPPERCASE"))
        return Value(textOf(arg(0)).toUpper());
    if (function == QLatin1String("LOWERCASE"))
        return Value(textOf(arg(0)).toLower());
    if (function == QLatin1String("TRIM"))
        return Value(textOf(arg(0)).trimmed());
    if (function == QLatin1String("LENGTH"))
        return Value(qint64(textOf(arg(0)).size()));
    if (function == QLatin1String("INTTOSTR") || function == QLatin1String("FLOATTOSTR"))
        return Value(textOf(arg(0)));
    if (function == QLatin1String("STRTOFLOAT")) {
        bool ok = false;
        // A comma is read as the decimal point: "12,5" gives 12.5.
        const double d = textOf(arg(0)).replace(u',', u'.').toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("\"%1\" não é um número").arg(textOf(arg(0))));
        return Value(d);
    }
    if (function == QLatin1String("ROUND")) {
        need(1);
        // Decimals default to 0. Integers and decimals are scaled and stay decimal values;
        // anything else is rounded as a double.
        const int decimals = int(arg(1).isNull() ? 0 : arg(1).toInt());
        if (arg(0).type() == Value::Type::Integer || arg(0).type() == Value::Type::Decimal)
            return Value::decimal(arg(0).scaledTo(decimals), decimals);
        const double f = std::pow(10.0, decimals);
        return Value(std::round(arg(0).toDouble() * f) / f);
    }
    if (function == QLatin1String("FORMATCPF"))
        return Value(arg(0).isNull() ? QString() : maskDocument(textOf(arg(0)), 11));
    if (function == QLatin1String("FORMATCNPJ"))
        return Value(arg(0).isNull() ? QString() : maskDocument(textOf(arg(0)), 14));
    if (function == QLatin1String("FORMATCPFCNPJ"))
        return Value(arg(0).isNull() ? QString() : maskDocument(textOf(arg(0)), 0));
    if (function == QLatin1String("ABS"))
        return ValueOps::compare(arg(0), Value(0)) < 0 ? ValueOps::subtract(Value(0), arg(0)) : arg(0);
    if (function == QLatin1String("DATE"))
        return Value(QDate::currentDate());
    if (function == QLatin1String("NOW"))
        return Value(QDateTime::currentDateTime());
    if (function == QLatin1String("TIME"))
        return Value(QTime::currentTime());
    fail(QStringLiteral("a função \"%1\" não existe").arg(function));
}

}  // namespace report
