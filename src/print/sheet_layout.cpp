#include "print/sheet_layout.h"

namespace numora::print {

QPageLayout fullSheetLayout(const SheetSetup &sheet, QPageSize::SizeMatchPolicy match)
{
    // The sheet comes with its orientation applied; a page size is given upright.
    const bool landscape = sheet.orientation == Orientation::Landscape;
    const QSizeF portrait = landscape ? sheet.inches.transposed() : sheet.inches;
    QPageLayout layout(QPageSize(portrait, QPageSize::Inch, QString(), match),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Inch);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

} // namespace numora::print
