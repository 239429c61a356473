#pragma once
// The attachment field's rules: the name it shows for the path it keeps, and how the
// application chosen in the Attachment window is started with the attached file.

#include <QString>
#include <QStringList>

namespace numora::editors {

// The part after the last "/" or "\": records made on Windows keep "\" paths, and the
// field must show their file name too.
QString attachmentFileName(const QString &path);

struct ProgramLaunch {
    QString program;
    QStringList arguments;
};

// `application` started with the file as its one argument, after "/PLAY" for the two
// Windows players that need it (sndrec32.exe, mplayer.exe, in any case). The program is
// started directly, never through a shell, so blanks and shell characters in a path a
// record holds stay part of it; a path that begins with "-" is made absolute so the
// application cannot read it as an option.
ProgramLaunch attachmentLaunch(const QString &application, const QString &file);

} // namespace numora::editors
