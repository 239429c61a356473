#include "editors/widgets/email_edit.h"

#include "core/help_topics.h"
#include "web/address_rules.h"

namespace numora::editors {

TEMailEdit::TEMailEdit(QWidget *parent)
    : THandOffEdit(QStringLiteral("E-Mail Address Field"),
                   QStringLiteral("Click Here To Send E-mail"), true, parent)
{
    setHelpContext(help::AddressFields);
    buildMenu({command(QStringLiteral("Send E-mail"), [this] { sendEMail(); })}, true);
}

void TEMailEdit::sendEMail()
{
    if (text().isEmpty())
        return;
    if (!urlOpener()(QUrl(web::mailAddress(text()), QUrl::TolerantMode)))
        prompt().inform(QStringLiteral("Could not locate your email client software!\r"
                                       "Make sure you have selected Email software in Internet "
                                       "Properties (Programs page)."),
                        MessageKind::Error);
}

} // namespace numora::editors
