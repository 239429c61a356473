#pragma once
// The values that specialise the catalogue engine as this product. The engine reads them;
// nothing writes them.

#include "core/product_name.h"
#include "core/program_info.h"

#include <QString>
#include <QSysInfo>

namespace numora {

inline QString applicationTitle() { return QStringLiteral("Numora"); }
// The build's version and the real width of a pointer, in the product's own wording.
inline QString versionText()
{
    return QStringLiteral("Version %1 (%2-bit)").arg(programVersion()).arg(QSysInfo::WordSize);
}
inline QString titleFieldMessageHead() { return QStringLiteral("Title Field cannot be empty!"); }
inline QString helpFileName() { return QStringLiteral("NUMORAHELP.HLP"); }

// The summary window's value and quantity fields; -1 stands for none. No field is
// required and no date field is filled with today's date in this product, so the
// required-field and today-default sets are empty.
inline constexpr int kValueField = 8;
inline constexpr int kQuantityField = -1;
inline constexpr bool kWebFeatures = false;

} // namespace numora
