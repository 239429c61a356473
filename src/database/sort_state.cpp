/*
 * Reads and writes the four-byte sort descriptor file and turns the descriptor into the plain and
 * marked index keys. Its bytes hold, in order, the primary column, its direction, the secondary
 * column and its direction.
 */
#include "database/sort_state.h"

#include "core/log_categories.h"
#include "core/whole_file.h"

#include <QFile>

namespace numora::database {

SortDescriptor SortState::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(4);
    // A missing or short file gives the default descriptor: column 0 ascending, with no secondary.
    if (bytes.size() < 4)
        return {};
    // Read unsigned, so columns 128 to 255 don't come back negative.
    auto byte = [&](int i) { return int(static_cast<unsigned char>(bytes[i])); };
    return SortDescriptor{byte(0), byte(1) != 0, byte(2), byte(3) != 0};
}

bool SortState::save(const QString &path, const SortDescriptor &descriptor)
{
    const char bytes[4] = {char(descriptor.primary), char(descriptor.primaryDescending ? 1 : 0),
                           char(descriptor.secondary), char(descriptor.secondaryDescending ? 1 : 0)};
    if (const FileWritten written = writeWholeFile(path, QByteArrayView(bytes, 4)); !written) {
        qCWarning(lcDatabase) << "Could not keep the sort order:" << written.failure;
        return false;
    }
    return true;
}

bool SortState::buildKeys(const store::FieldList &fields)
{
    const auto plain = plainSortKey(fields, descriptor);
    // When no key can be built, the former keys stay as they were.
    if (!plain)
        return false;
    plainKey = *plain;
    markedKey = markedSortKey(fields, *plain);
    return true;
}

} // namespace numora::database
