#pragma once

#include "listings/TFiltrosResumoFunc.h"
#include "platform/firebird/Params.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace listings {

// A filter that cannot be used; `field` names the offending filter
// ("COMPETENCIA", "FUNCIONARIOS", "TIPOS", "DEPARTAMENTOS", "BANCOS").
class ResumoFilterError : public std::runtime_error {
public:
    ResumoFilterError(const QString& message, const QString& field)
        : std::runtime_error(message.toStdString()), message_(message), field_(field)
    {
    }
    const QString& message() const { return message_; }
    const QString& field() const { return field_; }

private:
    QString message_;
    QString field_;
};

// The statements of the payroll summary. Every typed value is bound: the
// code lists become one parameter per code.
class ResumoQuery {
public:
    enum class Kind { Detail, PerType, General };

    ResumoQuery(const TFiltrosResumoFunc& filters, int company, Kind kind);

    const QString& sql() const { return sql_; }
    const fb::Params& params() const { return params_; }

    // "1, 2,3" -> {1, 2, 3}; anything but whole numbers raises ResumoFilterError.
    static QList<int> parseNumbers(const QString& text, const QString& field, const QString& what);

private:
    QString placeholders(const QString& prefix, const QList<fb::Value>& values);

    QString sql_;
    fb::Params params_;
};

}  // namespace listings
