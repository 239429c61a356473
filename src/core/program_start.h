#pragma once
// How the program starts another program (a browser, the application of an attachment):
// directly, with an argument list and no shell between, so nothing in an argument is
// ever read as a command. Injected where a test wants to record the start instead.

#include <QString>
#include <QStringList>

#include <functional>

namespace numora {

// Starts `program` with `arguments` and returns whether it started.
using ProgramStarter = std::function<bool(const QString &program, const QStringList &arguments)>;

// QProcess::startDetached: the program runs on after this one ends.
ProgramStarter detachedProgramStarter();

} // namespace numora
