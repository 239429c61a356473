/*
 * Turns $BROWSER into a list of program names, then starts the first candidate that resolves to an
 * executable and actually starts.
 */
#include "web/browser_start.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace numora::web {

QStringList browserCandidates(const QString &browserVariable)
{
    QStringList programs;
    for (const QString &entry : browserVariable.split(u':', Qt::SkipEmptyParts)) {
        // Only the first word of each entry is kept: "firefox %s" gives "firefox".
        const QString program = entry.trimmed().section(u' ', 0, 0, QString::SectionSkipEmpty);
        if (!program.isEmpty())
            programs << program;
    }
    // This is appended last whatever the variable holds, so an empty $BROWSER still yields one
    // candidate.
    programs << QStringLiteral("x-www-browser");
    return programs;
}

bool startBrowserWithoutAddress(const ProgramStarter &start, const QString &browserVariable)
{
    for (const QString &candidate : browserCandidates(browserVariable)) {
        // A name with a slash is checked as a path, and a bare name is searched on PATH. An empty
        // result skips the candidate.
        const QString program = candidate.contains(u'/')
                                    ? (QFileInfo(candidate).isExecutable() ? candidate : QString())
                                    : QStandardPaths::findExecutable(candidate);
        if (!program.isEmpty() && start(program, {}))
            return true;
    }
    return false;
}

} // namespace numora::web
