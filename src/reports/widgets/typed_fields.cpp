#include "reports/widgets/typed_fields.h"

#include <QApplication>
#include <QKeyEvent>

namespace numora::reports {

namespace {

// True when the key types a character the field refuses; the caller beeps and drops it.
bool refuses(const QKeyEvent &event, TypedField field, QChar decimalSeparator)
{
    if (event.text().size() != 1 || (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const QChar typed = event.text().front();
    if (!typed.isPrint() && typed != QLatin1Char('\b') && typed != QLatin1Char('\t'))
        return false;
    return !acceptsTypedCharacter(field, typed, decimalSeparator);
}

} // namespace

TypedLineEdit::TypedLineEdit(TypedField field, QChar decimalSeparator, QWidget *parent)
    : QLineEdit(parent), field_(field), decimalSeparator_(decimalSeparator)
{
}

void TypedLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (refuses(*event, field_, decimalSeparator_)) {
        QApplication::beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

TSpinEdit::TSpinEdit(SpinnerRange range, QWidget *parent) : QSpinBox(parent), range_(range)
{
    setRange(range.minimum, range.maximum);
}

QString TSpinEdit::typedText() const { return lineEdit()->text(); }

void TSpinEdit::keyPressEvent(QKeyEvent *event)
{
    if (refuses(*event, TypedField::Spinner, QLatin1Char('.'))) {
        QApplication::beep();
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

QValidator::State TSpinEdit::validate(QString &text, int &position) const
{
    // Any text of digits may stand while the user types; leaving the field repairs it.
    const QValidator::State state = QSpinBox::validate(text, position);
    return state == QValidator::Invalid ? QValidator::Intermediate : state;
}

void TSpinEdit::fixup(QString &text) const { text = QString::number(repairedSpinnerValue(text, range_)); }

} // namespace numora::reports
