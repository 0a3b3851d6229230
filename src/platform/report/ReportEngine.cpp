/*
 * Keeps a template in two forms: own_ as loaded, and effective_ merged over its parent. It also
 * holds variables, functions and data sources in lists whose names match in any letter case.
 * prepare copies all of these into a fresh renderer on each call, so changes made between calls
 * only affect later preparations.
 */
#include "platform/report/ReportEngine.h"

#include "platform/report/ReportError.h"
#include "platform/report/ReportRenderer.h"

namespace report {

ReportEngine::ReportEngine() = default;
ReportEngine::~ReportEngine() = default;

void ReportEngine::loadFromBytes(const QByteArray& bytes, const QString& sourceName)
{
    sourceName_ = sourceName;
    setTemplate(ReportTemplate::fromXml(bytes, sourceName));
}

void ReportEngine::setTemplate(const ReportTemplate& t)
{
    own_ = t;
    effective_ = t;
    // effective_ is rebuilt here, so a page set through setPageSetup is lost whenever a template
    // is set. The parent is merged only when the template names one, a loader is set and the
    // loader returns bytes. Otherwise the template stands alone.
    if (!t.parent.isEmpty() && parentLoader_) {
        const QByteArray parentBytes = parentLoader_(t.parent);
        if (!parentBytes.isEmpty()) {
            ReportTemplate parent = ReportTemplate::fromXml(parentBytes, t.parent);
            parent.parent.clear();  // one level of inheritance
            effective_ = t.mergedOver(parent);
        }
    }
}

void ReportEngine::clear()
{
    own_ = ReportTemplate::blank();
    effective_ = own_;
    sourceName_.clear();
}

void ReportEngine::setVariable(const QString& name, const QString& expression)
{
    // A name already present in any letter case has its value replaced in place and keeps its
    // position; otherwise it is appended. registerFunction and setDataSource follow the same rule.
    for (auto& v : variables_) {
        if (v.first.compare(name, Qt::CaseInsensitive) == 0) {
            v.second = expression;
            return;
        }
    }
    variables_.append({name, expression});
}

void ReportEngine::registerFunction(const ReportFunction& function)
{
    for (auto& f : functions_) {
        if (f.name.compare(function.name, Qt::CaseInsensitive) == 0) {
            f = function;
            return;
        }
    }
    functions_.append(function);
}

void ReportEngine::setDataSource(const QString& name, const DataSource* source)
{
    for (auto& s : sources_) {
        if (s.first.compare(name, Qt::CaseInsensitive) == 0) {
            s.second = source;
            return;
        }
    }
    sources_.append({name, source});
}

void ReportEngine::removeDataSource(const QString& name)
{
    // Removes every entry whose name matches in any letter case.
    sources_.removeIf([&](const auto& s) { return s.first.compare(name, Qt::CaseInsensitive) == 0; });
}

const DataSource* ReportEngine::dataSource(const QString& name) const
{
    for (const auto& s : sources_)
        if (s.first.compare(name, Qt::CaseInsensitive) == 0)
            return s.second;
    return nullptr;
}

QStringList ReportEngine::dataSourceNames() const
{
    QStringList names;
    for (const auto& s : sources_)
        names << s.first;
    return names;
}

RenderedReport ReportEngine::prepare()
{
    // The renderer is named after the source name, or after the template's own name when no source
    // name was given.
    ReportRenderer renderer(effective_, sourceName_.isEmpty() ? own_.name : sourceName_);
    for (const auto& s : sources_)
        renderer.addSource(s.first, s.second);
    for (const auto& v : variables_)
        renderer.addVariable(v.first, v.second);
    for (const auto& f : functions_)
        renderer.addFunction(f.name, f.callback);
    RenderedReport out = renderer.render();
    // The engine's title replaces any title the renderer produced.
    out.title = title_;
    return out;
}

}  // namespace report
