/*
 * Loads the Firebird client library with dlopen once per process and keeps its master, dispatcher
 * and util interfaces. It also turns an FbException's status vector into an fb::Error carrying the
 * formatted text, the leading gds code and every gds code found.
 */
#include "platform/firebird/Client.h"

#include "platform/firebird/Error.h"

#include <firebird/Interface.h>

#include <QMutex>
#include <QStringList>

#include <dlfcn.h>

namespace fb {

QString Client::libraryNameForVersion(const QString& serverVersion)
{
    // "3" gives libfbclient.so.2; any other value, empty included, gives libfbclient.so.
    return serverVersion == QLatin1String("3") ? QStringLiteral("libfbclient.so.2") : QStringLiteral("libfbclient.so");
}

Client& Client::load(const QString& libraryName)
{
    static QMutex mutex;
    static Client* client = nullptr;
    // The first successful call creates the client; later calls return it whatever name they pass.
    QMutexLocker lock(&mutex);
    if (client)
        return *client;

    QStringList candidates;
    if (!libraryName.isEmpty())
        candidates << libraryName;
    // The requested name is tried first, then the two defaults, and the reasons of all failed
    // attempts are gathered for the error.
    candidates << QStringLiteral("libfbclient.so.2") << QStringLiteral("libfbclient.so");
    void* handle = nullptr;
    QString loaded;
    QString failures;
    for (const QString& name : candidates) {
        // RTLD_NOW resolves every symbol at load time, so a broken library fails here; RTLD_GLOBAL
        // shares its symbols with libraries loaded later.
        handle = dlopen(name.toLocal8Bit().constData(), RTLD_NOW | RTLD_GLOBAL);
        if (handle) {
            loaded = name;
            break;
        }
        failures += QString::fromLocal8Bit(dlerror()) + u'\n';
    }
    if (!handle)
        throw Error(QStringLiteral("Não foi possível carregar a biblioteca cliente do Firebird:\n") + failures);

    using MasterFn = Firebird::IMaster* (*)();
    // Only Firebird 3 and later clients export this entry point, so its absence rejects older
    // libraries.
    auto getMaster = reinterpret_cast<MasterFn>(dlsym(handle, "fb_get_master_interface"));
    if (!getMaster)
        throw Error(QStringLiteral("A biblioteca %1 não é um cliente Firebird 3.").arg(loaded));

    // The client and the library handle are kept for the rest of the process.
    auto* c = new Client;
    c->master_ = getMaster();
    c->provider_ = c->master_->getDispatcher();
    c->util_ = c->master_->getUtilInterface();
    c->libraryName_ = loaded;
    client = c;
    return *client;
}

QString Client::formatStatus(Firebird::IStatus* status) const
{
    // Text longer than the 4096-byte buffer is cut by formatStatus.
    char buffer[4096];
    util_->formatStatus(buffer, sizeof buffer, status);
    return QString::fromUtf8(buffer);
}

void Client::raise(const Firebird::FbException& e) const
{
    Firebird::IStatus* status = e.getStatus();
    const intptr_t* errors = status->getErrors();
    // The gds code is the vector's first value when the vector starts with isc_arg_gds; otherwise
    // it is 0.
    const long gds = (errors && errors[0] == isc_arg_gds) ? long(errors[1]) : 0;
    QList<long> codes;
    // Walk the status vector: (argument kind, value) pairs, strings with a length
    // carry two values.
    for (const intptr_t* p = errors; p && *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        if (kind == isc_arg_gds)
            codes << long(*p);
        p += (kind == isc_arg_cstring) ? 2 : 1;
    }
    // Always throws; it never returns normally.
    throw Error(formatStatus(status), gds, codes);
}

}  // namespace fb
