#pragma once
// Keeps a number field within its numeric record column. The store writes a number that
// is too wide for its column with fewer decimals when that makes it fit (a thirteen-digit
// amount in a column of 15 with 2 decimals loses one) and refuses it beyond that; the
// field refuses both while the user types, as a text field refuses characters its column
// cannot hold, so what is stored is what was typed.

#include "editors/number_format.h"

#include <QValidator>

namespace numora::editors {

// `value` rounded to `decimals` and written with all of them takes at most `width`
// characters, its sign included.
bool fitsNumberColumn(double value, int width, int decimals);

class NumberColumnValidator : public QValidator {
public:
    NumberColumnValidator(int width, int decimals, NumberSeparators separators,
                          QObject *parent = nullptr);

    bool fits(double value) const { return fitsNumberColumn(value, width_, decimals_); }
    // A change whose value would not fit is refused whole; a text that is no number yet
    // ("1.2." on the way to something else) is let through for the field to judge.
    State validate(QString &input, int &pos) const override;

private:
    int width_;
    int decimals_;
    NumberSeparators separators_;
};

} // namespace numora::editors
