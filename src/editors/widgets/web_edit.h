#pragma once
// The web address field: its button and "Send Address To Web Browser" open the address
// in the user's browser through the browser hand-off, as an address from a record (only
// addresses on the net). "Get Address From Web Browser" can only start the browser:
// browsers here do not tell other programs the page they show, so the field keeps its
// text and the user copies the address across.

#include "editors/widgets/hand_off_edit.h"

namespace numora::editors {

class TWebEdit : public THandOffEdit {
    Q_OBJECT
public:
    explicit TWebEdit(QWidget *parent = nullptr);

    // Does nothing for an empty field.
    void sendAddress();
    // Starts the user's browser without an address; "Browser Not Found!" when none
    // starts.
    void startBrowser();

protected:
    void buttonClicked() override { sendAddress(); }
};

} // namespace numora::editors
