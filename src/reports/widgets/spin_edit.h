#pragma once
// The label dialog's whole-number spinners ("Print From Label #:", "Copies:", "Records
// Per Label:"). They take digits and backspace as typed characters (any other beeps and
// is dropped), and a text left that is no whole number is repaired by
// `repairedSpinnerValue` (the minimum: one copy, not none) instead of Qt's return to the
// value before. A spin box hands its keys to its line edit directly, past any event
// filter, so it filters them itself.

#include "reports/label_dialog_rules.h"

#include <QSpinBox>

namespace numora::reports {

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
