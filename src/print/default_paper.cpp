#include "print/default_paper.h"

namespace numora::print {

PaperCode defaultPaperOf(const QLocale &locale)
{
    switch (locale.territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
        return PaperCode::Letter;
    default:
        break;
    }
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? PaperCode::Letter
                                                                   : PaperCode::A4;
}

PageSetup onPaper(PageSetup setup, const QPageSize &paper)
{
    if (!paper.isValid())
        return setup;
    setup.customInches = QSizeF();
    for (const PaperCode code : {PaperCode::Letter, PaperCode::Legal, PaperCode::A4, PaperCode::Envelope10}) {
        if (pageSizeOf(code).id() == paper.id()) {
            setup.paper = code;
            return setup;
        }
    }
    setup.paper = PaperCode::Custom;
    // Millimetres keep a metric size exact where inches are rounded to two places.
    setup.customInches = paper.size(QPageSize::Millimeter) / 25.4;
    return setup;
}

} // namespace numora::print
