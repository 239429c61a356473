#include "search/widgets/pass_hold.h"

namespace numora::search {

PassHold::PassHold(QWidget &window, const QList<QWidget *> &keptEnabled) : focus_(window.focusWidget())
{
    for (QWidget *control : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control->isWindow()) // a help window is no control of this one
            continue;
        held_.append({control, !control->testAttribute(Qt::WA_Disabled)});
        control->setEnabled(false);
    }
    for (QWidget *control : keptEnabled)
        control->setEnabled(true);
}

// Disabling took the focus away; the next key belongs where the user left it.
PassHold::~PassHold()
{
    for (const auto &[control, enabled] : held_)
        control->setEnabled(enabled);
    if (focus_ && focus_->isEnabled())
        focus_->setFocus(Qt::OtherFocusReason);
}

} // namespace numora::search
