#pragma once
// The shell's open action for a file: the desktop opens it in the program it associates
// with the file's kind. Web and mail addresses go through web::BrowserHandOff and
// web::mailAddress instead.

#include <QString>

#include <functional>

class QObject;

namespace numora::platform {

// The desktop's opener, which hands a file to the program it associates with its kind.
inline constexpr char kDesktopOpener[] = "xdg-open";

// Hands `path` to `opener` and watches it, since the desktop takes a file at once and only
// later finds that no program will show it: `failed` is called once, with the reason,
// when the file does not exist, the opener cannot start or it ends with an error (no
// browser set, for instance). Nothing is called when the file was opened. The opener
// belongs to `owner`.
void openWatched(const QString &path, QObject *owner, std::function<void(const QString &reason)> failed,
                 const QString &opener = QString::fromLatin1(kDesktopOpener));

} // namespace numora::platform
