#pragma once
// What the Find and Replace windows look like while their pass runs: every control of the
// window is disabled but those that must answer (Stop, the running counter), and the
// hourglass shows. When the hold ends, exactly the controls that were enabled before are
// enabled again and the focus goes back where the user left it.

#include <QList>
#include <QPointer>
#include <QWidget>

#include "platform/busy_cursor.h"

#include <utility>

namespace numora::search {

class PassHold {
public:
    // `window` outlives the hold; `keptEnabled` are among its controls.
    PassHold(QWidget &window, const QList<QWidget *> &keptEnabled);
    ~PassHold();
    PassHold(const PassHold &) = delete;
    PassHold &operator=(const PassHold &) = delete;

private:
    platform::BusyCursor cursor_;
    QList<std::pair<QWidget *, bool>> held_; // the window's own children
    QPointer<QWidget> focus_;
};

} // namespace numora::search
