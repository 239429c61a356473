#pragma once
// The e-mail address field: its button and "Send E-mail" open a new message to the
// address in the user's mail program.

#include "editors/widgets/hand_off_edit.h"

namespace numora::editors {

class TEMailEdit : public THandOffEdit {
    Q_OBJECT
public:
    explicit TEMailEdit(QWidget *parent = nullptr);

    // Does nothing for an empty field; a desktop without a mail program is reported.
    void sendEMail();

protected:
    void buttonClicked() override { sendEMail(); }
};

} // namespace numora::editors
