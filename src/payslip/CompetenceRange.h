#pragma once

#include <QString>

#include <optional>

namespace payslip {

// A range of competences ("mm/yyyy") matched by year and month: both ends
// become "yyyymm" keys, which sort in calendar order, and the stored
// competence is turned into the same key inside the query.
class CompetenceRange {
public:
    // "03/2024" -> "202403"; nothing when the text is not a month of a year.
    static std::optional<QString> key(const QString& competence);

    // Raises PayslipFilterError for a competence that is not a month or a
    // final competence before the initial one.
    CompetenceRange(const QString& initial, const QString& final);

    const QString& initialKey() const { return initial_; }
    const QString& finalKey() const { return final_; }

    // The condition on FOLHA (alias FL), with :COMPET_INICIAL and :COMPET_FINAL.
    static QString condition();

private:
    QString initial_;
    QString final_;
};

}  // namespace payslip
