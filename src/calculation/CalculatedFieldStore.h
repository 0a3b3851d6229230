#pragma once

#include <QString>

class QWidget;

namespace core {
class RecordSet;
class TdmPrinc;
}

namespace calculation {

// The main data module's operations on its calculated-fields record set
// (CAMPO_CALCULADO of the current company).
class CalculatedFieldStore {
public:
    explicit CalculatedFieldStore(core::TdmPrinc& dm);

    core::RecordSet& records();
    bool isEditing();
    bool hasRow();

    // Loads the field of that code; only when not editing and the code is
    // above 0. True when the company has it.
    bool Open(int code);
    // A new row with code 0 (numbered when stored).
    void Append();
    // Posts and applies the row; a new row gets the company's highest code
    // + 1 (1 for the first) and the current company. Returns the code.
    int Store();
    // Edit state, when a row is loaded.
    bool Edit();
    // Discards the edit and every pending change.
    void Cancel();
    // Asks the delete question; on "Sim" deletes and applies. True when
    // the row was deleted.
    bool Delete(QWidget* parent = nullptr);
    void Close();

    static QString deleteQuestion();

private:
    int nextCode();

    core::TdmPrinc& dm_;
};

}  // namespace calculation
