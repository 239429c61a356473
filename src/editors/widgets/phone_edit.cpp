#include "editors/widgets/phone_edit.h"

#include "core/help_topics.h"
#include "editors/phone_characters.h"
#include "web/address_rules.h"

#include <QApplication>
#include <QKeyEvent>

namespace numora::editors {

TPhoneEdit::TPhoneEdit(QWidget *parent)
    : THandOffEdit(QStringLiteral("Phone Field - Enter Phone Number Here"),
                   QStringLiteral("Click here to Dial"), true, parent)
{
    resize(120, 22);
    setHelpContext(help::AddressFields);
    buildMenu({command(QStringLiteral("Dial"), [this] { dial(); })}, true);
}

void TPhoneEdit::dial()
{
    if (text().isEmpty())
        return;
    if (!urlOpener()(QUrl(web::phoneAddress(text()))))
        prompt().inform(QStringLiteral("Could not dial this number!\r"
                                       "No program on this computer takes phone numbers."),
                        MessageKind::Error);
}

bool TPhoneEdit::acceptsCharacter(QChar character) const
{
    return phoneCharacter(character, lettersAllowed_).has_value();
}

void TPhoneEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    if (typed.size() != 1 || isFieldReadOnly()) {
        THandOffEdit::keyPressEvent(event);
        return;
    }
    const std::optional<QChar> stored = phoneCharacter(typed.at(0), lettersAllowed_);
    if (!stored) {
        QApplication::beep();
        event->accept();
        return;
    }
    // The same key with the character the field stores, so the edit's own handling
    // (selection, undo, the user-change signal) applies to it.
    QKeyEvent upperCased(event->type(), event->key(), event->modifiers(), QString(*stored),
                         event->isAutoRepeat(), ushort(event->count()));
    THandOffEdit::keyPressEvent(&upperCased);
    event->setAccepted(upperCased.isAccepted());
}

} // namespace numora::editors
