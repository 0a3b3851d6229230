/*
 * Provides the window that prints one hiring document for one employee. Typing or picking an
 * employee code shows the name at once. The report kinds come from `data_` into a combo box, and
 * the print button's menu chooses between the dot-matrix and report paths. `imprimir` checks the
 * inputs, builds a single record from the employee, the kind and the injected clock's date, and
 * loads it into `record_`. That same `record_` feeds the hidden grid, the text template printer
 * and the report, so all three show the last record built.
 */
#include "listings/TfrmContratoExperiencia.h"

#include "core/Dialogs.h"
#include "core/RecordSetModel.h"
#include "core/TImpressaoArquivos.h"
#include "core/TdmPrinc.h"
#include "employees/TfrmPesqFuncionario.h"
#include "reports/TdmFastReport.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QRadioButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace listings {

namespace {

const QString kNoEmployee = QStringLiteral("É necessário preencher o código do funcionario!");
const QString kNoKind = QStringLiteral("É necessário escolher um Tipo de Relatório!");
const QString kUnknownEmployee = QStringLiteral("Funcionário não encontrado na empresa atual.");
const QString kNoTemplate = QStringLiteral("Nenhum modelo de arquivo foi encontrado para o tipo de relatório escolhido.");

}  // namespace

// The clock defaults to today's date; `setClock` swaps it for a fixed one.
TfrmContratoExperiencia::TfrmContratoExperiencia(core::TdmPrinc& dm, QWidget* parent)
    : core::TfrmBase(parent), dm_(dm), data_(dm), clock_([] { return QDate::currentDate(); })
{
    setObjectName(TdmContratoExperiencia::kScreenKey);
    setWindowTitle(QStringLiteral("Contrato de Experiência / Aviso Prévio"));
    buildUi();
}

TfrmContratoExperiencia::~TfrmContratoExperiencia() = default;

void TfrmContratoExperiencia::buildUi()
{
    funcionario_ = new QLineEdit(this);
    funcionario_->setMaximumWidth(80);
    nome_ = new QLabel(this);
    nome_->setMinimumWidth(260);
    auto* pesquisar = new QPushButton(QStringLiteral("..."), this);
    pesquisar->setMaximumWidth(32);
    connect(funcionario_, &QLineEdit::textChanged, this, &TfrmContratoExperiencia::codeChanged);
    // Setting the code fires `textChanged`, so a picked employee's name appears through
    // `codeChanged`.
    connect(pesquisar, &QPushButton::clicked, this, [this] {
        if (const std::optional<int> code =
                employees::TfrmPesqFuncionario::PickEmployee(dm_.connection(), dm_.CurrentCompany, this))
            funcionario_->setText(QString::number(*code));
    });

    auto* fonte = new QGroupBox(QStringLiteral("Tamanho Fonte:"), this);
    auto* fonteLayout = new QHBoxLayout(fonte);
    tamanhoFonte_ = new QButtonGroup(this);
    // Each button's id is its characters per inch (10, 12 or 17), so `checkedId` in `imprimir`
    // yields the pitch directly. The "&" marks the shortcut letter.
    for (const auto& [caption, cpi] : {std::pair{"&Normal ", 10}, std::pair{"Comp 1&2", 12}, std::pair{"Comp 1&7", 17}}) {
        auto* button = new QRadioButton(QString::fromUtf8(caption), fonte);
        tamanhoFonte_->addButton(button, cpi);
        fonteLayout->addWidget(button);
    }
    fonteLayout->addStretch();
    // With "Normal" checked from the start, `checkedId` has a checked button unless code changes
    // the group.
    tamanhoFonte_->button(10)->setChecked(true);

    tipoRelatorio_ = new QComboBox(this);
    // Each item's data is the kind's id, which `imprimir` passes back to `data_.kind`.
    for (const TdmContratoExperiencia::Kind& k : data_.kinds())
        tipoRelatorio_->addItem(k.name, k.id);
    // No kind is selected at first, and `imprimir` refuses to print until one is chosen.
    tipoRelatorio_->setCurrentIndex(-1);

    auto* imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    auto* menu = new QMenu(imprimir);
    connect(menu->addAction(QStringLiteral("&Matricial")), &QAction::triggered, this, [this] { this->imprimir(true); });
    connect(menu->addAction(QStringLiteral("&Laser")), &QAction::triggered, this, [this] { this->imprimir(false); });
    // The button only opens the menu; printing starts from one of its two actions.
    imprimir->setMenu(menu);
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    connect(fechar, &QPushButton::clicked, this, &core::TfrmBase::closeWindow);

    auto* form = new QGridLayout;
    auto* l1 = new QLabel(QStringLiteral("F&uncionário:"), this);
    l1->setBuddy(funcionario_);
    form->addWidget(l1, 0, 0);
    auto* employeeRow = new QHBoxLayout;
    employeeRow->addWidget(funcionario_);
    employeeRow->addWidget(pesquisar);
    employeeRow->addWidget(nome_, 1);
    form->addLayout(employeeRow, 0, 1);
    form->addWidget(fonte, 1, 0, 1, 2);
    auto* l3 = new QLabel(QStringLiteral("Tipo de &Relatório:"), this);
    l3->setBuddy(tipoRelatorio_);
    form->addWidget(l3, 2, 0);
    form->addWidget(tipoRelatorio_, 2, 1);

    auto* exibir = new QPushButton(QStringLiteral("?"), this);
    exibir->setToolTip(QStringLiteral("Exibir dados processados"));
    exibir->setMaximumWidth(28);
    connect(exibir, &QPushButton::clicked, this, &TfrmContratoExperiencia::exibirDados);
    // The model shows `record_` and reads it again on `refresh`; the grid stays hidden until
    // `exibirDados`.
    model_ = new core::RecordSetModel(this);
    model_->setRecordSet(&record_);
    dados_ = new QTableView(this);
    dados_->setModel(model_);
    dados_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dados_->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(exibir);
    buttons->addStretch();
    buttons->addWidget(imprimir);
    buttons->addWidget(fechar);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(buttons);
    main->addWidget(dados_, 1);
}

// The index counts buttons in the order they were added, not by their cpi ids; an index outside
// 0–2 gives null.
QRadioButton* TfrmContratoExperiencia::tamanhoFonte(int index) const
{
    return qobject_cast<QRadioButton*>(tamanhoFonte_->buttons().value(index));
}

void TfrmContratoExperiencia::exibirDados()
{
    core::Dialogs::Information(
        QStringLiteral("Deve ser criado um arquivo dentro da pasta do sistema (Pasta_do_Programa\\arquivos) com o nome "
                       "\"ContratoExperiencia.txt\" ou \"AvisoPrevio.txt\" sem espaços no nome."),
        this);
    model_->refresh();
    // The window grows to uncover the grid.
    dados_->setMinimumHeight(150);
    dados_->show();
    // Inside an MDI sub-window the frame is resized rather than the form. The height never
    // shrinks, only grows to the size hint.
    QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    frame->resize(frame->width(), std::max(frame->height(), frame->sizeHint().height()));
}

// A code that is not a number clears the name; lookup failures are shown as errors and leave the
// label as it was.
void TfrmContratoExperiencia::codeChanged()
{
    bool ok = false;
    const int code = funcionario_->text().trimmed().toInt(&ok);
    try {
        nome_->setText(ok ? data_.employeeName(code) : QString());
    } catch (const std::exception& e) {
        core::Dialogs::ShowError(QString::fromUtf8(e.what()), this);
    }
}

// Checks run in order: a blank code, then no kind chosen, then a kind without a template, then an
// unknown or non-numeric employee. Each failure shows its message and stops.
void TfrmContratoExperiencia::imprimir(bool dotMatrix)
{
    if (funcionario_->text().trimmed().isEmpty()) {
        core::Dialogs::Error(kNoEmployee, this);
        funcionario_->setFocus();
        return;
    }
    if (tipoRelatorio_->currentIndex() < 0) {
        core::Dialogs::Error(kNoKind, this);
        tipoRelatorio_->setFocus();
        return;
    }
    try {
        const std::optional<TdmContratoExperiencia::Kind> kind = data_.kind(tipoRelatorio_->currentData().toInt());
        if (!kind) {
            core::Dialogs::Error(kNoTemplate, this);
            return;
        }
        bool ok = false;
        const int code = funcionario_->text().trimmed().toInt(&ok);
        // An unparsable code such as "12a" skips the lookup and reports the employee as not found.
        const std::optional<fb::ResultSet> record = ok ? data_.buildRecord(code, *kind, clock_()) : std::nullopt;
        if (!record) {
            core::Dialogs::Error(kUnknownEmployee, this);
            funcionario_->setFocus();
            return;
        }
        // The record is loaded and positioned on its first row before either path prints, and the
        // grid is refreshed to match.
        record_.load(*record);
        record_.first();
        model_->refresh();
        if (dotMatrix) {
            // 66 lines at 6 lines per inch make an 11-inch page.
            printer_.setPageLength(66);
            printer_.setLinesPerInch(6);
            const int cpi = tamanhoFonte_->checkedId();
            // Any id other than 17 or 12 falls back to 10 cpi.
            printer_.setDefaultPitch(cpi == 17 ? textprinter::Pitch::Cpi17
                                     : cpi == 12 ? textprinter::Pitch::Cpi12
                                                 : textprinter::Pitch::Cpi10);
            printer_.setColumns(core::TImpressaoArquivos::columnsForCpi(cpi));
            printer_.setTransliterate(true);
            printer_.setTitle(QStringLiteral("Recibo de Paramento"));
            // With no output set the printer previews; once an output is set the text goes there
            // without a preview.
            printer_.setPreview(!output_);
            printer_.setOutput(output_);
            core::TImpressaoArquivos files;
            // A folder set through `setTemplatesFolder` wins. Otherwise the lowercase "arquivos"
            // folder is used only when "Arquivos" is absent; if neither rule applies, no folder is
            // set here.
            if (!templatesFolder_.isEmpty()) {
                files.setTemplatesFolder(templatesFolder_);
            } else {
                // The hint above names the folder "arquivos"; on a system that
                // tells letter cases apart either spelling is found.
                const QDir program(QCoreApplication::applicationDirPath());
                if (!program.exists(QStringLiteral("Arquivos")) && program.exists(QStringLiteral("arquivos")))
                    files.setTemplatesFolder(program.filePath(QStringLiteral("arquivos")));
            }
            files.FileName = kind->file;
            files.DataSet = &record_;
            files.Printer = &printer_;
            files.PrintTemplate();
        } else {
            // The report gets `record_` both as its main data set and under the employee data set
            // name.
            reports::TdmFastReport report(dm_, reportUi_, this);
            report.setDataSet(&record_);
            report.setTitle(kind->name);
            report.setScreenKey(TdmContratoExperiencia::kScreenKey);
            report.addDataSet(TdmContratoExperiencia::kEmployeeDataSet, &record_);
            report.Print();
        }
    } catch (const std::exception& e) {
        core::Dialogs::ShowError(QString::fromUtf8(e.what()), this);
    }
}

}  // namespace listings
