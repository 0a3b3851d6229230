/*
 * Runs backup and restore through the engine's service manager and polls their verbose output. The
 * constructor attaches to the service manager on the host taken from the address. `startBackup`
 * and `startRestore` each build a start block and hand it to `start`. The caller then calls
 * `readLine` repeatedly until it returns `Finished`; after the output runs dry, `readLine`
 * consults `stillRunning`. `detach` ends the attachment and is also run by the destructor.
 */
#include "platform/firebird/ServiceManager.h"

#include "platform/firebird/Client.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/StatusScope.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <chrono>
#include <thread>

namespace fb {

namespace {

// The bytes are copied so the caller can `dispose` the builder, which owns the buffer, right
// after.
QByteArray bufferOf(Firebird::IXpbBuilder* builder, Firebird::ThrowStatusWrapper* st)
{
    return QByteArray(reinterpret_cast<const char*>(builder->getBuffer(st)), int(builder->getBufferLength(st)));
}

int readLength(const unsigned char* p)
{
    // Two-byte little-endian length as the info buffers carry it. For example, bytes 0x10 0x01
    // give 16 + 256 = 272.
    return int(p[0]) | (int(p[1]) << 8);
}

}  // namespace

bool IsEmbeddedAddress(const QString& address)
{
    // "C:\..." style drive letters do not occur here; any colon means host:path.
    return !address.contains(u':');
}

// For a server address the host part up to and including the colon is kept. For example,
// "srv/3050:/data/x.fdb" attaches to "srv/3050:service_mgr", and an embedded path gets plain
// "service_mgr".
ServiceManager::ServiceManager(const ConnectionSettings& settings) : settings_(settings)
{
    client_ = &Client::load(settings_.clientLibrary);
    QString name = QStringLiteral("service_mgr");
    if (!IsEmbeddedAddress(settings_.address))
        name = settings_.address.left(settings_.address.indexOf(u':') + 1) + name;
    detail::StatusScope status(*client_);
    const QByteArray spb = status.call([&](auto* st) {
        Firebird::IXpbBuilder* b = client_->util()->getXpbBuilder(st, Firebird::IXpbBuilder::SPB_ATTACH, nullptr, 0);
        b->insertString(st, isc_spb_user_name, settings_.user.toUtf8().constData());
        // As in the connection block, an empty password is left out instead of being sent empty.
        if (!settings_.password.isEmpty())
            b->insertString(st, isc_spb_password, settings_.password.toUtf8().constData());
        QByteArray bytes = bufferOf(b, st);
        b->dispose();
        return bytes;
    });
    service_ = status.call([&](auto* st) {
        return client_->provider()->attachServiceManager(st, name.toUtf8().constData(), unsigned(spb.size()),
                                                         reinterpret_cast<const unsigned char*>(spb.constData()));
    });
}

ServiceManager::~ServiceManager()
{
    try {
        detach();
    } catch (...) {
        // Nothing useful to report while being destroyed.
    }
}

void ServiceManager::startBackup(const QString& database, const QString& backupFile)
{
    detail::StatusScope status(*client_);
    const QByteArray spb = status.call([&](auto* st) {
        Firebird::IXpbBuilder* b = client_->util()->getXpbBuilder(st, Firebird::IXpbBuilder::SPB_START, nullptr, 0);
        b->insertTag(st, isc_action_svc_backup);
        b->insertString(st, isc_spb_dbname, database.toUtf8().constData());
        b->insertString(st, isc_spb_bkp_file, backupFile.toUtf8().constData());
        b->insertTag(st, isc_spb_verbose);
        QByteArray bytes = bufferOf(b, st);
        b->dispose();
        return bytes;
    });
    start(spb);
}

void ServiceManager::startRestore(const QString& backupFile, const QString& database)
{
    detail::StatusScope status(*client_);
    const QByteArray spb = status.call([&](auto* st) {
        Firebird::IXpbBuilder* b = client_->util()->getXpbBuilder(st, Firebird::IXpbBuilder::SPB_START, nullptr, 0);
        b->insertTag(st, isc_action_svc_restore);
        b->insertString(st, isc_spb_bkp_file, backupFile.toUtf8().constData());
        b->insertString(st, isc_spb_dbname, database.toUtf8().constData());
        // `isc_spb_res_create` tells the restore to create the target database.
        b->insertInt(st, isc_spb_options, isc_spb_res_create);
        b->insertTag(st, isc_spb_verbose);
        QByteArray bytes = bufferOf(b, st);
        b->dispose();
        return bytes;
    });
    start(spb);
}

void ServiceManager::start(const QByteArray& spb)
{
    detail::StatusScope status(*client_);
    status.call([&](auto* st) {
        service_->start(st, unsigned(spb.size()), reinterpret_cast<const unsigned char*>(spb.constData()));
    });
}

ServiceManager::Read ServiceManager::readLine(QString& line)
{
    line.clear();
    // After `detach` there is no service left to ask, so reading reports the run as finished.
    if (!service_)
        return Read::Finished;
    // Wait at most one second for a line, so that a caller can give up.
    const unsigned char send[] = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0};
    const unsigned char receive[] = {isc_info_svc_line};
    unsigned char buffer[16384];
    detail::StatusScope status(*client_);
    status.call([&](auto* st) {
        service_->query(st, sizeof send, send, sizeof receive, receive, sizeof buffer, buffer);
    });
    const unsigned char* p = buffer;
    const unsigned char* end = buffer + sizeof buffer;
    bool notReady = false;
    bool gotLine = false;
    // The reply is a series of tagged clusters ending with `isc_info_end`. Only the line,
    // not-ready, timeout and truncated tags are understood, and any other tag stops the scan.
    while (p < end && *p != isc_info_end) {
        const unsigned char tag = *p++;
        if (tag == isc_info_svc_line) {
            const int length = readLength(p);
            p += 2;
            line = QString::fromUtf8(reinterpret_cast<const char*>(p), length);
            p += length;
            // A zero-length line cluster means the engine had no line to give. It only counts as a
            // line when it carries text.
            gotLine = length > 0;
        } else if (tag == isc_info_data_not_ready || tag == isc_info_svc_timeout) {
            notReady = true;
        } else if (tag == isc_info_truncated) {
            // A truncated reply still delivers whatever text arrived and ends the scan.
            gotLine = true;
            break;
        } else {
            break;
        }
    }
    if (gotLine)
        return Read::Line;
    if (notReady)
        return Read::Waiting;
    // The output is exhausted; the engine may still be closing the files.
    // Leaving before it has stopped races its clean-up.
    return stillRunning() ? Read::Waiting : Read::Finished;
}

bool ServiceManager::stillRunning()
{
    const unsigned char receive[] = {isc_info_svc_running};
    unsigned char buffer[64] = {};
    detail::StatusScope status(*client_);
    status.call([&](auto* st) { service_->query(st, 0, nullptr, sizeof receive, receive, sizeof buffer, buffer); });
    if (buffer[0] != isc_info_svc_running)
        return false;
    // The answer is taken as four little-endian bytes after the tag; any non-zero value means the
    // service is still working.
    const int running = int(buffer[1]) | (int(buffer[2]) << 8) | (int(buffer[3]) << 16) | (int(buffer[4]) << 24);
    // The short pause keeps a caller that loops on `Waiting` from polling the engine without a
    // break.
    if (running)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return running != 0;
}

void ServiceManager::detach()
{
    if (!service_)
        return;
    // Cleared before detaching so that a second call, including the one from the destructor,
    // returns at once even if this detach fails.
    Firebird::IService* service = service_;
    service_ = nullptr;
    detail::StatusScope status(*client_);
    try {
        status.call([&](auto* st) { service->detach(st); });
    } catch (const Error&) {
        // A failed detach still releases the interface and then passes the error on.
        service->release();
        throw;
    }
}

}  // namespace fb
