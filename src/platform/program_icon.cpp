#include "platform/program_icon.h"

namespace numora::platform {

QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/numora.png").arg(size));
    return icon;
}

QIcon trayIcon()
{
    QIcon icon;
    for (const int size : {22, 44})
        icon.addFile(QStringLiteral(":/icons/tray/%1.png").arg(size));
    return icon;
}

} // namespace numora::platform
