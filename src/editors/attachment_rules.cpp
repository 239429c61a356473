/*
 * Cuts a stored attachment path down to its file name and builds the launch command for the chosen
 * application.
 */
#include "editors/attachment_rules.h"

#include <QFileInfo>

#include <algorithm>

namespace numora::editors {

QString attachmentFileName(const QString &path)
{
    // lastIndexOf gives -1 when a separator is absent, so "a.txt" gives -1 and mid(0) keeps it
    // whole, while "C:\d\a.txt" gives 4 and so "a.txt".
    const qsizetype separator = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(separator + 1);
}

ProgramLaunch attachmentLaunch(const QString &application, const QString &file)
{
    const QString argument = file.startsWith(u'-') ? QFileInfo(file).absoluteFilePath() : file;
    const bool player = application.contains(QStringLiteral("sndrec32.exe"), Qt::CaseInsensitive) ||
                        application.contains(QStringLiteral("mplayer.exe"), Qt::CaseInsensitive);
    return ProgramLaunch{.program = application,
                         .arguments = player ? QStringList{QStringLiteral("/PLAY"), argument}
                                             : QStringList{argument}};
}

} // namespace numora::editors
