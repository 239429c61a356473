#include "reports/widgets/spin_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace numora::reports {

TSpinEdit::TSpinEdit(SpinnerRange range, QWidget *parent) : QSpinBox(parent), range_(range)
{
    setRange(range.minimum, range.maximum);
}

QString TSpinEdit::typedText() const { return lineEdit()->text(); }

void TSpinEdit::keyPressEvent(QKeyEvent *event)
{
    // Keys that type nothing (arrows, Delete, Enter) and shortcuts pass.
    const QString text = event->text();
    const bool typesCharacter = text.size() == 1 && (text.front().isPrint() || text.front() == u'\b') &&
                                !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (typesCharacter && !acceptsTypedCharacter(TypedField::Spinner, text.front(), u'.')) {
        QApplication::beep();
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

QValidator::State TSpinEdit::validate(QString &text, int &position) const
{
    // Any text may stand while the user types; leaving the field repairs it.
    const QValidator::State state = QSpinBox::validate(text, position);
    return state == QValidator::Invalid ? QValidator::Intermediate : state;
}

void TSpinEdit::fixup(QString &text) const { text = QString::number(repairedSpinnerValue(text, range_)); }

} // namespace numora::reports
