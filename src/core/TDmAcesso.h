#pragma once

#include "core/AppConfig.h"
#include "core/RecordSet.h"
#include "platform/firebird/Connection.h"

#include <QDate>
#include <functional>
#include <QString>

namespace core {

// The access data module: the connection to the access database, which holds
// the users, and the user operations of the login and the user register.
class TDmAcesso {
public:
    static inline const QString kSupportUser = QStringLiteral("TALVIK");

    explicit TDmAcesso(AppConfig config) : config_(std::move(config)) {}

    // Where the configuration comes from (the INI beside the executable):
    // with a source, each configure() reads it again, so a corrected INI
    // counts at the next press of the login button.
    void setConfigSource(std::function<AppConfig()> source) { source_ = std::move(source); }

    // Configures the access connection from the configuration. The login
    // runs before the main database is connected and therefore always uses
    // the older client library.
    void configure(bool beforeConnect);
    fb::Connection& connection() { return connection_; }
    const AppConfig& config() const { return config_; }

    // "select * from usuarios", applied to USUARIOS.
    RecordSet& openUsers();
    RecordSet& users() { return users_; }

    // The user's row, or an empty record set when there is none.
    RecordSet findUser(const QString& name);

    // Login check: the support user against the code of the day (only when
    // the installation has a support text), any other against its row.
    bool checkLogin(const QString& user, const QString& password, const QDate& today);

    bool passwordMatches(const QString& user, const QString& password, const QString& stored) const;

    // User register operations; each applies at once.
    void addUser(const QString& user, const QString& password);
    void changePassword(const QString& user, const QString& newPassword);
    // Refuses (returns false) to delete the last user: nobody could log in.
    bool deleteUser(const QString& user);
    int userCount();

private:
    AppConfig config_;
    std::function<AppConfig()> source_;
    fb::Connection connection_;
    RecordSet users_;
};

}  // namespace core
