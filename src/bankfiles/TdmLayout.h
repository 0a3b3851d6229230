#pragma once

#include "bankfiles/LayoutField.h"
#include "core/RecordSet.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace core {
class TdmPrinc;
}

namespace bankfiles {

// The layout of one section of one bank's file (LAYOUT_BANCO), edited as a
// whole and saved in one step.
class TdmLayout {
public:
    // Bank code of the standard CNAB 240 salary-credit template.
    static const QString kTemplateBank;

    explicit TdmLayout(core::TdmPrinc& dm) : dm_(dm) {}

    core::RecordSet& records() { return records_; }

    // Loads the rows of one section and remembers its keys.
    void open(const QString& bank, const QString& fileType, const QString& section);
    void close();
    bool isOpen() const { return records_.isActive(); }
    // Appends a row with the remembered keys and ID_LB = 0.
    void append();
    // Removes the current row from the record set (saved by save()).
    void removeCurrent();
    // Posts a pending edit and applies every change in one transaction;
    // returns the problems of the section as saved (gaps, overlaps, unknown
    // types) for a warning; a database error is raised.
    QStringList save();
    void cancel();

    // The section as it stands in the record set.
    LayoutSection section() const;

    // Banks of general table 09 (name, code), by name.
    QList<QPair<QString, QString>> banks();
    // Banks that have layout rows (the template first), as copy sources.
    QStringList layoutBanks();
    // Rows that bank `target` already has.
    int rowCount(const QString& bank);
    // Replaces every layout row of `target` with a copy of `source`'s, in
    // one transaction; returns the rows copied.
    int copyLayout(const QString& source, const QString& target);

private:
    core::TdmPrinc& dm_;
    core::RecordSet records_;
    QString bank_;
    QString fileType_;
    QString section_;
};

}  // namespace bankfiles
