#include "scanning/scanner_types.h"

namespace numora::scanning {

QString ScannerDevice::label() const
{
    const QString product = QStringList{vendor, model}.join(u' ').trimmed();
    return product.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(product, name);
}

} // namespace numora::scanning
