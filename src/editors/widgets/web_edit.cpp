#include "editors/widgets/web_edit.h"

#include "core/help_topics.h"
#include "web/browser_start.h"

namespace numora::editors {

TWebEdit::TWebEdit(QWidget *parent)
    : THandOffEdit(QStringLiteral("Internet Address Field - see Help on how to use it with your "
                                  "Web Browser"),
                   QStringLiteral("Click here to Send this Address to your Web Browser"), false,
                   parent)
{
    setHelpContext(help::AddressFields);
    buildMenu({command(QStringLiteral("Send Address To Web Browser"), [this] { sendAddress(); }),
               command(QStringLiteral("Get Address From Web Browser"), [this] { startBrowser(); })},
              true);
}

void TWebEdit::sendAddress()
{
    if (text().isEmpty())
        return;
    web::BrowserHandOff handOff(prompt(), urlOpener());
    handOff.setAddress(text());
    // The hand-off has told the user of a failure.
    static_cast<void>(handOff.open(web::AddressOrigin::Record));
}

void TWebEdit::startBrowser()
{
    if (!web::startBrowserWithoutAddress(programStarter(), qEnvironmentVariable("BROWSER")))
        web::BrowserHandOff::reportBrowserNotFound(prompt());
}

} // namespace numora::editors
