#include "platform/line_edit_text.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace numora::platform {

namespace {

// The padding QLineEdit keeps on each side of its text inside the frame.
constexpr int kLineEditPadding = 2;

class StartShower : public QObject {
public:
    explicit StartShower(QLineEdit &edit) : QObject(&edit), edit_(edit)
    {
        edit.installEventFilter(this);
        // A value the program sets (setText clears the modified flag) rather than keys
        // typed into the box. setText puts the caret at the end even when the text stays
        // the same, which changes no text. A selection the program makes is meant for
        // what follows (typing over it, a copy), so it stays.
        const auto toStart = [this] {
            if (!userIsIn() && !edit_.isModified() && !edit_.hasSelectedText())
                edit_.setCursorPosition(0);
        };
        connect(&edit, &QLineEdit::textChanged, this, toStart);
        connect(&edit, &QLineEdit::cursorPositionChanged, this, toStart);
        if (!userIsIn())
            edit.setCursorPosition(0);
    }

    // The box has the focus, or would have it were its window active: a window behind
    // another keeps the caret where the user left it.
    bool userIsIn() const
    {
        const QWidget *box = &edit_;
        while (box->focusProxy())
            box = box->focusProxy();
        return edit_.hasFocus() || box->window()->focusWidget() == box;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusOut && event->type() != QEvent::FocusIn)
            return false;
        // A box being destroyed gives up the focus from ~QWidget, when it is no longer a
        // line edit: the cast fails then, and there is no caret left to place.
        if (qobject_cast<QLineEdit *>(watched) != &edit_)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        if (event->type() == QEvent::FocusOut)
            edit_.setCursorPosition(0);
        else if (reason != Qt::MouseFocusReason)
            edit_.end(false); // typing goes on after the value, as it would without the start shown
        return false;
    }

private:
    QLineEdit &edit_;
};

} // namespace

void showStartWhenLeft(QLineEdit &edit) { new StartShower(edit); }

int widthToShow(const QLineEdit &edit, const QString &text)
{
    const QMargins textMargins = edit.textMargins();
    const QMargins contents = edit.contentsMargins();
    // One pixel more for the caret standing after the last character.
    const int inner = edit.fontMetrics().horizontalAdvance(text) + 1 + 2 * kLineEditPadding + textMargins.left() +
                      textMargins.right() + contents.left() + contents.right();
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    return edit.style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, edit.fontMetrics().height()), &edit)
        .width();
}

} // namespace numora::platform
