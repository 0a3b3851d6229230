#pragma once

#include "core/RecordSetModel.h"
#include "core/TDmAcesso.h"
#include "core/TfrmBase.h"

#include <memory>

class QTableView;

namespace core {

// "Cadastro de Usuário": the users of the access database with "Novo
// Usuario", "Excluir Usuario", "Alterar Senha" and "Fechar". It keeps an
// access connection of its own while open.
class TfrmCadUsuario : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmCadUsuario(const AppConfig& config, QWidget* parent = nullptr);

    TDmAcesso& access() { return *access_; }
    QTableView* grid() const { return grid_; }
    QString selectedUser() const;

    void newUser();
    void deleteUser();
    void changePassword();
    void reload();

private:
    std::unique_ptr<TDmAcesso> access_;
    RecordSetModel model_;
    QTableView* grid_;
};

}  // namespace core
