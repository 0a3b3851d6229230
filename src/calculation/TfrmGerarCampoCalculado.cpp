/*
 * Builds the formula editor dialog: a text area, a row of operator buttons, a three-column grid of
 * variable buttons, and "Teste", "OK" and "Cancelar". Each token button keeps its token in a
 * "token" property and inserts it at the caret, and buttonFor finds a button by that property.
 * "OK" copies the whole text into result_ before accepting, while "Cancelar" clears it, so Execute
 * returns either the edited text or an empty string. "Teste" joins the lines and evaluates them
 * with the variables given to the constructor, showing any CalcError as a message.
 */
#include "calculation/TfrmGerarCampoCalculado.h"

#include "calculation/CalculatedFieldEvaluator.h"
#include "core/CalcError.h"
#include "core/Dialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace calculation {

TfrmGerarCampoCalculado::TfrmGerarCampoCalculado(CalculatedFieldVariables variables, QWidget* parent)
    : QDialog(parent), variables_(std::move(variables))
{
    setObjectName(QStringLiteral("frmGerarCampoCalculado"));
    setWindowTitle(QStringLiteral("Gerar Campo Calculado"));
    auto* layout = new QVBoxLayout(this);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("memoFormula"));
    layout->addWidget(memo_, 1);

    auto* operations = new QGroupBox(QStringLiteral("Operações"), this);
    operations->setObjectName(QStringLiteral("grpOperacoes"));
    // The layout is created with the group box as its parent, which installs it on the box;
    // addTokenButton reaches it through box->layout().
    new QHBoxLayout(operations);
    addTokenButton(operations, QStringLiteral("(+) Somar"), QStringLiteral("[+]"));
    addTokenButton(operations, QStringLiteral("(-) Subtrair"), QStringLiteral("[-]"));
    addTokenButton(operations, QStringLiteral("(*) Multiplicar"), QStringLiteral("[*]"));
    addTokenButton(operations, QStringLiteral("(/) Dividir"), QStringLiteral("[/]"));
    layout->addWidget(operations);

    auto* variablesBox = new QGroupBox(QStringLiteral("Variáveis"), this);
    variablesBox->setObjectName(QStringLiteral("grpVariaveis"));
    new QGridLayout(variablesBox);
    addTokenButton(variablesBox, QStringLiteral("Dias Trabalhados"), QStringLiteral("[DIASTRAB]"));
    addTokenButton(variablesBox, QStringLiteral("Meses Trabalhados"), QStringLiteral("[MESESTRAB]"));
    addTokenButton(variablesBox, QStringLiteral("Dias Trabalhados Aviso"), QStringLiteral("[DIASTRABAP]"));
    addTokenButton(variablesBox, QStringLiteral("Dias Aviso Previo *"), QStringLiteral("[DIASTRABAVISOPREVIO]"))
        ->setToolTip(QStringLiteral("Usar esse campo apenas para informar a quantidade, não usar no cáculo."));
    addTokenButton(variablesBox, QStringLiteral("Salario Real"), QStringLiteral("[SALREAL]"));
    addTokenButton(variablesBox, QStringLiteral("Salario Por Dia"), QStringLiteral("[SALDIA]"));
    addTokenButton(variablesBox, QStringLiteral("Salário Mês Trabalhado"), QStringLiteral("[SALMESTRAB]"));
    addTokenButton(variablesBox, QStringLiteral("Salario Div 12"), QStringLiteral("[SALDIV12]"));
    addTokenButton(variablesBox, QStringLiteral("Meses Trab. no Ano"), QStringLiteral("[MESESTRABNOANO]"));
    layout->addWidget(variablesBox);

    auto* buttons = new QHBoxLayout;
    teste_ = new QPushButton(QStringLiteral("Teste"), this);
    teste_->setObjectName(QStringLiteral("btnTeste"));
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("btnOK"));
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar_->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton* b : {teste_, ok_, cancelar_})
        b->setAutoDefault(false);
    buttons->addWidget(teste_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancelar_);
    layout->addLayout(buttons);

    connect(teste_, &QPushButton::clicked, this, &TfrmGerarCampoCalculado::runTest);
    connect(ok_, &QPushButton::clicked, this, [this] {
        // result_ is filled only here; in a fresh dialog, any other way of closing leaves it
        // empty.
        result_ = formula();
        accept();
    });
    connect(cancelar_, &QPushButton::clicked, this, [this] {
        result_.clear();
        reject();
    });
    resize(620, 420);
}

QPushButton* TfrmGerarCampoCalculado::addTokenButton(QWidget* box, const QString& caption, const QString& token)
{
    auto* button = new QPushButton(caption, box);
    button->setProperty("token", token);
    button->setAutoDefault(false);
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        // Buttons fill the grid row by row, three to a row: the fourth button (n = 3) goes to row
        // 1, column 0.
        const int n = grid->count();
        grid->addWidget(button, n / 3, n % 3);
    } else {
        // Other boxes take the buttons in insertion order.
        box->layout()->addWidget(button);
    }
    // The token is captured by value, so each button inserts its own token.
    connect(button, &QPushButton::clicked, this, [this, token] { insertToken(token); });
    return button;
}

QPushButton* TfrmGerarCampoCalculado::buttonFor(const QString& token) const
{
    // Searches every descendant push button by its "token" property; the first match is returned,
    // and nullptr when none matches.
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->property("token").toString() == token)
            return button;
    return nullptr;
}

void TfrmGerarCampoCalculado::insertToken(const QString& token)
{
    // insertText replaces any selection and leaves the caret after the token; setting the cursor
    // back makes the memo show that position.
    QTextCursor cursor = memo_->textCursor();
    cursor.insertText(token);
    memo_->setTextCursor(cursor);
    // Focus goes back to the text so typing can continue after a button click.
    memo_->setFocus();
}

void TfrmGerarCampoCalculado::setFormula(const QString& formula) { memo_->setPlainText(formula); }

QString TfrmGerarCampoCalculado::formula() const { return memo_->toPlainText(); }

void TfrmGerarCampoCalculado::runTest()
{
    // Line breaks are removed without any separator: "[SALDIA]\n[*]2" is evaluated as
    // "[SALDIA][*]2".
    const QString oneLine = formula().split(u'\n').join(QString());
    try {
        // The result is discarded, so a successful test shows nothing.
        EvaluateCalculatedField(oneLine, variables_);
    } catch (const core::CalcError& e) {
        core::Dialogs::ShowError(e.message(), this);
    }
}

QString TfrmGerarCampoCalculado::Execute(const QString& formula, const CalculatedFieldVariables& variables,
                                         QWidget* parent)
{
    TfrmGerarCampoCalculado dialog(variables, parent);
    dialog.setFormula(formula);
    // The return value of exec is not used; the result comes from result_, which only "OK" fills.
    dialog.exec();
    return dialog.editedFormula();
}

}  // namespace calculation
