#pragma once

#include "platform/firebird/Params.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace core {
class TdmPrinc;
}

namespace imports {

// The fields of "Exportar Folha de Pagamento para Imprimir Cheques".
struct TFiltrosExportaCheque {
    QString competence;       // "mm/yyyy"
    QString order;            // code of general table "CO"
    QString employees;        // codes separated by commas
    bool exceptEmployees = false;
    bool orderByCode = false;  // list by code; file names start with the code
};

// One sheet of the list.
struct ChequeRow {
    bool selected = true;  // SELEC
    int employee = 0;      // CODFUNC
    QString name;          // NOMEFUNC
    QString competence;
    QString order;
    qint64 cents = 0;      // VALOR: credits minus debits
    QString cpf;           // CPFFUNC, as stored
};

struct ChequeQuery {
    QString sql;
    fb::Params params;
};

// What an export did.
struct ChequeExportResult {
    QString folder;
    QStringList files;            // in list order
    QList<ChequeRow> notPositive;  // ticked rows left out: net of 0 or less
};

// The sheets of one competence and order of the current company's active
// employees, and their cheque files under the program's folder.
class TdmExportaCheque {
public:
    // `numbers` gives the amounts' decimal separator: the workstation's, as
    // the cheque-printing program on the same machine reads them.
    TdmExportaCheque(core::TdmPrinc& dm, QString programFolder, QLocale numbers = WorkstationNumbers());

    // The workstation's regional settings; a machine left on the bare "C"
    // locale gets the Brazilian ones the rest of the program shows.
    static QLocale WorkstationNumbers();

    // Checks the fields in the screen's order; raises payroll::RuleError
    // with the message and the field ("COMPETENCIA", "ORDEM",
    // "FUNCIONARIOS").
    static void Validate(const TFiltrosExportaCheque& filters);
    // The list's statement; the code list is bound as whole numbers.
    static ChequeQuery BuildQuery(const TFiltrosExportaCheque& filters, int company);

    // Validates and reads the list.
    QList<ChequeRow> Search(const TFiltrosExportaCheque& filters);

    // program folder/Cheques/mm_yyyy
    QString ChequeFolder(const QString& competence) const;
    // The file name of each row, in order. Rows whose names would give the
    // same file (letter case aside, as on the operators' disks) all get
    // their code in front, so no cheque of the export replaces another.
    static QStringList FileNames(const QList<ChequeRow>& rows, bool orderByCode);

    // Creates the folder and writes one file per ticked row with a positive
    // net; rows of 0 or less are returned, not written. Raises
    // ChequeWriteError at the first folder or file that cannot be written;
    // the files written before it stay whole.
    ChequeExportResult Export(const TFiltrosExportaCheque& filters, const QList<ChequeRow>& rows);

    // The operator's list of the rows an export left out.
    static QString NotPositiveMessage(const QList<ChequeRow>& rows);

    const QString& programFolder() const { return programFolder_; }
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }
    void setNumberLocale(const QLocale& numbers) { numbers_ = numbers; }

private:
    core::TdmPrinc& dm_;
    QString programFolder_;
    QLocale numbers_;
};

}  // namespace imports
