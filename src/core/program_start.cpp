#include "core/program_start.h"

#include <QProcess>

namespace numora {

ProgramStarter detachedProgramStarter()
{
    return [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
}

} // namespace numora
