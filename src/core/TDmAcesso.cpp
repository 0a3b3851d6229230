/*
 * Keeps the access connection in step with the configuration and runs the user operations on the
 * usuarios table. Lookups and counts query the database directly. Adding, changing and deleting go
 * through the users_ record set, which is opened on first use and applied at once.
 */
#include "core/TDmAcesso.h"

#include "core/Password.h"

namespace core {

void TDmAcesso::configure(bool beforeConnect)
{
    // With a source, the configuration is read again at every call, before the settings are
    // derived from it.
    if (source_)
        config_ = source_();
    const fb::ConnectionSettings settings = config_.accessSettings(beforeConnect);
    const fb::ConnectionSettings& current = connection_.settings();
    // New settings are given only when the address, password or client library changed. Other
    // fields of the settings are not compared.
    if (current.address != settings.address || current.password != settings.password
        || current.clientLibrary != settings.clientLibrary)
        connection_.setSettings(settings);
}

RecordSet& TDmAcesso::openUsers()
{
    users_.open(connection_, QStringLiteral("select * from usuarios"));
    users_.setTableName(QStringLiteral("USUARIOS"));
    users_.setKeyFields(QStringLiteral("NOME_US"));
    return users_;
}

RecordSet TDmAcesso::findUser(const QString& name)
{
    // The name is bound as :usuario. No match gives an empty record set.
    RecordSet row(connection_.query(QStringLiteral("select * from usuarios u where u.nome_us = :usuario"),
                                    {{QStringLiteral("usuario"), name}}));
    row.setTableName(QStringLiteral("USUARIOS"));
    return row;
}

bool TDmAcesso::passwordMatches(const QString& user, const QString& password, const QString& stored) const
{
    return CheckPassword(user, password, stored);
}

bool TDmAcesso::checkLogin(const QString& user, const QString& password, const QDate& today)
{
    FormataSenha(user, password);  // refuses an empty name or password with its message
    const RecordSet row = findUser(user);
    // The row is read first but not used for the support user, whose password is the day's code
    // derived from the support text. Without a support text, this login always fails.
    if (user == kSupportUser) {
        const QString maker = config_.supportText();
        return !maker.isEmpty() && password == SupportCodeOfDay(maker, today);
    }
    if (row.isEmpty())
        return false;
    return CheckPassword(user, password, row.value(QStringLiteral("SENHA_US")).toString());
}

void TDmAcesso::addUser(const QString& user, const QString& password)
{
    // Reuses an open users list, so rows left pending by an earlier failed apply are still in it.
    RecordSet& users = users_.isActive() ? users_ : openUsers();
    users.append();
    users.setValue(QStringLiteral("NOME_US"), user);
    users.setValue(QStringLiteral("SENHA_US"), StorePassword(user, password));
    users.post();
    // On failure the row stays pending in the list, as the operator typed it.
    users.applyUpdates(connection_);
}

void TDmAcesso::changePassword(const QString& user, const QString& newPassword)
{
    RecordSet& users = users_.isActive() ? users_ : openUsers();
    // An unknown user is ignored without a message.
    if (!users.locate(QStringLiteral("NOME_US"), user))
        return;
    users.setValue(QStringLiteral("SENHA_US"), StorePassword(user, newPassword));
    users.post();
    users.applyUpdates(connection_);
}

int TDmAcesso::userCount()
{
    return connection_.query(QStringLiteral("select count(*) from usuarios")).scalar(0).toInt();
}

bool TDmAcesso::deleteUser(const QString& user)
{
    RecordSet& users = users_.isActive() ? users_ : openUsers();
    if (!users.locate(QStringLiteral("NOME_US"), user))
        return false;
    // The count comes from the database, so rows pending in the list do not count. A single
    // remaining user is never deleted.
    if (userCount() <= 1)
        return false;
    users.remove();
    users.applyUpdates(connection_);
    return true;
}

}  // namespace core
