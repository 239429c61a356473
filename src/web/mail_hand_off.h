#pragma once
// Opens a new message to an address in the user's mail program, for the e-mail field and
// Email Support, and tells the user when the desktop has no mail program.

#include "core/prompt.h"
#include "web/browser_hand_off.h"

namespace numora::web {

// `text` as mailAddress makes it, through `opener`; false, after the message, when the
// desktop does not take it.
[[nodiscard]] bool openMailAddress(const QString &text, Prompt &prompt, const UrlOpener &opener);

} // namespace numora::web
