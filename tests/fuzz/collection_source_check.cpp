#include "collection_source_check.h"

#include "collection/source_pictures.h"

#include <QSet>
#include <cstdlib>

namespace numora::fuzz {

void readWholeSource(const collection::OpenedSource &opened)
{
    using namespace collection;
    if (!opened.source) {
        if (opened.error.isEmpty())
            std::abort(); // a refusal without its reason
        return;
    }
    QSet<QString> keys;
    for (const SourceField &field : opened.source->fields())
        keys.insert(field.key);
    SourceRecord record;
    qint64 records = 0;
    ReadStatus status;
    while ((status = opened.source->next(record)) == ReadStatus::Record) {
        ++records;
        for (const auto &[key, value] : record.values) {
            if (!keys.contains(key) || value.isEmpty())
                std::abort();
        }
        for (const SourcePicture &picture : record.pictures) {
            if (picture.bytes.isEmpty() == picture.missingReason.isEmpty()
                || picture.bytes.size() > kMaxSourcePictureBytes
                || (!picture.bytes.isEmpty() && pictureFormat(picture.bytes).isEmpty()))
                std::abort();
        }
    }
    // The first pass counted what the second hands out, unless the file failed between them.
    if ((status == ReadStatus::Failed) == opened.source->error().isEmpty()
        || (status == ReadStatus::End && opened.source->recordCount() != records))
        std::abort();
}

} // namespace numora::fuzz
