/*
 * Lets the operator copy the main database into a chosen folder through BackupJob and watch its
 * log. The folder comes from the INI the first time the window is shown and can only be changed
 * through the picker, because typing into the field is intercepted. On close it is written back to
 * the INI. setRunning keeps the buttons in step with the job: start, close and pick work only
 * while idle, cancel only while running, and BackupJob's finished signal switches back. The picker
 * and the clock can be replaced through setFolderChooser and setClock.
 */
#include "maintenance/TfrmBackup.h"

#include "core/Dialogs.h"
#include "core/IniFile.h"
#include "maintenance/IniWriter.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace maintenance {

TfrmBackup::TfrmBackup(const core::AppConfig& config, const QString& iniPath, QWidget* parent)
    : core::TfrmBase(parent), config_(config), iniPath_(iniPath)
{
    setWindowTitle(QStringLiteral("Cópia de Segurança (Backup)"));
    setObjectName(QStringLiteral("frmBackup"));
    // An empty return from the picker means the dialog was cancelled, and chooseFolder then keeps
    // the current folder.
    chooser_ = [](QWidget* parent, const QString& current) {
        return QFileDialog::getExistingDirectory(parent, QStringLiteral("Pasta para Gravação do Backup"), current);
    };
    clock_ = [] { return QDateTime::currentDateTime(); };

    auto* layout = new QVBoxLayout(this);
    auto* logLabel = new QLabel(QStringLiteral("&Log:"), this);
    log_ = new QPlainTextEdit(this);
    log_->setObjectName(QStringLiteral("memLog"));
    log_->setReadOnly(true);
    log_->setMinimumSize(560, 260);
    logLabel->setBuddy(log_);
    layout->addWidget(logLabel);
    layout->addWidget(log_);

    auto* group = new QGroupBox(QStringLiteral("Pasta para Gravação do Backup"), this);
    auto* row = new QHBoxLayout(group);
    folder_ = new QLineEdit(group);
    folder_->setObjectName(QStringLiteral("edtPasta"));
    // Installed so that eventFilter can refuse typed text in the folder field.
    folder_->installEventFilter(this);
    pick_ = new QToolButton(group);
    pick_->setObjectName(QStringLiteral("btnPasta"));
    pick_->setText(QStringLiteral("..."));
    pick_->setToolTip(QStringLiteral("Selecionar a pasta"));
    row->addWidget(folder_);
    row->addWidget(pick_);
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout;
    start_ = new QPushButton(QStringLiteral("&Iniciar Backup"), this);
    start_->setObjectName(QStringLiteral("btnIniciar"));
    cancel_ = new QPushButton(QStringLiteral("&Cancelar Backup"), this);
    cancel_->setObjectName(QStringLiteral("btnCancelar"));
    close_ = new QPushButton(QStringLiteral("&Fechar"), this);
    close_->setObjectName(QStringLiteral("btnFechar"));
    buttons->addStretch();
    buttons->addWidget(start_);
    buttons->addWidget(cancel_);
    buttons->addWidget(close_);
    layout->addLayout(buttons);

    connect(pick_, &QToolButton::clicked, this, &TfrmBackup::chooseFolder);
    connect(start_, &QPushButton::clicked, this, &TfrmBackup::startBackup);
    connect(cancel_, &QPushButton::clicked, this, &TfrmBackup::cancelBackup);
    connect(close_, &QPushButton::clicked, this, &TfrmBackup::closeWindow);
    connect(&job_, &BackupJob::output, this, &TfrmBackup::appendLog);
    // The finished signal is the only path that re-enables the idle buttons after a run.
    connect(&job_, &BackupJob::finished, this, [this] { setRunning(false); });
    setRunning(false);
}

// The folder is read once the base has emptied the plain fields of a window
// shown for the first time.
void TfrmBackup::showEvent(QShowEvent* event)
{
    core::TfrmBase::showEvent(event);
    // std::exchange returns the old flag and sets it, so the INI is read only on the first show.
    if (std::exchange(folderRead_, true))
        return;
    const QString folder =
        core::IniFile::load(iniPath_).value(QStringLiteral("BACKUP"), QStringLiteral("dir"), core::AppConfig::kMissing);
    // The kMissing default tells an absent key apart from an empty one. Without the key, start
    // stays disabled until a folder is picked.
    if (folder == core::AppConfig::kMissing) {
        core::Dialogs::Information(QStringLiteral("Parâmetros do Backup não configurado."), this);
        start_->setEnabled(false);
    } else {
        folder_->setText(folder);
    }
}

void TfrmBackup::setRunning(bool running)
{
    // Close is disabled during a run; closing the window another way still goes through
    // closeEvent, which cancels and waits.
    start_->setEnabled(!running);
    close_->setEnabled(!running);
    cancel_->setEnabled(running);
    pick_->setEnabled(!running);
}

void TfrmBackup::appendLog(const QString& text)
{
    log_->appendPlainText(text);
}

void TfrmBackup::chooseFolder()
{
    // The current text is passed as the picker's starting folder.
    const QString chosen = chooser_(this, folder_->text());
    if (chosen.isEmpty())
        return;
    folder_->setText(chosen);
    // Re-enables start after a missing INI key or typed text disabled it.
    start_->setEnabled(true);
}

bool TfrmBackup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == folder_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys that move focus, confirm, escape, carry Alt or produce no text pass through; any
        // other key counts as typing.
        const bool navigation = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab
            || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape
            || (key->modifiers() & Qt::AltModifier) || key->text().isEmpty();
        if (!navigation) {
            core::Dialogs::Information(
                QStringLiteral("Clique no Ícone ao lado e Selecione a Pasta para Gravação do Backup."), this);
            // The field is cleared so a partly typed path cannot be used, and returning true
            // swallows the key.
            folder_->clear();
            start_->setEnabled(false);
            return true;
        }
    }
    return core::TfrmBase::eventFilter(watched, event);
}

void TfrmBackup::startBackup()
{
    // A second click while a job runs is ignored.
    if (job_.isRunning())
        return;
    log_->clear();
    // Only blank text is refused; whether the folder exists is not checked here.
    if (folder_->text().trimmed().isEmpty()) {
        core::Dialogs::Error(QStringLiteral("Nenhuma Pasta de Destino para o backup foi selecionada.\n\n"
                                            "Selecione uma Pasta para Gravação do Backup."),
                             this);
        return;
    }
    // The backup connects as SYSDBA with the admin password, replacing the main settings' own
    // credentials.
    fb::ConnectionSettings settings = config_.mainSettings();
    settings.password = config_.adminPassword();
    settings.user = QStringLiteral("SYSDBA");
    // The buttons switch before the job starts, and the file name is built from the folder and the
    // injected clock's time.
    setRunning(true);
    job_.start(BackupJob::Kind::Backup, settings, BackupFileName(folder_->text(), clock_()));
}

void TfrmBackup::cancelBackup()
{
    job_.cancel();
}

void TfrmBackup::closeEvent(QCloseEvent* event)
{
    if (job_.isRunning()) {
        job_.cancel();
        // A cancelled job is waited for before the INI is written, so the window never closes with
        // the job still running.
        job_.waitForFinished();
    }
    if (!iniPath_.isEmpty())
        WriteIniValue(iniPath_, QStringLiteral("BACKUP"), QStringLiteral("dir"), folder_->text());
    core::TfrmBase::closeEvent(event);
}

}  // namespace maintenance
