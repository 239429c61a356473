#include "reports/report_picture.h"

#include "core/log_categories.h"
#include "editors/picture_files.h"

namespace numora::reports {

QImage reportPicture(const QByteArray &stored)
{
    QImage image = editors::fromStoredBitmap(stored);
    if (image.isNull() && !stored.isEmpty()) {
        image = QImage::fromData(stored);
        if (image.isNull())
            qCInfo(lcRecords) << "a picture that does not decode prints as an empty value";
    }
    // A picture with no width or height has no aspect ratio to scale it by.
    if (image.width() <= 0 || image.height() <= 0)
        return {};
    return image;
}

} // namespace numora::reports
