#pragma once

class QComboBox;
class QLineEdit;
class QWidget;

namespace core {
class TdmPrinc;
}

namespace imports {

// The competence field of the screens that work on many sheets at once:
// "mm/yyyy" typed over a mask, kept when the window is first shown.
QLineEdit* NewCompetenceField(QWidget* parent);

// The order field: an empty first item, then "code - description" of every
// row of general table "CO", the code as the item's data; by code or, when
// asked, by description.
QComboBox* NewOrderField(core::TdmPrinc& dm, QWidget* parent, bool byDescription = false);

}  // namespace imports
