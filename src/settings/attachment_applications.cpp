#include "settings/attachment_applications.h"

#include "settings/text_lines.h"

#include <QDir>
#include <QStandardPaths>

namespace numora::settings {

// Without a folder there is no list: never one in whatever the current folder is.
AttachmentApplications::AttachmentApplications(const QString &settingsFolder)
    : path_(settingsFolder.isEmpty() ? QString() : QDir(settingsFolder).filePath(QStringLiteral("opt.mmf")))
{
}

QStringList AttachmentApplications::read() const
{
    // A command each, no longer than a path may be; the window lists a handful.
    constexpr LineBounds kCommands{256, 4096};
    QStringList applications =
        path_.isEmpty() ? QStringList() : readTextLines(path_, kCommands).value_or(QStringList());
    applications.removeAll(QString());
    if (applications.isEmpty()) {
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (!opener.isEmpty())
            applications << opener;
    }
    return applications;
}

bool AttachmentApplications::write(const QStringList &applications) const
{
    return !path_.isEmpty() && writeTextLines(path_, applications);
}

QStringList AttachmentApplications::usedFirst(QStringList applications, const QString &used)
{
    if (used.isEmpty())
        return applications;
    applications.removeAll(used);
    applications.prepend(used);
    return applications;
}

} // namespace numora::settings
