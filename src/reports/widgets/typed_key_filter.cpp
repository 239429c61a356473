#include "reports/widgets/typed_key_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace numora::reports {

TypedKeyFilter::TypedKeyFilter(std::function<bool(QChar typed)> accepts, QObject *parent)
    : QObject(parent), accepts_(std::move(accepts))
{}

void TypedKeyFilter::install(QLineEdit *edit, std::function<bool(QChar typed)> accepts)
{
    edit->installEventFilter(new TypedKeyFilter(std::move(accepts), edit));
}

bool TypedKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return false;
    default:
        break;
    }
    // A key held with Ctrl, Alt or Meta is a shortcut (select all, copy, paste, undo),
    // never a typed character, whatever control code its text carries.
    constexpr Qt::KeyboardModifiers shortcut = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (key->modifiers() & shortcut || key->text().isEmpty() || accepts_(key->text().front()))
        return false;
    QApplication::beep();
    return true;
}

} // namespace numora::reports
