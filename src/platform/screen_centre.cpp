#include "platform/screen_centre.h"

#include <QScreen>
#include <QWidget>

namespace numora::platform {

void centreOnScreen(QWidget &window)
{
    QRect frame = window.frameGeometry();
    frame.moveCenter(window.screen()->availableGeometry().center());
    window.move(frame.topLeft());
}

} // namespace numora::platform
