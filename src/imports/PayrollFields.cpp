/*
 * Builds the competence and order fields of the import screens.
 */
#include "imports/PayrollFields.h"

#include "core/TdmPrinc.h"
#include "core/TfrmBase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QPair>

#include <algorithm>

namespace imports {

QLineEdit* NewCompetenceField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("edtCompetencia"));
    // Every position needs a digit, and unfilled positions are drawn as "_".
    field->setInputMask(QStringLiteral("99/9999;_"));
    field->setMaximumWidth(90);
    core::TfrmBase::markDateField(field);
    return field;
}

QComboBox* NewOrderField(core::TdmPrinc& dm, QWidget* parent, bool byDescription)
{
    auto* field = new QComboBox(parent);
    field->setObjectName(QStringLiteral("cbOrdem"));
    core::TfrmBase::markDateField(field);
    field->addItem(QString(), QString());
    core::RecordSet& orders = dm.orders();
    // The shared orders set is opened on demand, before its rows are read.
    if (!orders.isActive())
        dm.openShared(core::SharedSet::Orders);
    QList<QPair<QString, QString>> items;  // description, code
    for (int row = 0; row < orders.rowCount(); ++row)
        items.append({orders.valueAt(row, 1).toString(), orders.valueAt(row, 0).toString()});
    // Pairs sort by description first, then by code among equal descriptions. Without
    // byDescription, the set's own row order is kept.
    if (byDescription)
        std::sort(items.begin(), items.end());
    for (const auto& [description, code] : items)
        field->addItem(code + QStringLiteral(" - ") + description, code);
    return field;
}

}  // namespace imports
