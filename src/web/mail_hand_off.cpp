/*
 * Hands an e-mail field's text to the opener as a mailto: URL and tells the user when no mail
 * program takes it.
 */
#include "web/mail_hand_off.h"

#include "web/address_rules.h"

namespace numora::web {

bool openMailAddress(const QString &text, Prompt &prompt, const UrlOpener &opener)
{
    // Unlike BrowserHandOff::deliver, the URL goes to the opener without a validity check.
    if (opener(QUrl(mailAddress(text), QUrl::TolerantMode)))
        return true;
    prompt.inform(QStringLiteral("Could not locate your email client software!\r"
                                 "Make sure you have selected Email software in Internet "
                                 "Properties (Programs page)."),
                  MessageKind::Error);
    return false;
}

} // namespace numora::web
