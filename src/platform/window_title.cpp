#include "platform/window_title.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>

#include <algorithm>

namespace numora::platform {

namespace {

// Any width wider than a title bar's buttons and icon, to learn how much they take.
constexpr int kProbeWidth = 2000;
// Room the style keeps between the title and the bar's ends of its label.
constexpr int kTitleSlack = 16;

} // namespace

int titleBarWidth(const QWidget &window)
{
    QStyleOptionTitleBar option;
    option.initFrom(&window);
    option.text = window.windowTitle();
    option.icon = window.windowIcon();
    // A window manager's bar commonly carries minimise and maximise beside close, even
    // for a dialog.
    option.titleBarFlags = window.windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                           | Qt::WindowCloseButtonHint;
    option.titleBarState = Qt::WindowActive;
    option.rect = QRect(0, 0, kProbeWidth, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &window));
    const QRect label = window.style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, &window);
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(option.text) + (kProbeWidth - label.width()) + kTitleSlack;
}

void keepTitleWhole(QWidget &window)
{
    window.setMinimumWidth(std::max(window.minimumSizeHint().width(), titleBarWidth(window)));
}

} // namespace numora::platform
