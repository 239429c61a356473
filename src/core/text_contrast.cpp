#include "core/text_contrast.h"

#include <algorithm>
#include <cmath>

namespace numora {

namespace {

double linearChannel(double channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor &colour)
{
    return 0.2126 * linearChannel(colour.redF()) + 0.7152 * linearChannel(colour.greenF())
           + 0.0722 * linearChannel(colour.blueF());
}

constexpr double kReadableContrast = 4.5;

} // namespace

double contrastRatio(const QColor &first, const QColor &second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readableTextOn(const QColor &text, const QColor &face)
{
    if (contrastRatio(text, face) >= kReadableContrast)
        return text;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrastRatio(black, face) >= contrastRatio(white, face) ? black : white;
}

QColor readableShadeOn(const QColor &text, const QColor &face)
{
    if (contrastRatio(text, face) >= kReadableContrast)
        return text;
    constexpr int kSteps = 20;
    const auto mixed = [&text](const QColor &towards, int step) {
        const auto channel = [step](int from, int to) { return from + (to - from) * step / kSteps; };
        return QColor(channel(text.red(), towards.red()), channel(text.green(), towards.green()),
                      channel(text.blue(), towards.blue()));
    };
    for (int step = 1; step < kSteps; ++step)
        for (const QColor towards : {QColor(Qt::black), QColor(Qt::white)})
            if (const QColor shade = mixed(towards, step); contrastRatio(shade, face) >= kReadableContrast)
                return shade;
    return readableTextOn(text, face);
}

} // namespace numora
