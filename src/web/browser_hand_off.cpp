/*
 * Carries an address to the desktop. open normalises it, refuses a record's address whose scheme
 * is not allowed, and passes the rest to deliver, which calls the injected opener and shows the
 * browser-not-found prompt when that fails. openLocalFile goes straight to deliver, so local pages
 * skip the scheme check.
 */
#include "web/browser_hand_off.h"

#include "core/help_topics.h"
#include "web/address_rules.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace numora::web {

UrlOpener desktopUrlOpener()
{
    // The lambda returns Qt's own answer about whether the desktop accepted the URL.
    return [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

BrowserHandOff::BrowserHandOff(Prompt &owner, UrlOpener opener)
    : owner_(owner), opener_(std::move(opener))
{
}

bool BrowserHandOff::open(AddressOrigin origin)
{
    // Tolerant parsing encodes what a typed address may hold (blanks, stray "%").
    const QUrl url(normaliseAddress(address_, serviceWord_), QUrl::TolerantMode);
    // Program addresses skip this check. After a refusal, delivered_ keeps the value from any
    // earlier hand-off.
    if (origin == AddressOrigin::Record && !isRecordAddressAllowed(url)) {
        owner_.inform(QStringLiteral("This address cannot be sent to your Web Browser!\r"
                                     "A field can only open web addresses "
                                     "(http, https, ftp, gopher and news)."),
                      MessageKind::Error, address_);
        return false;
    }
    return deliver(url);
}

bool BrowserHandOff::openLocalFile(const QString &path)
{
    // A relative path is first resolved against the current working directory.
    return deliver(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool BrowserHandOff::deliver(const QUrl &url)
{
    // An invalid URL never reaches the opener, and both kinds of failure end in the same prompt.
    delivered_ = url.isValid() && opener_(url);
    if (!delivered_)
        reportBrowserNotFound(owner_);
    return delivered_;
}

void BrowserHandOff::reportBrowserNotFound(Prompt &prompt)
{
    prompt.ask(QStringLiteral("Browser Not Found!\r"
                              "You have to start your Web Browser before using this function.\r"
                              "See Help for a list of currently supported browsers."),
               MessageKind::Error, Button::Ok | Button::Help, help::BrowserNotFound);
}

} // namespace numora::web
