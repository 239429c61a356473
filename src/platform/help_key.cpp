#include "platform/help_key.h"

#include "platform/help_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QWidget>

namespace numora::platform {

namespace {

constexpr char kHelpContextProperty[] = "numoraHelpContext";

bool isHelpButton(const QAbstractButton &button)
{
    if (auto *box = qobject_cast<QDialogButtonBox *>(button.parentWidget()))
        if (box->buttonRole(const_cast<QAbstractButton *>(&button)) == QDialogButtonBox::HelpRole)
            return true;
    QString text = button.text();
    return text.remove(u'&') == QLatin1String("Help");
}

// The Help button the user could click in `window` itself, not in a window it owns.
QAbstractButton *helpButtonOf(QWidget &window)
{
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>())
        if (button->window() == &window && button->isVisible() && button->isEnabled()
            && isHelpButton(*button))
            return button;
    return nullptr;
}

class HelpKey : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        QWidget *window = widget->window();
        // A menu ends with its own Help item, and a help window it owned would close with it.
        if (window->windowType() == Qt::Popup)
            return false;
        if (const int context = helpContextAt(widget))
            showHelp(window, context);
        else if (QAbstractButton *button = helpButtonOf(*window))
            button->click();
        else
            showHelp(window, 0);
        return true;
    }
};

} // namespace

void setHelpContext(QWidget &widget, int context)
{
    widget.setProperty(kHelpContextProperty, context);
}

int helpContextAt(const QWidget *widget)
{
    for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget())
        if (const int context = widget->property(kHelpContextProperty).toInt())
            return context;
    return 0;
}

void installHelpKey(QApplication &application)
{
    constexpr char name[] = "numoraHelpKey";
    if (application.findChild<QObject *>(QLatin1String(name), Qt::FindDirectChildrenOnly))
        return;
    auto *key = new HelpKey(&application);
    key->setObjectName(QLatin1String(name));
    application.installEventFilter(key);
}

} // namespace numora::platform
