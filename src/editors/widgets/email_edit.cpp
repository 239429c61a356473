#include "editors/widgets/email_edit.h"

#include "core/help_topics.h"
#include "web/mail_hand_off.h"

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
    // A failure has been shown to the user.
    if (!text().isEmpty())
        static_cast<void>(web::openMailAddress(text(), prompt(), urlOpener()));
}

} // namespace numora::editors
