#pragma once

#include <QList>
#include <QString>

namespace core {
class TdmPrinc;
}

namespace bankfiles {

// One sheet marked with a remittance.
struct RemittanceSheet {
    int sheet = 0;
    QString name;        // NOME_FU
    QString competence;  // COMPETENCIA_FL
    QString order;       // ORDEM_FL
};

// "Cancelar Remessa": releases the sheets of the current company that carry
// a remittance file's name.
class TdmCancelarRemessa {
public:
    explicit TdmCancelarRemessa(core::TdmPrinc& dm) : dm_(dm) {}

    // The sheets of the current company marked with that name.
    QList<RemittanceSheet> Search(const QString& remittance);
    // Clears the mark and the transaction identifier of exactly the listed
    // sheets, in one transaction, writing an audit row per sheet with the
    // old name. A listed sheet that no longer carries the name refuses the
    // whole cancellation (RemittanceError). Returns the sheets released.
    int Cancel(const QString& remittance, const QList<RemittanceSheet>& sheets);

private:
    core::TdmPrinc& dm_;
};

}  // namespace bankfiles
