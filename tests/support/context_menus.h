#pragma once
// Right-clicks a widget and clicks an item of the context menu that opens, as a user
// picks a command from it.

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace numora::test {

// `at` is in `target`'s pixels; the event goes to `target` as the windowing system sends
// it to the widget under the mouse, and its parents get it when it does not take it.
inline void chooseFromContextMenu(QWidget *target, QPoint at, const QString &item)
{
    QTimer::singleShot(0, [item] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no menu opened";
        for (QAction *entry : menu->actions())
            if (entry->text() == item) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
                return;
            }
        menu->close();
        FAIL() << "no menu item " << item.toStdString();
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &click);
    // The offscreen platform leaves no window active once the menu closed; a desktop
    // gives the window its activation back.
    target->window()->activateWindow();
    QCoreApplication::processEvents();
}

} // namespace numora::test
