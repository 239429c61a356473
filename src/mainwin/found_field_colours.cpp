#include "mainwin/found_field_colours.h"

namespace numora::mainwin {

FoundFieldColours foundFieldColours(settings::FieldStyle style, const QColor &positiveText,
                                    const QColor &negativeText)
{
    const QColor background(Qt::red);
    if (style != settings::FieldStyle::Currency) {
        const QColor text = settings::readableTextOn(QColor(Qt::yellow), background);
        return {text, text, background};
    }
    return {settings::readableTextOn(positiveText, background), settings::readableTextOn(negativeText, background),
            background};
}

} // namespace numora::mainwin
