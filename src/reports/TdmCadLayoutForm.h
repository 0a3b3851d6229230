#pragma once

#include "core/RecordSet.h"

#include <QString>

namespace core {
class TdmPrinc;
}

namespace reports {

// Data module of the form layout register: one row of LAYOUT_FORMULARIOS
// at a time, for the current company.
class TdmCadLayoutForm {
public:
    static inline const QString kFileRequired = QStringLiteral("O campo Arquivo deve ser preenchido");
    static inline const QString kDescriptionRequired = QStringLiteral("O campo Descrição deve ser preenchido");

    explicit TdmCadLayoutForm(core::TdmPrinc& dm);

    // "select * from LAYOUT_FORMULARIOS f where f.codigo_lf = :codigo"
    void open(int code);
    // A new row with CODIGO_LF 0 and EMPRESA_LF = the current company.
    void newLayout();
    // Edits the loaded row; with none, starts a new one.
    void edit();
    // Checks the row (both messages can appear), takes a code for a new row,
    // replaces the bytes with the chosen file's when one is given, posts and
    // applies. False when the checks fail (the row stays in editing). A file
    // that cannot be read raises LayoutFileError; nothing is saved.
    bool save(const QString& filePath = QString());
    // Asks "Tem certeza que deseja excluir o formulário <file> ?"; on yes
    // deletes and applies. True when deleted.
    bool remove();
    void cancel();

    core::RecordSet& records() { return records_; }
    bool hasRow() const { return records_.isActive() && records_.rowCount() > 0; }
    bool isEditing() const;
    int currentCode() const;
    QString text(const QString& field) const;
    void setText(const QString& field, const QString& value);

private:
    core::TdmPrinc& dm_;
    core::RecordSet records_;
};

}  // namespace reports
