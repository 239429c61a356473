#include "print/footer_band.h"

namespace numora::print {

double footerLineTop(double bodyBottom, double bodyLineHeight, double footerLineHeight)
{
    return bodyBottom + bodyLineHeight + footerLineHeight / 2;
}

} // namespace numora::print
