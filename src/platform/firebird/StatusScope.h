#pragma once

// Internal to the Firebird wrapper: a status object for one call sequence,
// turning the client's exceptions into fb::Error with the server's text.

#include "platform/firebird/Client.h"

#include <firebird/Interface.h>

namespace fb::detail {

class StatusScope {
public:
    explicit StatusScope(Client& client) : client_(client), status_(client.master()->getStatus()) {}
    ~StatusScope() { status_.dispose(); }
    StatusScope(const StatusScope&) = delete;
    StatusScope& operator=(const StatusScope&) = delete;

    Firebird::ThrowStatusWrapper* operator&() { return &status_; }
    Firebird::ThrowStatusWrapper* get() { return &status_; }

    // Runs f(status), rethrowing a client failure as fb::Error.
    template <typename F>
    auto call(F&& f)
    {
        try {
            return f(&status_);
        } catch (const Firebird::FbException& e) {
            client_.raise(e);
        }
    }

private:
    Client& client_;
    Firebird::ThrowStatusWrapper status_;
};

}  // namespace fb::detail
