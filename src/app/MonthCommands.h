#pragma once

#include <QStringList>

class QTextStream;

namespace app {

// folha-admin's month commands, run without windows on the main database.
// Each answers the exit status: 0 done, 1 failed, 2 bad command line.
//
// generate --database D --company N --competence MM/AAAA --order S
//          [--employees 1,2,3] [--regenerate] [--start DD/MM/AAAA --end DD/MM/AAAA] [--user NOME]
//   the automatic generation of the month's sheets; progress on `err`.
// payslips --database D --company N --competence MM/AAAA --order S --pdf FILE [--employees 1,2,3]
//   the laser payslips of the sheets, through the standard template, to a PDF.
int runGenerate(const QStringList& args, QTextStream& out, QTextStream& err);
int runPayslips(const QStringList& args, QTextStream& out, QTextStream& err);

// The usage lines of both commands.
QString monthCommandsUsage();

}  // namespace app
