#pragma once

#include "bankfiles/GenerationContext.h"
#include "bankfiles/TFiltrosGeracaoArquivos.h"
#include "platform/firebird/Params.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace core {
class TdmPrinc;
}
namespace textprinter {
class TextPrinter;
}

namespace bankfiles {

// The statement of the sheet list and its parameters.
struct RemittanceQuery {
    QString sql;
    fb::Params params;
};

// What a finished run wrote.
struct RemittanceResult {
    QString path;        // folder and name
    QString fileName;    // the mark stored in FOLHA.REMESSA_FL
    QList<SheetRow> paid;
    qint64 totalCents = 0;
    QDate today;
    QDate debitDate;
    int sequenceDigit = 0;
    qint64 lot = 0;
};

// "Geração de Arquivos": lists the unpaid sheets of a month and order and
// writes the remittance file of the ticked ones.
class TdmGeracaoArquivos {
public:
    TdmGeracaoArquivos(core::TdmPrinc& dm, QString programFolder);

    // Checks the fields in the screen's order; raises RemittanceError naming
    // the field ("COMPETENCIA", "CONTA", "DATA_DEBITO").
    static void Validate(const TFiltrosGeracaoArquivos& filters);
    // Typed code lists are parsed and bound: employee codes as whole
    // numbers, bank codes as up to three digits (padded to three). A bad
    // item raises RemittanceError naming it ("FUNCIONARIOS", "BANCOS").
    static RemittanceQuery BuildQuery(const TFiltrosGeracaoArquivos& filters, int company);

    // Validates and lists the sheets, in ascending sheet code, all unticked.
    QList<SheetRow> Load(const TFiltrosGeracaoArquivos& filters);

    // Writes the file of the ticked rows, all or nothing: every record is
    // built in memory and written to a temporary file beside the target;
    // then, in one transaction holding the account row, the sheets still
    // unpaid are marked, the account advances, the file is renamed into
    // place and the transaction commits. Any failure removes the file and
    // rolls everything back; it is raised as RemittanceError.
    RemittanceResult Generate(int account, const QString& order, const QDate& debitDate, const QList<SheetRow>& rows);

    // "Today": the server's clock unless replaced (tests).
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    // Asked before an existing file of the same name is replaced; without
    // an answer the run is refused.
    void setConfirmOverwrite(std::function<bool(const QString& path)> confirm) { confirmOverwrite_ = std::move(confirm); }
    // Called at the named stages of a run ("file-written", "before-commit");
    // a test throws from it to check that nothing is left behind.
    void setStageHook(std::function<void(const QString& stage)> hook) { stageHook_ = std::move(hook); }
    // Told each sheet whose records are built.
    void setProgress(std::function<void(int done, int total)> progress) { progress_ = std::move(progress); }

    // The listing of the paid sheets on a 136-column, 66-line page.
    static void PrintListing(textprinter::TextPrinter& printer, const RemittanceResult& result);

    // The folder of the account's files: its own, else parameter
    // LOCAL_REMESSA, else the program's folder.
    QString RemittanceFolder(const QString& accountFolder);

private:
    core::TdmPrinc& dm_;
    QString programFolder_;
    std::function<QDateTime()> clock_;
    std::function<bool(const QString&)> confirmOverwrite_;
    std::function<void(const QString&)> stageHook_;
    std::function<void(int, int)> progress_;
};

// Only the letters and digits of a typed text (file name parts).
QString FileNamePart(const QString& text);

}  // namespace bankfiles
