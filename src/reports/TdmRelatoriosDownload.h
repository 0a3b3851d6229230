#pragma once

#include "platform/net/HttpClient.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

class QJsonObject;

namespace core {
class AppConfig;
class TdmPrinc;
}  // namespace core

namespace reports {

// Where and as whom the maker's report template service is reached.
struct ReportServiceSettings {
    QString baseUrl;  // ends in "index.php/"
    QString user = QStringLiteral("TALVIK");
    QString password;  // empty: not configured, nothing is sent
    net::NetSettings net;

    static ReportServiceSettings fromConfig(const core::AppConfig& config);
};

// Told how a download goes; the progress window implements it.
class DownloadProgress {
public:
    virtual ~DownloadProgress() = default;
    virtual void started(int total) = 0;
    virtual void advanced(int done) = 0;
    virtual void finished() = 0;
};

// Downloads the standard report templates changed since the last download
// and stores them in REPORTS, matched by file name whatever its letter case.
// Templates created by users (no file name, PADRAO_RP 0) are never touched.
// Each template and the REPORTS / DATA_ULTIMA_ATUALIZACAO parameter are
// written in one transaction; the parameter only moves forward, and no
// longer moves once a template has failed, so the next download asks for
// that one again.
class TdmRelatoriosDownload {
public:
    static inline const QString kTitle = QStringLiteral("Relatórios");
    static inline const QString kFailure = QStringLiteral("Falha ao atualizar os relatórios");
    static inline const QString kNoUpdates = QStringLiteral("Não existem atualizações para os relatórios.");
    static inline const QString kFound = QStringLiteral(
        "Foram encontradas algumas alterações para os relatórios. Aguarde enquanto o download é efetuado.");
    static inline const QString kParamGroup = QStringLiteral("REPORTS");
    static inline const QString kParamName = QStringLiteral("DATA_ULTIMA_ATUALIZACAO");
    static inline const QString kFirstTime = QStringLiteral("01/01/1901 00:00:00");
    static inline const QString kParamFormat = QStringLiteral("dd/MM/yyyy HH:mm:ss");

    // What the last download did.
    struct Outcome {
        int announced = 0;     // "registros" of the count
        int received = 0;      // template objects received
        int stored = 0;        // templates written
        QStringList failures;  // "<file>: <reason>" of each template not written
        QString error;         // what ended the download early, empty when it ran to its end
        bool loginRefused = false;
    };

    TdmRelatoriosDownload(core::TdmPrinc& dm, ReportServiceSettings settings);

    void setProgress(DownloadProgress* progress) { progress_ = progress; }

    // Runs the download. True when templates were found (also when the
    // service then failed); with `interactive` off no message box is shown.
    bool download(bool interactive);
    const Outcome& outcome() const { return outcome_; }

    // Strict hexadecimal: an even number of digits 0-9, A-F (either case),
    // nothing else; nullopt otherwise (also for an empty text).
    static std::optional<QByteArray> decodeHex(const QString& text);
    // "dd/mm/yyyy hh:mm:ss" (also without seconds or time, or in ISO
    // form); invalid when none fits.
    static QDateTime parseChangeTime(const QString& text);

private:
    void report(bool interactive, const QString& kind, const QString& text);
    // Stores one template object; returns why it was not stored, empty when it was.
    QString store(const QJsonObject& object, bool moveDate);
    QDateTime lastChange();

    core::TdmPrinc& dm_;
    ReportServiceSettings settings_;
    DownloadProgress* progress_ = nullptr;
    Outcome outcome_;
    QDateTime lastChange_;  // the parameter's value during a download
};

}  // namespace reports
