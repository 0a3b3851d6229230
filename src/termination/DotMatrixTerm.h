#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace textprinter {
class TextPrinter;
}

namespace termination {

struct TermItem {
    QString description;
    double quantity = 0;
    double value = 0;
    QString debCred;  // "C" earning, "D" deduction; anything else is not printed
};

// Everything the printed term shows.
struct TermData {
    // Company.
    QString companyName;
    QString companyCnpj;  // digits
    QString companyAddress;
    QString companyCity;
    QString companyState;
    QString companyDistrict;
    QString companyPostalCode;
    // Employee.
    QString employeeName;
    QString bankCode;
    QString bankDescription;
    QString agency;
    QString ctps;
    QString ctpsSeries;
    QString functionDescription;
    QString pis;
    QDate birthDate;
    // Termination.
    QDate admission;
    QDate separation;
    QDate notice;
    double salary = 0;
    QString noticeType;
    QString noticeTypeDescription;
    QList<TermItem> items;  // in stored order
};

// The 136-column termination term ("TERMO DE RESCISÃO DO CONTRATO DE
// TRABALHO") on 66-line pages at 17 characters per inch. One page holds 11
// earnings and 10 deductions; more continue on further pages, each a whole
// form, with the totals on the last.
class DotMatrixTerm {
public:
    static constexpr int kPageLength = 66;
    static constexpr int kColumns = 136;
    static constexpr int kEarningsPerPage = 11;
    static constexpr int kDeductionsPerPage = 10;
    static inline const QString kTitle = QStringLiteral("Impressão da Rescisão");

    // 66 lines of 136 columns, 17 cpi, accents transliterated, the title.
    static void configure(textprinter::TextPrinter& printer);
    // Prints the term on the open printer.
    static void print(textprinter::TextPrinter& printer, const TermData& data);
};

}  // namespace termination
