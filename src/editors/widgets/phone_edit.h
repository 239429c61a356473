#pragma once
// The phone number field: takes the characters of phoneCharacter (letters in capitals,
// no letters at all when LettersAllowed is off) and beeps at any other. Its button and
// "Dial" hand the number to the desktop as a "tel:" address, for a softphone or a phone
// paired with the computer.

#include "editors/widgets/hand_off_edit.h"

namespace numora::editors {

class TPhoneEdit : public THandOffEdit {
    Q_OBJECT
public:
    explicit TPhoneEdit(QWidget *parent = nullptr);

    bool lettersAllowed() const { return lettersAllowed_; }
    void setLettersAllowed(bool allowed) { lettersAllowed_ = allowed; }

    // Hands the number to the desktop; an empty field does nothing. A desktop that takes
    // no "tel:" address is reported.
    void dial();

protected:
    bool acceptsCharacter(QChar character) const override;
    void buttonClicked() override { dial(); }
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool lettersAllowed_ = true;
};

} // namespace numora::editors
