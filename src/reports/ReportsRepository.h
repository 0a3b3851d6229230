#pragma once

#include "core/RecordSet.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace fb {
class Connection;
}

namespace reports {

// A stored sort of one data set of a template (table REPORTS_ORDENACAO).
struct SortRow {
    int id = 0;  // 0 while not yet written
    int report = 0;
    QString dataSetName;
    QString sortText;
    bool changed = false;  // to be written by the next save
};

// One template row as a run needs it.
struct TemplateRow {
    bool found = false;
    int code = 0;
    QByteArray content;
    QString order;
    QString description;
    int standard = 0;  // PADRAO_RP
};

// Reads and writes the report templates of table REPORTS and their stored
// sorts. Every value is bound as a parameter.
class ReportsRepository {
public:
    explicit ReportsRepository(fb::Connection& connection) : connection_(connection) {}

    // "select * from REPORTS where FORMULARIO_RP=:FORM order by DESCRICAO_RP"
    core::RecordSet templatesOf(const QString& screenKey);
    TemplateRow load(int code);
    // The template whose file name is `fileName`; empty when none.
    QByteArray loadByFileName(const QString& fileName);
    bool descriptionExists(const QString& screenKey, const QString& description);

    QList<SortRow> sortRows(int code);
    // Inserts the rows without id and updates the changed ones.
    void writeSortRows(QList<SortRow>& rows);

    // Replaces a user template's content and sort text (DTALTER_RP: now).
    void replace(int code, const QByteArray& content, const QString& order);
    // Creates a user template with the given sort rows copied to it, in one
    // transaction; returns the new code.
    int create(const QString& screenKey, const QString& description, const QByteArray& content, const QString& order,
               const QString& user, const QList<SortRow>& sortRows);

private:
    fb::Connection& connection_;
};

}  // namespace reports
