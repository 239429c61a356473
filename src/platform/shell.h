#pragma once
// The shell's open action for a file: the desktop opens it in the program it associates
// with the file's kind. Returns whether the desktop took the request. Web and mail
// addresses go through web::BrowserHandOff and web::mailAddress instead.

#include <QString>

namespace numora::platform {

[[nodiscard]] bool openWithShell(const QString &path);

} // namespace numora::platform
