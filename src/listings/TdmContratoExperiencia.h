#pragma once

#include "core/RecordSet.h"
#include "platform/firebird/ResultSet.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace core {
class TdmPrinc;
}

namespace listings {

// The data of the hiring documents: the document kinds, the document record
// of one employee (row, company data, long dates, amount in words) and the
// notice dates stored when a notice is printed.
class TdmContratoExperiencia {
public:
    static inline const QString kScreenKey = QStringLiteral("frmContratoExperiencia");
    static inline const QString kEmployeeDataSet = QStringLiteral("frxFunc");

    struct Kind {
        int id = 0;
        QString name;
        QString file;
        bool isNotice() const { return name.contains(QStringLiteral("AVISO")); }
    };

    explicit TdmContratoExperiencia(core::TdmPrinc& dm) : dm_(dm) {}

    QList<Kind> kinds();
    std::optional<Kind> kind(int id);
    // The employee's name in the current company; empty when there is none.
    QString employeeName(int code);

    // The document record of the employee on `today`; nullopt when the
    // employee does not exist in the current company. For a notice kind the
    // empty notice dates of the row are filled and stored first.
    std::optional<fb::ResultSet> buildRecord(int code, const Kind& kind, const QDate& today);

    // Notice days for `days` between notice start and admission: 30 plus
    // three per year of service counted as the law's table does.
    static int noticeDays(int days);
    // "05 de março de 2024"; empty for no date.
    static QString longDate(const QDate& date);

private:
    core::TdmPrinc& dm_;
};

}  // namespace listings
