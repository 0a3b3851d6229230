#pragma once

#include <QString>

#include <stdexcept>

namespace core {

// A calculation that cannot go on: a text that is not a number where one is
// needed, a division by zero, a value out of the calculation's range. The
// message is meant for the operator as it stands.
class CalcError : public std::runtime_error {
public:
    explicit CalcError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}

    const QString& message() const { return message_; }

    static CalcError notANumber(const QString& text)
    {
        return CalcError(QStringLiteral("'%1' não é um valor numérico válido.").arg(text));
    }
    static CalcError divisionByZero() { return CalcError(QStringLiteral("Divisão por zero.")); }
    static CalcError outOfRange() { return CalcError(QStringLiteral("Valor fora da faixa de cálculo.")); }

private:
    QString message_;
};

}  // namespace core
