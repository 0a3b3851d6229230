#pragma once

#include "calculation/CalculatedFieldVariables.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace calculation {

// "Gerar Campo Calculado": the formula editor of the calculated fields. The
// operator and variable buttons insert their bracketed token at the caret;
// "Teste" evaluates the formula and shows an error when it fails.
//
// A modal dialog rather than a working window: it is handed the formula to
// edit, which the working-window base would clear when shown.
class TfrmGerarCampoCalculado : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGerarCampoCalculado(CalculatedFieldVariables variables, QWidget* parent = nullptr);

    // Opens the editor with the text; the edited text after "OK", the empty
    // text after "Cancelar".
    static QString Execute(const QString& formula, const CalculatedFieldVariables& variables,
                           QWidget* parent = nullptr);

    void setFormula(const QString& formula);
    QString formula() const;
    // The result after closing: the whole text on "OK", empty otherwise.
    QString editedFormula() const { return result_; }

    QPlainTextEdit* editor() const { return memo_; }
    // The button inserting the token ("[+]", "[SALDIA]" ...).
    QPushButton* buttonFor(const QString& token) const;
    QPushButton* teste() const { return teste_; }
    QPushButton* ok() const { return ok_; }
    QPushButton* cancelar() const { return cancelar_; }

    // "Teste": the lines joined into one text and evaluated.
    void runTest();

private:
    QPushButton* addTokenButton(QWidget* box, const QString& caption, const QString& token);
    void insertToken(const QString& token);

    CalculatedFieldVariables variables_;
    QPlainTextEdit* memo_;
    QPushButton* teste_;
    QPushButton* ok_;
    QPushButton* cancelar_;
    QString result_;
};

}  // namespace calculation
