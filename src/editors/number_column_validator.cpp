#include "editors/number_column_validator.h"

#include "editors/currency_value.h"

#include <cmath>

namespace numora::editors {

bool fitsNumberColumn(double value, int width, int decimals)
{
    return std::isfinite(value)
           && QString::number(value, 'f', std::max(decimals, 0)).size() <= width;
}

NumberColumnValidator::NumberColumnValidator(int width, int decimals, NumberSeparators separators,
                                             QObject *parent)
    : QValidator(parent), width_(width), decimals_(decimals), separators_(separators)
{}

QValidator::State NumberColumnValidator::validate(QString &input, int &) const
{
    const std::optional<double> value = readCurrencyText(input, separators_);
    if (!value)
        return Intermediate;
    return fits(*value) ? Acceptable : Invalid;
}

} // namespace numora::editors
