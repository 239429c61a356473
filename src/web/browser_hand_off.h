#pragma once
// Opens a web address or a local page in the user's web browser (the product documents'
// `TBrowser0` and `TBrowser`). Create one per hand-off with the prompt of the window
// that asks, set the address, open.
//
// The engine this program follows looked for a running browser window or a DDE service
// first and read the registry last; none of those exist on this desktop, so the
// desktop's open action (xdg-open and the default browser it names) is the delivery.
// The opener is injected so tests record what would have been opened.

#include "core/prompt.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace numora::web {

// Asks the desktop to open a URL; returns whether the desktop took it.
using UrlOpener = std::function<bool(const QUrl &)>;

// QDesktopServices::openUrl.
UrlOpener desktopUrlOpener();

// Where an address comes from decides what it may name: the program's own addresses
// (home page, FAQ, pages it generated) may be anything; one typed into a record may
// only name a page on the net.
enum class AddressOrigin { Program, Record };

class BrowserHandOff {
public:
    // `owner` shows the messages, in front of the window that asked.
    explicit BrowserHandOff(Prompt &owner, UrlOpener opener = desktopUrlOpener());

    void setAddress(const QString &address) { address_ = address; }
    // Decides the prefix of an address without a scheme; "WWW" unless set.
    void setServiceWord(const QString &word) { serviceWord_ = word; }

    // Normalises the address and hands it to the desktop. A record's address that is
    // not a web address is refused with a message; a desktop that does not take the
    // address gets "Browser Not Found!". Returns whether the desktop took it.
    [[nodiscard]] bool open(AddressOrigin origin = AddressOrigin::Program);
    // A page on this computer, e.g. a generated HTML page. The path becomes a file URL
    // whatever characters it holds ("#", "%", "?", blanks).
    [[nodiscard]] bool openLocalFile(const QString &path);

    bool delivered() const { return delivered_; }

    // Shown when the desktop does not take an address.
    static void reportBrowserNotFound(Prompt &prompt);

private:
    bool deliver(const QUrl &url);

    Prompt &owner_;
    UrlOpener opener_;
    QString address_;
    QString serviceWord_ = QStringLiteral("WWW");
    bool delivered_ = false;
};

} // namespace numora::web
