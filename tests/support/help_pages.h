#pragma once
// What the help shows: the title of each help window open, as the user reads it.

#include "platform/help_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QStringList>
#include <QTextBrowser>

namespace numora::test {

// The titles of the pages every open help window shows; the windows are closed, so the
// next call sees only what opened after this one.
inline QStringList takeHelpShown()
{
    QStringList titles;
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *help = qobject_cast<platform::HelpWindow *>(widget); help && help->isVisible()) {
            titles << help->findChild<QTextBrowser *>()->documentTitle();
            help->close();
        }
    return titles;
}

// The window's own "&Help" button.
inline QPushButton *helpButtonIn(QWidget &window)
{
    for (QPushButton *button : window.findChildren<QPushButton *>())
        if (button->text() == QLatin1String("&Help"))
            return button;
    return nullptr;
}

// F1 as the user presses it with the focus on `widget` (the application's filter first).
inline void pressF1(QWidget *widget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

} // namespace numora::test
