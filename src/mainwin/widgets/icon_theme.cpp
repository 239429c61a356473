#include "mainwin/widgets/icon_theme.h"

#include "mainwin/main_commands.h"

#include <QIcon>
#include <QStandardPaths>

namespace numora::mainwin {

void useFallbackIconTheme()
{
    // The first command's icon stands for the whole family: a theme has all or none.
    if (QIcon::hasThemeIcon(menuItems().front().icon))
        return;
    // Without a desktop's platform theme Qt knows neither a theme nor the system's icon
    // folders.
    QStringList folders = QIcon::themeSearchPaths();
    const QStringList system =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                  QStandardPaths::LocateDirectory);
    for (const QString &folder : system)
        if (!folders.contains(folder))
            folders << folder;
    QIcon::setThemeSearchPaths(folders);
    const QString fallback = QStringLiteral("Adwaita");
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(fallback);
    else
        QIcon::setFallbackThemeName(fallback);
}

} // namespace numora::mainwin
