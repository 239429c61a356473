#pragma once
// What every Numora program (the window program and the tools) answers to --help and
// --version, so they all behave alike: the text on standard output and exit code 0,
// before anything else on the command line is looked at.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace numora {

// The version the build was made from; the package and the manual pages carry the same.
QString programVersion();

// The text to print when `arguments` (without the program's own name) hold --help or
// --version before a "--": `helpText`, or the program's name and version on one line.
// Nothing otherwise.
std::optional<QByteArray> standardOptionAnswer(const QStringList &arguments,
                                               const QString &programName, const char *helpText);

// The arguments of main() without the program's own name, in the locale's encoding.
QStringList argumentList(int argc, char **argv);

} // namespace numora
