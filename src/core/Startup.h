#pragma once

#include <QString>

namespace core {

class AppConfig;
class TdmPrinc;

// What happens once the login accepted a password: connect the main
// database and run the one-time fills.
class Startup {
public:
    enum class Outcome {
        Connected,      // ready for the main window
        ConnectFailed,  // the driver's message was shown; the login stays open
        FillFailed,     // a fill's message was shown; the program ends
    };

    static Outcome connect(TdmPrinc& dm, const AppConfig& config, const QString& userName);
};

}  // namespace core
