#pragma once
// What a screen reader and a keyboard user meet in a window: the input controls a user
// can reach (on any page of the window's tab pages), and which of them carry no name.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

namespace numora::test {

// Shown, or on a page of a stack (a tab page) the user can turn to.
inline bool reachable(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *w = widget; w && w != window; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<const QStackedWidget *>(w->parentWidget()))
            return false;
    return true;
}

inline bool insideOf(const QWidget *widget, const char *className)
{
    for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget())
        if (w->inherits(className))
            return true;
    return false;
}

// A control that takes a value or an action: a name is all a screen reader can say of
// it. The line edit inside a combo or spin box is named by its owner.
inline bool isInputControl(const QWidget *widget)
{
    if (insideOf(widget, "QComboBox") || insideOf(widget, "QAbstractSpinBox"))
        return false;
    // Parts of a scroll area or a table, which the whole names.
    if (widget->inherits("QScrollBar") || widget->inherits("QHeaderView"))
        return false;
    // A button that shows only a picture (or paints its own text) has no text to be read.
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text().isEmpty();
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget)
           || qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QAbstractItemView *>(widget)
           || qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
           || qobject_cast<const QAbstractSlider *>(widget);
}

inline QString describeControl(const QWidget *widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += u' ' + widget->objectName();
    return name;
}

// The input controls of `window` a user can reach that have neither an accessible name
// nor a label that names them (QLabel::setBuddy).
inline QStringList unnamedControls(const QWidget *window)
{
    QList<const QWidget *> named;
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy() && !label->text().isEmpty())
            named << label->buddy();
    QStringList unnamed;
    for (const QWidget *widget : window->findChildren<QWidget *>())
        if (isInputControl(widget) && reachable(widget, window) && widget->accessibleName().isEmpty()
            && !named.contains(widget))
            unnamed << describeControl(widget);
    return unnamed;
}

} // namespace numora::test
