#pragma once

#include <QIcon>

class QApplication;

namespace core {

// What every run of the program sets up once: Qt's own dialogs and standard
// buttons in Brazilian Portuguese (from the installed Qt translations), the
// Brazilian regional formats, and the program's icon on every window.
// Returns whether Qt's translation was found.
bool SetUpApplication(QApplication& app);

// The program's own icon, drawn in code so it needs no file.
QIcon ProgramIcon();

}  // namespace core
