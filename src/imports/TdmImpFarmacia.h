#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace core {
class TdmPrinc;
}

namespace imports {

// One line of the pharmacy file.
struct PharmacyRow {
    QString cpf;
    QString nome;
    QString mesAno;
    qint64 cents = 0;      // VALOR
    int employee = 0;      // CODIGO_FUNCIONARIO
    int sheet = 0;         // CODIGO_FOLHA
    QString problem;       // INCONSISTENCIAS, up to 200 characters

    bool hasProblem() const { return !problem.isEmpty(); }
};

// The fields the screen gives.
struct PharmacyRequest {
    QString file;
    QString competence;
    QString order;
    QString entryType;  // as typed
};

// Pharmacy purchases read from a fixed-width text file and written as
// lines of one entry type into the employees' existing sheets.
class TdmImpFarmacia {
public:
    static const QString kNotFound;
    static const QString kOtherCompetence;
    static const QString kNoSheet;
    static const QString kInvalidAmount;

    explicit TdmImpFarmacia(core::TdmPrinc& dm) : dm_(dm) {}

    // The checks before the file is read, in the screen's order; raises
    // payroll::RuleError with the message and the field ("ARQUIVO",
    // "COMPETENCIA", "ORDEM", "TIPO"). Returns the entry type's code.
    int Validate(const PharmacyRequest& request);

    // Splits one file line into its fields (positions counted in
    // characters); the amount is checked by Read.
    static PharmacyRow SplitLine(const QString& line);

    // Every line after the heading as a row, checked in order: employee of
    // the current company by CPF (the one that has a sheet of the
    // competence and order first), competence of the line, the employee's
    // sheet, the amount. The request is the one Validate accepted.
    QList<PharmacyRow> Read(const PharmacyRequest& request);

    // Writes every row without a problem, each in a transaction of its own
    // with its audit row: the first line of the entry type in the sheet gets
    // the amount, or a line is added after the last. A sheet deleted since
    // the file was read is skipped and listed in vanished(). Returns the
    // rows written; on a database error the rows before it stay written and
    // the error is raised.
    int Save(const QList<PharmacyRow>& rows, const QString& competence, int entryType);
    const QList<PharmacyRow>& vanished() const { return vanished_; }
    // The operator's message about the rows of vanished().
    static QString vanishedMessage(const QList<PharmacyRow>& rows);

private:
    core::TdmPrinc& dm_;
    QList<PharmacyRow> vanished_;
};

}  // namespace imports
