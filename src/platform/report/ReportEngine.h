#pragma once

#include "platform/report/DataSource.h"
#include "platform/report/RenderedReport.h"
#include "platform/report/ReportTemplate.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace report {

// A function a template may call, answered by the program.
struct ReportFunction {
    QString name;         // called as NAME(...) in expressions, any letter case
    QString declaration;  // e.g. "function ConverterParaHora(xValor: Currency): string"
    QString category;
    QString description;
    std::function<fb::Value(const QList<fb::Value>&)> callback;
};

// The report-template engine: loads a template from bytes (asking for its
// parent by name), holds the report variables and functions, knows the data
// sources by the names the template uses, and prepares the pages in two
// passes so that every page knows the page count.
class ReportEngine {
public:
    ReportEngine();
    ~ReportEngine();

    // Loads a template. When it names a parent, the parent loader is asked
    // for it; no loader or no bytes leaves the template without a parent.
    // Raises ReportError naming `sourceName` when the bytes do not parse.
    void loadFromBytes(const QByteArray& bytes, const QString& sourceName = QString());
    // The template as designed (without its parent's parts).
    QByteArray saveToBytes() const { return own_.toXml(); }
    void setTemplate(const ReportTemplate& t);
    const ReportTemplate& ownTemplate() const { return own_; }
    // The template in effect: this one over its parent.
    const ReportTemplate& effectiveTemplate() const { return effective_; }
    // Another page for the next preparations (the preview's page setup);
    // the template as designed keeps its own.
    void setPageSetup(const PageSetup& page) { effective_.page = page; }
    const QString& sourceName() const { return sourceName_; }
    void clear();

    void setParentLoader(std::function<QByteArray(const QString& parentName)> loader) { parentLoader_ = std::move(loader); }

    // Report variables, in the order they were set. A value is an
    // expression text (a text constant is written in single quotes).
    void clearVariables() { variables_.clear(); }
    void setVariable(const QString& name, const QString& expression);
    const QList<QPair<QString, QString>>& variables() const { return variables_; }

    void registerFunction(const ReportFunction& function);
    const QList<ReportFunction>& functions() const { return functions_; }

    // Data sources by name; the engine does not own them.
    void setDataSource(const QString& name, const DataSource* source);
    void removeDataSource(const QString& name);
    const DataSource* dataSource(const QString& name) const;
    QStringList dataSourceNames() const;

    void setTitle(const QString& title) { title_ = title; }

    // Lays out every page. Raises ReportError for anything the template
    // asks that cannot be done (a field that does not exist ...).
    RenderedReport prepare();

private:
    QString sourceName_;
    ReportTemplate own_;
    ReportTemplate effective_;
    std::function<QByteArray(const QString&)> parentLoader_;
    QList<QPair<QString, QString>> variables_;
    QList<ReportFunction> functions_;
    QList<QPair<QString, const DataSource*>> sources_;
    QString title_;
};

}  // namespace report
