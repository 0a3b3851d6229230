#pragma once

#include "platform/textprinter/LayoutFiles.h"

#include <QDate>
#include <QString>

#include <array>

namespace payslip {

// One printed payslip page: every text already formatted.
struct TRegRecibo {
    static constexpr int kSlots = 12;

    struct Slot {
        QString desc;  // DESC_nn
        QString qtde;  // QTDE_nn
        QDate data;    // DATA_nn
        QString cred;  // CRED_nn
        QString deb;   // DEB_nn
    };

    QString nomeEmpresa;        // NOME_EMPRESA
    QString cnpjEmpresa;        // CNPJ_EMPRESA
    QString competencia;        // COMPETENCIA
    int codFuncionario = 0;     // COD_FUNCIONARIO
    QString nomeFuncionario;    // NOME_FUNCIONARIO
    QString funcaoFuncionario;  // FUNCAO_FUNCIONARIO
    std::array<Slot, kSlots> items;
    QString totCred;            // TOT_CRED
    QString totDeb;             // TOT_DEB
    QString totSaldo;           // TOT_SALDO
    QString salarioBase;        // SALARIO_BASE
    int numFolhaAtual = 0;      // NUM_FOLHA_ATUAL
    int totalFolhas = 0;        // TOTAL_FOLHAS
    QString mensagem;           // MENSAGEM

    // The record as a data-file record, under the field names above
    // (dates as "dd/mm/yyyy", empty when unset).
    textprinter::LayoutRecord toLayoutRecord() const;
};

}  // namespace payslip
