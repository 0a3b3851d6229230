/*
 * Builds the main frame: an MDI area, a menu bar generated from the kMenu table, a status bar with
 * update date, database address, company and user, and a timer for the backup reminder. All
 * commands start disabled. Other code enables a command with registerWindow, which maps it to a
 * factory opened as one MDI sub-window, or with registerAction, which runs a plain callback.
 * openWindow keeps one sub-window per command in open_ and raises it instead of building a second
 * one. Changing company is refused while any working window is open. The reminder check runs when
 * ticker_ reports a due tick and shows a floating TfrmAvisoBackup at the frame's lower right.
 */
#include "core/TfrmPrincipal.h"
#include "core/MaskedFieldCursor.h"
#include "core/WorkingWindowMnemonics.h"

#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPesquisa.h"
#include "platform/firebird/Error.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace core {

namespace {

// The frame's background with the maker's mark at the lower right corner,
// 50 pixels above the bottom.
class FrameArea : public QMdiArea {
public:
    using QMdiArea::QMdiArea;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The base area is painted first so the mark is drawn over it, in semi-transparent white,
        // 20-point bold, 24 pixels in from the right edge.
        QMdiArea::paintEvent(event);
        QPainter painter(viewport());
        QFont font = painter.font();
        font.setPointSize(20);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(255, 255, 255, 90));
        const QString mark = QStringLiteral("Talvik Informática");
        const QRect area = viewport()->rect().adjusted(0, 0, -24, -50);
        painter.drawText(area, Qt::AlignRight | Qt::AlignBottom, mark);
    }
};

// One menu command. Hidden entries still get an action and use up a mnemonic letter, so they can
// be registered but are not shown.
struct MenuEntry {
    const char* menu;     // "Folha/Relatórios" for a sub-menu
    const char* command;
    bool separatorAfter = false;
    bool hidden = false;
};

// Table order is menu order. A sub-menu path such as "Folha/Relatórios" must come after its parent
// "Folha", because buildMenus looks the parent up among the menus already made.
const MenuEntry kMenu[] = {
    {"Sistema", "Cadastro de Usuários", true},
    {"Sistema", "Atualiza Aplicativo"},
    {"Sistema", "Atualiza Estrutura do Banco de Dados"},
    {"Sistema", "Atualizar Relatórios", true},
    {"Sistema", "Cópia de Segurança (Backup)"},
    {"Sistema", "Validação da Cópia de Segurança (Backup)", true},
    {"Sistema", "Sair"},
    {"Cadastros", "Empresas"},
    {"Cadastros", "Funcionários"},
    {"Cadastros", "Tipos de Lançamentos"},
    {"Cadastros", "Tipo de Lançamentos da Rescisão"},
    {"Cadastros", "Parametros do Sistema"},
    {"Cadastros", "Tabelas Gerais"},
    {"Cadastros", "Gerar Campo Calculado Temp", false, true},
    {"Cadastros", "Campo Calculado", false, true},
    {"Cadastros", "Cadastro de Layout do Formulário"},
    {"Cadastros", "Tabela Faixas INSS"},
    {"Folha", "Lançamentos"},
    {"Folha", "Lançamentos em Lote"},
    {"Folha", "Gerar Folha de Pagamento Automatica"},
    {"Folha", "Emissão do Recibo"},
    {"Folha", "Importar Despesas da Farmácia"},
    {"Folha", "Exportar Folha para Impressão de Cheques"},
    {"Folha", "Gerar Folha de Pagamento pela Importação do Arquivo (XLS)"},
    {"Folha", "Exclusão Folha Pagamento", true},
    {"Folha", "Rescisão Contratual", true},
    {"Folha/Relatórios", "Contrato de Experiência / Aviso Prévio"},
    {"Folha/Relatórios", "Listagem dos Funcionários"},
    {"Folha/Relatórios", "Listagem por Periodo"},
    {"Folha/Relatórios", "Resumo"},
    {"Hora Extra", "Cadastro"},
    {"Hora Extra", "Cadastro em Lote"},
    {"Hora Extra", "Pagamento"},
    {"Hora Extra", "Pagamento em Lote"},
    {"Hora Extra/Relatórios", "Listagem das Horas Extras"},
    {"Hora Extra/Relatórios", "Recibo Hora Extra"},
    {"Folha Escritural", "Cadastro Conta Banco"},
    {"Folha Escritural", "Cadastro Layout Bancário"},
    {"Folha Escritural", "Geração de Arquivos"},
    {"Folha Escritural", "Cancelar Remessa"},
    {"Folha Escritural", "Processar Retorno"},
};

// The caption with an Alt mnemonic on a letter not yet taken in its menu:
// the first free initial of a word of three letters or more ("de", "em"
// come last), else of any word, else the first free letter.
QString withMnemonic(const QString& caption, QSet<QChar>& taken)
{
    // A letter is usable when it is an ASCII letter or digit whose upper case is not yet taken in
    // this menu, so the comparison ignores case.
    auto free = [&](qsizetype i) {
        const QChar c = caption[i];
        return c.unicode() < 128 && c.isLetterOrNumber() && !taken.contains(c.toUpper());
    };
    auto wordLength = [&](qsizetype i) {
        qsizetype end = i;
        while (end < caption.size() && caption[end].isLetterOrNumber())
            ++end;
        return end - i;
    };
    qsizetype chosen = -1;
    // Pass 3 considers only word starts of words at least three long, and pass 1 any word start.
    // With C already taken, "Cadastro em Lote" skips the taken C and the short "em" and becomes
    // "Cadastro em &Lote".
    for (int minimum : {3, 1})
        for (qsizetype i = 0; i < caption.size() && chosen < 0; ++i)
            if ((i == 0 || caption[i - 1] == u' ') && wordLength(i) >= minimum && free(i))
                chosen = i;
    for (qsizetype i = 0; i < caption.size() && chosen < 0; ++i)
        if (free(i))
            chosen = i;
    // When every letter is taken the caption gets no mnemonic.
    if (chosen < 0)
        return caption;
    taken.insert(caption[chosen].toUpper());
    return caption.left(chosen) + u'&' + caption.mid(chosen);
}

// The keyboard goes to the window just opened or raised: the control the
// screen chose, else its first control in tab order. Opening from the menu
// with the mouse would otherwise leave the focus where it was (the status bar).
void FocusWorkingWindow(QMdiSubWindow* sub)
{
    QWidget* window = sub->widget();
    // When the focus is already inside the window, for example after a click raised it, it is left
    // alone.
    if (!window || window->isAncestorOf(QApplication::focusWidget()))
        return;
    QWidget* target = window->focusWidget();
    // The focus chain is walked from the window until it comes back round to it, taking the first
    // enabled, visible descendant that accepts tab focus.
    for (QWidget* w = window->nextInFocusChain(); !target && w != window; w = w->nextInFocusChain())
        if (window->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(window) && (w->focusPolicy() & Qt::TabFocus))
            target = w;
    (target ? target : window)->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace

TfrmPrincipal::TfrmPrincipal(TdmPrinc& dm, const AppConfig&, const QString& executablePath, QWidget* parent)
    : QMainWindow(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("Lumar RECIBO"));
    mdi_ = new FrameArea(this);
    mdi_->setObjectName(QStringLiteral("mdiPrincipal"));
    mdi_->setBackground(QBrush(QColor(0x2e, 0x4a, 0x6b)));
    setCentralWidget(mdi_);
    new WorkingWindowMnemonics(mdi_);
    new MaskedFieldCursor(this);
    buildMenus();

    // Receipt timer: every 30 seconds; the reminder runs on every 21st tick.
    timer_ = new QTimer(this);
    timer_->setInterval(30000);
    connect(timer_, &QTimer::timeout, this, &TfrmPrincipal::reminderTick);
    timer_->start();

    buildStatusBar(executablePath);
    const QString folder = QFileInfo(executablePath).absolutePath();
    EnsureWorkingFolders(folder);
    // "Sair" is the only command enabled here; the rest wait for registerWindow or registerAction.
    registerAction(QStringLiteral("Sair"), [this] { close(); });
}

TfrmPrincipal::~TfrmPrincipal() = default;

QAction* TfrmPrincipal::addCommand(QMenu* menu, const QString& caption)
{
    // mnemonics_ is keyed by menu, so each menu assigns its letters on its own. commands_ is keyed
    // by the caption without the '&', which is what the register calls look up.
    QAction* action = menu->addAction(withMnemonic(caption, mnemonics_[menu]));
    action->setEnabled(false);
    commands_.insert(caption, action);
    return action;
}

void TfrmPrincipal::buildMenus()
{
    QHash<QString, QMenu*> menus;
    for (const MenuEntry& entry : kMenu) {
        const QString path = QString::fromUtf8(entry.menu);
        QMenu* menu = menus.value(path);
        if (!menu) {
            const qsizetype slash = path.indexOf(u'/');
            if (slash < 0) {
                // Top-level menus share the letter set stored under the null key, the one for the
                // menu bar.
                menu = menuBar()->addMenu(withMnemonic(path, mnemonics_[nullptr]));
            } else {
                QMenu* parentMenu = menus.value(path.left(slash));
                menu = parentMenu->addMenu(withMnemonic(path.mid(slash + 1), mnemonics_[parentMenu]));
            }
            menus.insert(path, menu);
        }
        QAction* action = addCommand(menu, QString::fromUtf8(entry.command));
        action->setVisible(!entry.hidden);
        if (entry.separatorAfter)
            menu->addSeparator();
    }
    // Kept so showEvent can show or hide the whole menu by parameter.
    folhaEscritural_ = menus.value(QStringLiteral("Folha Escritural"));
}

void TfrmPrincipal::buildStatusBar(const QString& executablePath)
{
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(4, 0, 4, 0);
    leftLayout->setSpacing(0);
    version_ = new QLabel(QStringLiteral("Ultima Atualização: ") + FileDateText(executablePath), left);
    version_->setObjectName(QStringLiteral("lblVersao"));
    auto* path = new QLabel(dm_.databaseAddress(), left);
    path->setObjectName(QStringLiteral("lblCaminho"));
    leftLayout->addWidget(version_);
    leftLayout->addWidget(path);

    auto* middle = new QWidget(this);
    auto* middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(4, 0, 4, 0);
    middleLayout->setSpacing(0);
    company_ = new QLabel(QStringLiteral("Empresa: "), middle);
    company_->setObjectName(QStringLiteral("lblEmpresa"));
    // The user name is read once, when the frame is built.
    user_ = new QLabel(QStringLiteral("Usuario: ") + dm_.CurrentUser, middle);
    user_->setObjectName(QStringLiteral("lblUsuario"));
    middleLayout->addWidget(company_);
    middleLayout->addWidget(user_);

    auto* change = new QPushButton(QStringLiteral("Alterar Empresa"), this);
    change->setObjectName(QStringLiteral("btnAlterarEmpresa"));
    connect(change, &QPushButton::clicked, this, &TfrmPrincipal::alterarEmpresa);

    statusBar()->addWidget(left, 2);
    statusBar()->addWidget(middle, 2);
    statusBar()->addPermanentWidget(change);
}

void TfrmPrincipal::registerWindow(const QString& command, WindowFactory factory)
{
    // A command not in the menu is ignored.
    QAction* action = commands_.value(command);
    if (!action)
        return;
    factories_.insert(command, std::move(factory));
    action->setEnabled(true);
    // Earlier triggered connections are removed, so registering a command again replaces its
    // handler instead of adding a second one.
    disconnect(action, &QAction::triggered, nullptr, nullptr);
    connect(action, &QAction::triggered, this, [this, command] { openWindow(command); });
}

void TfrmPrincipal::registerAction(const QString& command, Action run)
{
    QAction* action = commands_.value(command);
    if (!action)
        return;
    action->setEnabled(true);
    disconnect(action, &QAction::triggered, nullptr, nullptr);
    connect(action, &QAction::triggered, this, [run] { run(); });
}

QWidget* TfrmPrincipal::openWindow(const QString& command)
{
    // With WA_DeleteOnClose a closed sub-window is deleted and the QPointer turns null, so the
    // next call builds a new window.
    QPointer<QMdiSubWindow> existing = open_.value(command);
    if (existing) {
        existing->showNormal();
        mdi_->setActiveSubWindow(existing);
        FocusWorkingWindow(existing);
        return existing->widget();
    }
    const WindowFactory factory = factories_.value(command);
    if (!factory)
        return nullptr;
    QWidget* window = nullptr;
    try {
        window = factory();
    } catch (const fb::Error& e) {
        QApplication::restoreOverrideCursor();
        Dialogs::ShowError(e.message(), this);
        return nullptr;
    }
    // A factory that returns null opens nothing.
    if (!window)
        return nullptr;
    QMdiSubWindow* sub = mdi_->addSubWindow(window, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                                        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(window->windowTitle());
    open_.insert(command, sub);
    sub->adjustSize();
    // Centred horizontally, at the top edge of the frame.
    sub->move(qMax(0, (mdi_->viewport()->width() - sub->width()) / 2), 0);
    sub->show();
    mdi_->setActiveSubWindow(sub);
    FocusWorkingWindow(sub);
    return window;
}

QList<QWidget*> TfrmPrincipal::workingWindows() const
{
    QList<QWidget*> windows;
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        windows << sub->widget();
    return windows;
}

void TfrmPrincipal::refreshCompanyLabel()
{
    try {
        company_->setText(QStringLiteral("Empresa: ") + dm_.CompanyName());
    } catch (const fb::Error& e) {
        Dialogs::ShowError(e.message(), this);
    }
}

// Each show re-reads the company name and the FOLHA_ESCRITURAL/ATIVAR_MENU parameter. Only "S"
// shows the Folha Escritural menu; any other value hides it.
void TfrmPrincipal::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    refreshCompanyLabel();
    try {
        const bool escritural =
            dm_.ReadParam(QStringLiteral("FOLHA_ESCRITURAL"), QStringLiteral("ATIVAR_MENU")) == QLatin1String("S");
        folhaEscritural_->menuAction()->setVisible(escritural);
    } catch (const fb::Error& e) {
        Dialogs::ShowError(e.message(), this);
    }
}

void TfrmPrincipal::closeEvent(QCloseEvent* event)
{
    // The timer is stopped first so that no reminder check starts while the frame shuts down.
    timer_->stop();
    mdi_->closeAllSubWindows();
    if (reminder_)
        reminder_->close();
    QMainWindow::closeEvent(event);
}

void TfrmPrincipal::alterarEmpresa()
{
    // The company may only change with no working window open.
    if (!mdi_->subWindowList().isEmpty()) {
        Dialogs::Information(QStringLiteral("Antes de Alterar a Empresa feche todas as janelas que estão abertas!"),
                             this);
        return;
    }
    chooseCompany();
}

void TfrmPrincipal::chooseCompany()
{
    TfrmPesquisa dialog(dm_.connection(), SearchRequest::companies(), dm_.CurrentCompany, this);
    // On Cancel the label is re-read from the data module, undoing nothing since no choice was
    // made.
    if (dialog.exec() != QDialog::Accepted || !dialog.hasChoice()) {
        refreshCompanyLabel();
        return;
    }
    company_->setText(QStringLiteral("Empresa: ") + dialog.chosen(QStringLiteral("NOME_EM")).toString());
    const int code = int(dialog.chosen(QStringLiteral("CODIGO_EM")).toInt());
    // SelectCompany is called only for a positive code; the label above is set from the chosen row
    // in any case.
    if (code > 0) {
        try {
            dm_.SelectCompany(code);
        } catch (const fb::Error& e) {
            Dialogs::ShowError(e.message(), this);
        }
    }
}

void TfrmPrincipal::reminderTick()
{
    // The timer is stopped around the tick, so a slow check cannot stack ticks and the next 30
    // seconds count from the end of this one.
    timer_->stop();
    if (ticker_.tick())
        runReminderCheck();
    timer_->start();
}

void TfrmPrincipal::runReminderCheck()
{
    // While reminder_ is set, no new check runs.
    if (reminder_)
        return;
    std::optional<QStringList> paragraphs;
    try {
        paragraphs = BackupReminder::check(dm_.connection());
    } catch (const fb::Error&) {
        return;  // the reminder is advice; a busy server must not interrupt the work
    }
    // No paragraphs means there is nothing to remind.
    if (!paragraphs)
        return;
    reminder_ = new TfrmAvisoBackup(*paragraphs, this);
    const QPoint corner = mapToGlobal(QPoint(width(), height()));
    // The window is placed 10 pixels inside the frame's lower right corner. With the frame's
    // corner mapping to (1024, 768) and the window's 380x260, it goes to (634, 498).
    reminder_->move(corner.x() - reminder_->width() - 10, corner.y() - reminder_->height() - 10);
    reminder_->show();
}

// A frameless tool window that stays on top and is deleted when closed.
TfrmAvisoBackup::TfrmAvisoBackup(const QStringList& paragraphs, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmAvisoBackup"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* band = new QHBoxLayout;
    auto* logo = new QLabel(QStringLiteral("Talvik Informática"), this);
    logo->setStyleSheet(QStringLiteral("font-weight: bold; color: white; background: #1f4e79; padding: 6px;"));
    band->addWidget(logo, 1);
    auto* close = new QPushButton(QStringLiteral("X"), this);
    close->setObjectName(QStringLiteral("btnFecharAviso"));
    close->setFixedWidth(28);
    band->addWidget(close);
    layout->addLayout(band);
    auto* text = new QTextEdit(this);
    text->setObjectName(QStringLiteral("memAviso"));
    text->setReadOnly(true);
    QString html;
    for (const QString& p : paragraphs) {
        // Paragraphs are HTML-escaped, justified, and keep their spacing through pre-wrap; text_
        // keeps a plain copy with each paragraph ending in a newline, so {"a", "b"} gives
        // "a\nb\n".
        html += QStringLiteral("<p align=\"justify\" style=\"white-space: pre-wrap\">") + p.toHtmlEscaped()
            + QStringLiteral("</p>");
        text_ += p + u'\n';
    }
    text->setHtml(html);
    layout->addWidget(text);
    resize(380, 260);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

QString TfrmAvisoBackup::text() const { return text_; }

}  // namespace core
