/*
 * Turns the argument list into a StartRequest or the first problem found, in one left-to-right
 * pass. "--" ends the options; --home takes either the next argument or the text after "="; any
 * other argument starting with '-' before "--" is refused, except a lone "-". At most one
 * non-empty database path is taken. Both paths are made absolute and cleaned before they are
 * stored.
 */
#include "lifecycle/command_line.h"

#include <QDir>
#include <QFileInfo>

namespace numora::lifecycle {

const char kCommandLineUsage[] = "usage: numora [--home DIR] [DATABASE-FOLDER]\n";

const char kCommandLineHelp[] =
    "usage: numora [--home DIR] [DATABASE-FOLDER]\n"
    "Numora keeps a coin collection: one record per coin, browsed, searched, filtered,\n"
    "sorted, printed as reports and labels.\n"
    "\n"
    "  DATABASE-FOLDER  open the catalogue in this folder (or this record table, a .dbf\n"
    "                   file) instead of the last one used; a folder without a catalogue\n"
    "                   is named, and a new catalogue is made there only when you agree\n"
    "  --home DIR       keep the program's own files in DIR for this run (as NUMORA_HOME)\n"
    "  --help           show this text and end\n"
    "  --version        show the version and end\n"
    "\n"
    "Exit status: 0 when the program ended normally, 1 when the login was refused or no\n"
    "catalogue was opened, 2 for a wrong command line.\n";

namespace {

// Resolves against the working folder and removes "." and ".." steps, so "data/../coins" run from
// /srv becomes /srv/coins.
QString absolute(const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

} // namespace

std::variant<settings::StartRequest, CommandLineProblem> parseCommandLine(const QStringList &arguments)
{
    settings::StartRequest request;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // After "--", an argument such as "-x" is taken as the database path.
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && argument == QLatin1String("--home")) {
            // A missing value or an empty next argument is refused rather than taken as the
            // folder.
            if (i + 1 == arguments.size() || arguments[i + 1].isEmpty())
                return CommandLineProblem{QStringLiteral("--home needs a folder")};
            // ++i consumes the value so the loop does not read it as the database path; a later
            // --home replaces an earlier one.
            request.programFolder = absolute(arguments[++i]);
        } else if (!optionsEnded && argument.startsWith(QLatin1String("--home="))) {
            // Skips the seven characters of "--home=".
            const QString folder = argument.mid(7);
            if (folder.isEmpty())
                return CommandLineProblem{QStringLiteral("--home needs a folder")};
            request.programFolder = absolute(folder);
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            return CommandLineProblem{QStringLiteral("unknown option %1").arg(argument)};
        } else if (!request.databasePath.isEmpty()) {
            return CommandLineProblem{QStringLiteral("only one DATABASE-FOLDER may be given")};
        } else if (argument.isEmpty()) {
            return CommandLineProblem{QStringLiteral("DATABASE-FOLDER is empty")};
        } else {
            request.databasePath = absolute(argument);
        }
    }
    // With no arguments the request keeps its defaults.
    return request;
}

} // namespace numora::lifecycle
