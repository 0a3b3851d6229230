#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace core {

// Every message box and yes/no question of the program goes through here,
// so tests can capture the texts and answer the questions.
class DialogService {
public:
    virtual ~DialogService() = default;
    virtual void error(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void warning(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
    // True only for "Sim".
    virtual bool question(QWidget* parent, const QString& title, const QString& text, bool defaultNo) = 0;
};

class Dialogs {
public:
    // The service in use; the real message boxes unless one is installed.
    static DialogService& service();
    // Installs a service (tests); nullptr restores the message boxes.
    static void install(DialogService* service);

    // "Erro" box with the error icon.
    static void ShowError(const QString& text, QWidget* parent = nullptr);
    // "Confirmação" box with Sim/Não; true only for Sim. Every caller asks
    // before something it cannot undo, so "Não" is the default button.
    static bool Confirm(const QString& text, QWidget* parent = nullptr, bool defaultNo = true);
    static void Information(const QString& text, QWidget* parent = nullptr, const QString& title = QString());
    static void Warning(const QString& text, QWidget* parent = nullptr, const QString& title = QString());
    static void Error(const QString& text, QWidget* parent = nullptr, const QString& title = QString());
    static bool Question(const QString& text, QWidget* parent = nullptr, const QString& title = QString(),
                         bool defaultNo = false);
};

// Test double: records every box and answers questions from a queue
// (default answer when the queue is empty).
class DialogRecorder : public DialogService {
public:
    struct Entry {
        QString kind;  // "error", "warning", "information", "question"
        QString title;
        QString text;
        bool defaultNo = false;  // questions: "Não" was the default button
    };

    DialogRecorder() { Dialogs::install(this); }
    ~DialogRecorder() override { Dialogs::install(nullptr); }

    void error(QWidget*, const QString& title, const QString& text) override { entries.push_back({"error", title, text}); }
    void warning(QWidget*, const QString& title, const QString& text) override
    {
        entries.push_back({"warning", title, text});
    }
    void information(QWidget*, const QString& title, const QString& text) override
    {
        entries.push_back({"information", title, text});
    }
    bool question(QWidget*, const QString& title, const QString& text, bool defaultNo) override
    {
        entries.push_back({"question", title, text, defaultNo});
        if (answers.isEmpty())
            return defaultAnswer;
        return answers.takeFirst();
    }

    QStringList texts() const
    {
        QStringList out;
        for (const auto& e : entries)
            out << e.text;
        return out;
    }
    QString last() const { return entries.empty() ? QString() : entries.back().text; }
    void clear() { entries.clear(); }

    std::vector<Entry> entries;
    QList<bool> answers;
    bool defaultAnswer = true;
};

// Splits `text` at `delimiter` and appends the trimmed, non-empty pieces.
void SplitText(const QString& text, const QString& delimiter, QStringList& list);

}  // namespace core
