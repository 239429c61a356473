#include "reports/record_subject.h"

#include "database/record_schema.h"
#include "store/table.h"

namespace numora::reports {

namespace {
// Enough to recognise the record in a message box, which a long memo would fill.
constexpr qsizetype kLongestTitle = 60;
} // namespace

QString recordSubject(const store::Table &table)
{
    namespace column = database::record_column;
    const QString number = table.text(column::Number).trimmed();
    QString title = table.text(column::FirstField).simplified();
    if (title.size() > kLongestTitle) {
        const bool splitsPair = title[kLongestTitle - 1].isHighSurrogate();
        title = title.left(kLongestTitle - (splitsPair ? 1 : 0)) + QStringLiteral("...");
    }
    return title.isEmpty() ? QStringLiteral("record %1").arg(number)
                           : QStringLiteral("record %1 (%2)").arg(number, title);
}

} // namespace numora::reports
