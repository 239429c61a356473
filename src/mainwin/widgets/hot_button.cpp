#include "mainwin/widgets/hot_button.h"

#include "settings/colour_scheme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QTimer>

namespace numora::mainwin {

namespace {

constexpr int kRecheckMilliseconds = 500;

constexpr char kLitProperty[] = "numoraLit";

// Red, or black, as far as the scheme's face lets it be read.
void light(QAbstractButton *button, bool lit)
{
    QPalette palette = button->palette();
    const QColor face = palette.color(QPalette::Button);
    palette.setColor(QPalette::ButtonText,
                     settings::readableShadeOn(lit ? QColor(Qt::red) : QColor(Qt::black), face));
    button->setPalette(palette);
    button->setProperty(kLitProperty, lit);
}

class HotButtonFilter : public QObject {
public:
    HotButtonFilter(QAbstractButton *button, HotButtonKind kind) : QObject(button), kind_(kind) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *button = static_cast<QAbstractButton *>(watched);
        if (event->type() == QEvent::Enter && button->isEnabled()) {
            light(button, true);
            if (kind_ == HotButtonKind::PagingButton)
                QTimer::singleShot(kRecheckMilliseconds, button, [button] {
                    if (!button->underMouse())
                        light(button, false);
                });
        } else if (event->type() == QEvent::Leave) {
            light(button, false);
        }
        return false;
    }

private:
    HotButtonKind kind_;
};

} // namespace

void makeHotButton(QAbstractButton *button, HotButtonKind kind)
{
    button->installEventFilter(new HotButtonFilter(button, kind));
}

bool isLit(const QAbstractButton *button)
{
    return button->property(kLitProperty).toBool();
}

} // namespace numora::mainwin
