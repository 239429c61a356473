#pragma once
// The window program's command line: numora [--home DIR] [DATABASE-FOLDER]. --help and
// --version are answered before this is read (core/program_info.h). Read before the
// application object exists, so a wrong command line is told on the terminal even where
// no display is reachable.

#include "settings/startup_settings.h"

#include <QString>
#include <QStringList>

#include <variant>

namespace numora::lifecycle {

// The exit code of a wrong command line, after the usage went to standard error.
inline constexpr int kUsageExitCode = 2;

extern const char kCommandLineHelp[];
extern const char kCommandLineUsage[];

// What is wrong with a command line, for one line on standard error before the usage.
struct CommandLineProblem {
    QString text;
};

// `arguments` without the program's own name. Relative paths are made absolute against
// the working folder, which the start may not keep.
std::variant<settings::StartRequest, CommandLineProblem> parseCommandLine(const QStringList &arguments);

} // namespace numora::lifecycle
