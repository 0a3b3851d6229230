#pragma once

#include "core/RecordSet.h"

#include <QList>
#include <QString>

namespace fb {
class Connection;
}

namespace core {

// A record set that carries its own query text with bracketed text macros
// ("[NAME]" replaced by the value, as plain text) and named criteria that are
// joined into a WHERE clause before opening.
class TQVClientDataSet {
public:
    struct Criterion {
        QString name;
        QString text;
        bool enabled = true;
    };

    static inline const QString kNoConnection =
        QStringLiteral("É necessário preencher a propriedade SQLConnection para utilizar o provider interno.");

    void setConnection(fb::Connection* connection) { connection_ = connection; }
    void setSql(const QString& sql) { sql_ = sql; }
    const QString& sql() const { return sql_; }

    void setTextParam(const QString& name, const QString& value);
    void addCriterion(const QString& name, const QString& text, bool enabled = true);
    void setCriterionEnabled(const QString& name, bool enabled);
    void clearCriteria() { criteria_.clear(); }

    // The statement that opening runs.
    QString commandText() const;

    // Runs the statement with the given bound parameters; raises kNoConnection
    // without a connection.
    RecordSet& open(const fb::Params& params = {});
    RecordSet& records() { return records_; }

    // Building blocks, shared with the plain query wrapper.
    static QString substituteMacros(const QString& sql, const QList<QPair<QString, QString>>& macros);
    static QString insertCriteria(const QString& sql, const QStringList& criteria);

private:
    fb::Connection* connection_ = nullptr;
    QString sql_;
    QList<QPair<QString, QString>> macros_;
    QList<Criterion> criteria_;
    RecordSet records_;
};

}  // namespace core
