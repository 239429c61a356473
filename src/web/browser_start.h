#pragma once
// Starting the user's browser without an address, for "Get Address From Web Browser":
// browsers here publish no way to ask them for the page they show, so the field can only
// bring the browser up. The desktop's open action needs an address, so the browser is
// found the way terminal programs find it: the $BROWSER list first, then the system's
// x-www-browser.

#include "core/program_start.h"

#include <QString>
#include <QStringList>

namespace numora::web {

// The programs to try, in order, for the value of $BROWSER (a ":"-separated list of
// commands, each possibly with arguments such as "%s", which are dropped).
QStringList browserCandidates(const QString &browserVariable);

// Starts the first candidate found on PATH (or given with its path); false when none
// starts.
[[nodiscard]] bool startBrowserWithoutAddress(const ProgramStarter &start,
                                              const QString &browserVariable);

} // namespace numora::web
