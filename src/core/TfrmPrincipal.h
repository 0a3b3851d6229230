#pragma once

#include "core/BackupReminder.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>

#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QTimer;

namespace core {

class AppConfig;
class TdmPrinc;
class TfrmAvisoBackup;

// The main window "Lumar RECIBO": the menu, the frame of the working windows
// (one per kind), the status bar and the backup reminder.
class TfrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    // Builds a working window; the main window owns it from then on.
    using WindowFactory = std::function<QWidget*()>;
    // A command without a window of its own (runs at once).
    using Action = std::function<void()>;

    TfrmPrincipal(TdmPrinc& dm, const AppConfig& config, const QString& executablePath, QWidget* parent = nullptr);
    ~TfrmPrincipal() override;

    // Connects a menu command (by its caption) to a window or an action;
    // commands without one stay disabled.
    void registerWindow(const QString& command, WindowFactory factory);
    void registerAction(const QString& command, Action action);

    QAction* command(const QString& caption) const { return commands_.value(caption); }
    QMenu* folhaEscritural() const { return folhaEscritural_; }
    QMdiArea* mdiArea() const { return mdi_; }
    // Opens the command's working window, or shows the one already open.
    QWidget* openWindow(const QString& command);
    QList<QWidget*> workingWindows() const;

    void alterarEmpresa();
    // The company search "Selecionar Empresa"; the choice becomes the
    // current company. Also asked after the current company was deleted.
    void chooseCompany();
    void refreshCompanyLabel();
    // The reminder's 30-second tick; every 21st runs the check.
    void reminderTick();
    void runReminderCheck();
    TfrmAvisoBackup* reminder() const { return reminder_; }

    QLabel* companyLabel() const { return company_; }
    QLabel* userLabel() const { return user_; }
    QLabel* versionLabel() const { return version_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    QAction* addCommand(QMenu* menu, const QString& caption);
    void buildStatusBar(const QString& executablePath);

    TdmPrinc& dm_;
    QMdiArea* mdi_;
    QHash<QString, QAction*> commands_;
    QHash<QMenu*, QSet<QChar>> mnemonics_;  // letters taken per menu (nullptr: the menu bar)
    QHash<QString, WindowFactory> factories_;
    QHash<QString, QPointer<QMdiSubWindow>> open_;
    QMenu* folhaEscritural_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* company_ = nullptr;
    QLabel* user_ = nullptr;
    QTimer* timer_;
    ReminderTicker ticker_;
    QPointer<TfrmAvisoBackup> reminder_;
};

// The backup reminder: a borderless window on top with the paragraphs and
// a close button "X".
class TfrmAvisoBackup : public QWidget {
    Q_OBJECT
public:
    TfrmAvisoBackup(const QStringList& paragraphs, QWidget* parent = nullptr);
    QString text() const;

private:
    QString text_;
};

}  // namespace core
