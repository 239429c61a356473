#pragma once
// The label dialog's text fields that take only some keys: lengths, the counts "Across:"
// and "Down:", and the three spinners. A refused key beeps and is dropped, as the user
// expects of a field that cannot hold it; which keys pass is `acceptsTypedCharacter`'s
// rule. Keys that type nothing (arrows, Delete, Enter, shortcuts) pass untouched.

#include "reports/label_dialog_rules.h"

#include <QLineEdit>
#include <QSpinBox>

namespace numora::reports {

class TypedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    TypedLineEdit(TypedField field, QChar decimalSeparator, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TypedField field_;
    QChar decimalSeparator_;
};

// A whole-number spinner whose text, when it is left, is repaired by
// `repairedSpinnerValue` (no whole number: the minimum) instead of Qt's return to the
// value before.
class TSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit TSpinEdit(SpinnerRange range, QWidget *parent = nullptr);

    // What the user typed, before it is repaired.
    QString typedText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QValidator::State validate(QString &text, int &position) const override;
    void fixup(QString &text) const override;

private:
    SpinnerRange range_;
};

} // namespace numora::reports
