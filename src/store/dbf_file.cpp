/*
 * Reads and writes a table file made of a 32-byte header, one 32-byte descriptor per column, a
 * 0x0D terminator, fixed-length records that each begin with a one-byte deletion flag, and a
 * trailing 0x1A byte. Opening a file reads and checks its layout once: the descriptors, the
 * offsets derived from column order, and the record length they must add up to. Every later read
 * or write goes through posix helpers at offsets computed from that layout. An in-place rewrite
 * whose old and new bytes could leave a torn record is first logged in a RecordJournal. Appends
 * move the 0x1A byte past the new records. countRecords compares the header's count with the file
 * length so that a file that was cut short can be reported.
 */
#include "store/dbf_file.h"

#include "store/posix_io.h"
#include "store/record_journal.h"
#include "store/store_error.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <optional>

namespace numora::store {

namespace {

// Positions in the 32-byte file header.
constexpr int kHeaderSize = 32;
constexpr int kDateAt = 1; // YY (years since 1900), MM, DD
constexpr int kDateSize = 3;
// A year is stored in one byte as its distance from 1900, so only the years 1900 to 2155 fit;
// encodeHeaderDate rejects any other year before anything is written.
constexpr int kHeaderYearBase = 1900;
constexpr int kHeaderYearMax = kHeaderYearBase + 255;
constexpr int kRecordCountAt = 4;   // little-endian uint32
constexpr int kHeaderLengthAt = 8;  // little-endian uint16
constexpr int kRecordLengthAt = 10; // little-endian uint16
constexpr int kLanguageDriverAt = 29;

// Positions in a 32-byte column descriptor.
constexpr int kDescriptorSize = 32;
constexpr int kNameSize = 11; // ten characters and a NUL
constexpr int kTypeAt = 11;
constexpr int kWidthAt = 16;
constexpr int kDecimalsAt = 17;

// The terminator follows the last descriptor, and the end-of-data byte follows the last record;
// writeRecordBytes and truncateRecords keep that byte at the end of the file.
constexpr char kHeaderTerminator = 0x0D;
constexpr char kEndOfData = 0x1A;
constexpr int kMaxColumns = 255;
constexpr int kMaxNameLength = 10;
constexpr int kMaxNumericDecimals = 15;

constexpr quint8 kVersionWithMemo = 0x8B;
constexpr quint8 kVersionWithoutMemo = 0x03;

// A descriptor's type byte is valid only if it equals the char value of one of these six types.
constexpr std::array kKnownTypes = {FieldType::Character, FieldType::Numeric, FieldType::Date,
                                    FieldType::Logical,   FieldType::Memo,    FieldType::Binary};

// The Damaged kind lets callers tell a broken file from a refused request; countRecords keeps only
// the message.
DatabaseError damaged(const QString &path, const QString &reason)
{
    return DatabaseError(QStringLiteral("The table %1 is damaged: %2.").arg(path, reason),
                         DatabaseErrorKind::Damaged);
}

DatabaseError invalidColumn(const FieldDescriptor &field, const QString &reason)
{
    return DatabaseError(
        QStringLiteral("Column \"%1\" cannot be created: %2.").arg(field.name, reason));
}

// A linear scan; it returns nullopt both for an unknown byte read from disk and for a FieldType
// value outside this list.
std::optional<FieldType> fieldTypeFromByte(char byte)
{
    for (FieldType type : kKnownTypes)
        if (char(type) == byte)
            return type;
    return std::nullopt;
}

struct WidthRange {
    int min;
    int max;
};

WidthRange allowedWidths(FieldType type)
{
    switch (type) {
    case FieldType::Character:
        return {1, 254};
    case FieldType::Numeric:
        return {1, 20};
    case FieldType::Date:
        return {8, 8};
    case FieldType::Logical:
        return {1, 1};
    case FieldType::Memo:
    case FieldType::Binary:
        return {10, 10};
    }
    // The returned min is greater than the max, so checkNewColumn rejects every width.
    return {1, 0}; // a type outside the enum allows no width
}

// A numeric column keeps room for at least a digit and the point beside its decimals.
int allowedDecimals(const FieldDescriptor &field)
{
    if (field.type != FieldType::Numeric)
        return 0;
    // Worked values: width 10 allows up to 8 decimals, width 1 or 2 allows none, and width 20
    // would give 18 but is capped at 15.
    return std::clamp(field.width - 2, 0, kMaxNumericDecimals);
}

// A name has 1 to 10 characters, starts with an ASCII letter and continues with ASCII letters,
// digits or underscores.
bool isValidColumnName(const QString &name)
{
    if (name.isEmpty() || name.size() > kMaxNameLength)
        return false;
    // QChar::isLetter also accepts non-ASCII letters; the < 0x80 test keeps each name to one
    // Latin-1 byte per character when encodeHeader writes it.
    const auto isAsciiLetter = [](QChar c) { return c.isLetter() && c.unicode() < 0x80; };
    const auto isAsciiDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (!isAsciiLetter(name.front()))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [&](QChar c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_'; });
}

// The rules are checked in a fixed order (name, type, width, decimals), and only the first one
// broken is reported.
void checkNewColumn(const FieldDescriptor &field)
{
    if (!isValidColumnName(field.name))
        throw invalidColumn(field, QStringLiteral("a name is 1 to %1 ASCII letters, digits or "
                                                  "underscores and starts with a letter")
                                       .arg(kMaxNameLength));
    if (!fieldTypeFromByte(char(field.type)))
        throw invalidColumn(field, QStringLiteral("unknown column type"));
    const WidthRange widths = allowedWidths(field.type);
    if (field.width < widths.min || field.width > widths.max)
        throw invalidColumn(field, QStringLiteral("the width must be %1 to %2, not %3")
                                       .arg(widths.min)
                                       .arg(widths.max)
                                       .arg(field.width));
    // Any column other than numeric must have 0 decimals, because allowedDecimals returns 0 for
    // it.
    if (field.decimals < 0 || field.decimals > allowedDecimals(field))
        throw invalidColumn(field, QStringLiteral("%1 decimals do not fit a width of %2")
                                       .arg(field.decimals)
                                       .arg(field.width));
}

void checkNewColumns(const FieldList &fields)
{
    if (fields.empty() || fields.size() > size_t(kMaxColumns))
        throw DatabaseError(QStringLiteral("A table has 1 to %1 columns, not %2.")
                                .arg(kMaxColumns)
                                .arg(fields.size()));
    // Each column is compared only with the columns before it, so the second of two clashing names
    // is the one reported.
    for (auto field = fields.begin(); field != fields.end(); ++field) {
        checkNewColumn(*field);
        const auto sameName = [&](const FieldDescriptor &other) {
            // The comparison ignores case because encodeHeader uppercases every name; "Amount" and
            // "AMOUNT" would otherwise become the same descriptor.
            return other.name.compare(field->name, Qt::CaseInsensitive) == 0;
        };
        if (std::any_of(fields.begin(), field, sameName))
            throw invalidColumn(*field, QStringLiteral("another column has the same name"));
    }
}

// Lays the columns out one after the other behind the deletion flag; returns the
// record length that results.
int assignOffsets(FieldList &fields)
{
    // Offsets count from the byte after the deletion flag. For example, widths 10, 8 and 1 give
    // offsets 0, 10 and 18 and a record length of 20.
    int offset = 0;
    for (FieldDescriptor &field : fields) {
        field.offset = offset;
        offset += field.width;
    }
    return 1 + offset;
}

std::array<char, kDateSize> encodeHeaderDate(QDate date)
{
    if (!date.isValid() || date.year() < kHeaderYearBase || date.year() > kHeaderYearMax)
        throw DatabaseError(QStringLiteral("The date %1 cannot be stored in a table header.")
                                .arg(date.toString(Qt::ISODate)));
    // For example, the year 2000 is stored as 100. The month and the day are stored as they are.
    return {char(date.year() - kHeaderYearBase), char(date.month()), char(date.day())};
}

QByteArray encodeHeader(const DbfLayout &layout, QDate lastUpdate)
{
    // The buffer starts zero-filled, so unused header bytes, the byte count and the tail of each
    // 11-byte name field stay NUL. headerLength must leave room for every descriptor and the
    // terminator.
    QByteArray bytes(layout.headerLength, '\0');
    char *header = bytes.data();
    header[0] = char(layout.version);
    const auto date = encodeHeaderDate(lastUpdate);
    std::copy(date.begin(), date.end(), header + kDateAt);
    qToLittleEndian<quint16>(quint16(layout.headerLength), header + kHeaderLengthAt);
    qToLittleEndian<quint16>(quint16(layout.recordLength), header + kRecordLengthAt);
    header[kLanguageDriverAt] = char(layout.languageDriver);
    // The production index flag (byte 28) stays 0: our index file is our own format
    // and other programs must not try to open it.
    char *descriptor = header + kHeaderSize;
    for (const FieldDescriptor &field : layout.fields) {
        // Validated names are at most 10 ASCII characters, so the 11th byte of the name field
        // stays NUL.
        const QByteArray name = field.name.toUpper().toLatin1();
        std::copy(name.begin(), name.end(), descriptor);
        descriptor[kTypeAt] = char(field.type);
        descriptor[kWidthAt] = char(field.width);
        descriptor[kDecimalsAt] = char(field.decimals);
        descriptor += kDescriptorSize;
    }
    *descriptor = kHeaderTerminator;
    return bytes;
}

FieldDescriptor decodeDescriptor(QByteArrayView descriptor, const QString &path)
{
    FieldDescriptor field;
    const QByteArrayView nameBytes = descriptor.first(kNameSize);
    const qsizetype nul = nameBytes.indexOf('\0');
    // The name ends at the first NUL, or after 11 bytes if there is none, and surrounding spaces
    // are trimmed off.
    field.name = QString::fromLatin1(nul < 0 ? nameBytes : nameBytes.first(nul)).trimmed();
    const std::optional<FieldType> type = fieldTypeFromByte(descriptor[kTypeAt]);
    if (!type)
        throw damaged(path, QStringLiteral("column \"%1\" has the unknown type byte 0x%2")
                                .arg(field.name)
                                .arg(quint8(descriptor[kTypeAt]), 2, 16, QLatin1Char('0')));
    field.type = *type;
    // Width and decimals are read as unsigned bytes, so 0xFF means 255. On open, only a width of 0
    // is rejected; the width ranges of allowedWidths are not applied.
    field.width = quint8(descriptor[kWidthAt]);
    field.decimals = quint8(descriptor[kDecimalsAt]);
    if (field.width == 0)
        throw damaged(path, QStringLiteral("column \"%1\" has no width").arg(field.name));
    return field;
}

// The descriptors run from byte 32 to the 0x0D terminator. Reading up to the terminator
// rather than deriving the count from the header length accepts the tools that leave
// an extra byte after it.
FieldList decodeDescriptors(QByteArrayView header, const QString &path)
{
    FieldList fields;
    // The loop stops at the terminator or when no whole descriptor is left. For example, a header
    // length of 97 (32 + 64 + 1) yields two descriptors, because at 96 another 32 bytes no longer
    // fit.
    for (qsizetype at = kHeaderSize;
         at + kDescriptorSize <= header.size() && header[at] != kHeaderTerminator;
         at += kDescriptorSize) {
        // The limit is checked before each push, so the 256th descriptor is the one that fails.
        if (fields.size() == size_t(kMaxColumns))
            throw damaged(path,
                          QStringLiteral("it declares more than %1 columns").arg(kMaxColumns));
        fields.push_back(decodeDescriptor(header.sliced(at, kDescriptorSize), path));
    }
    if (fields.empty())
        throw damaged(path, QStringLiteral("it declares no columns"));
    return fields;
}

void checkRecordLength(const DbfLayout &layout, const QString &path)
{
    // A zero length would also make the division in countRecords fail, so it is refused here.
    if (layout.recordLength == 0)
        throw damaged(path, QStringLiteral("its record length is 0"));
    // The deletion flag takes the first byte, so the columns have recordLength - 1 bytes to share.
    const int dataLength = layout.recordLength - 1;
    for (const FieldDescriptor &field : layout.fields)
        if (field.offset + field.width > dataLength)
            throw damaged(path, QStringLiteral("column \"%1\" ends past the %2-byte record")
                                    .arg(field.name)
                                    .arg(layout.recordLength));
    // back() cannot fail because decodeDescriptors never returns an empty list. For example,
    // widths 10 and 8 need 19 bytes, so a header that says 20 is rejected.
    const int declared = layout.fields.back().offset + layout.fields.back().width + 1;
    if (declared != layout.recordLength)
        throw damaged(path, QStringLiteral("its record length is %1 but its columns take %2 bytes")
                                .arg(layout.recordLength)
                                .arg(declared));
}

std::shared_ptr<const DbfLayout> readLayout(int fd, const QString &path)
{
    const qint64 fileSize = posix::fileSize(fd, path);
    // The first 32 bytes give the header length, which the full read below depends on.
    const QByteArray header = posix::readAt(fd, path, 0, kHeaderSize);
    if (header.size() < kHeaderSize)
        throw damaged(path, QStringLiteral("it is only %1 bytes long").arg(header.size()));

    auto layout = std::make_shared<DbfLayout>();
    layout->version = quint8(header[0]);
    layout->headerLength = qFromLittleEndian<quint16>(header.constData() + kHeaderLengthAt);
    layout->recordLength = qFromLittleEndian<quint16>(header.constData() + kRecordLengthAt);
    layout->languageDriver = quint8(header[kLanguageDriverAt]);
    layout->codec = TextCodec(TextCodec::encodingForLanguageDriver(layout->languageDriver));
    // The header must hold at least the fixed part and the terminator (33 bytes) and must fit in
    // the file before the second read trusts it.
    if (layout->headerLength < kHeaderSize + 1 || layout->headerLength > fileSize)
        throw damaged(path,
                      QStringLiteral("its header length %1 is impossible in a file of %2 bytes")
                          .arg(layout->headerLength)
                          .arg(fileSize));

    const QByteArray fullHeader = posix::readAt(fd, path, 0, layout->headerLength);
    layout->fields = decodeDescriptors(fullHeader, path);
    // Offsets come from column order alone; the descriptors store none that are read.
    assignOffsets(layout->fields);
    checkRecordLength(*layout, path);
    return layout;
}

} // namespace

// Case-insensitive and linear. It returns -1 when no column matches and the first match when a
// file holds duplicate names.
int DbfLayout::columnIndex(const QString &name) const
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool DbfLayout::hasMemoColumns() const
{
    return std::any_of(fields.begin(), fields.end(),
                       [](const FieldDescriptor &field) { return isMemoType(field.type); });
}

// Columns are checked before the file is opened, so a rejected list never creates or truncates a
// file. The zero-filled header leaves the record count at 0.
void DbfFile::create(const QString &path, const FieldList &fields, TextEncoding encoding)
{
    checkNewColumns(fields);
    DbfLayout layout;
    layout.fields = fields;
    layout.recordLength = assignOffsets(layout.fields);
    // For example, three columns need 32 + 96 + 1 = 129 header bytes.
    layout.headerLength = kHeaderSize + kDescriptorSize * int(fields.size()) + 1;
    layout.version = layout.hasMemoColumns() ? kVersionWithMemo : kVersionWithoutMemo;
    layout.languageDriver = TextCodec::languageDriverFor(encoding);

    QByteArray bytes = encodeHeader(layout, QDate::currentDate());
    bytes.append(kEndOfData);
    const posix::UniqueFd file = posix::openFile(path, posix::OpenMode::CreateOrTruncate);
    posix::writeAt(file.get(), path, 0, bytes);
}

DbfFile::DbfFile(const QString &path, bool writable) : path_(path), writable_(writable)
{
    posix::UniqueFd file =
        posix::openFile(path, writable ? posix::OpenMode::ReadWrite : posix::OpenMode::ReadOnly);
    // fd_ takes the descriptor only after the layout has been read; if readLayout throws, the
    // descriptor is still owned by the UniqueFd.
    layout_ = readLayout(file.get(), path);
    fd_ = file.release();
}

DbfFile::~DbfFile() { posix::closeFile(fd_); }

quint32 DbfFile::readRecordCount() const
{
    // The count is four little-endian bytes at offset 4; a short read means the header itself is
    // cut.
    const QByteArray bytes = posix::readAt(fd_, path_, kRecordCountAt, sizeof(quint32));
    if (bytes.size() < qsizetype(sizeof(quint32)))
        throw damaged(path_, QStringLiteral("its header is cut short"));
    return qFromLittleEndian<quint32>(bytes.constData());
}

// The count is read before the length: an append writes its record before raising the
// count, so even a reader holding no lock never takes an append for a cut.
RecordCount DbfFile::countRecords() const
{
    RecordCount count;
    count.counted = readRecordCount();
    const qint64 recordBytes = posix::fileSize(fd_, path_) - layout_->headerLength;
    // The trailing 0x1A byte and any partial record are dropped by the integer division. For
    // example, with a header of 129 bytes, records of 20 bytes and a file of 174 bytes, 45 record
    // bytes give 2 whole records.
    const qint64 whole = std::max<qint64>(recordBytes, 0) / layout_->recordLength;
    count.usable = quint32(std::min<qint64>(count.counted, whole));
    if (!count.isCutShort())
        return count;
    const quint32 firstMissing = count.usable + 1;
    // Continuing the example, a count of 3 gives usable 2, first missing record 3, and 45 > 40, so
    // the message says the file ends inside record 3.
    const bool endsInside = recordBytes > qint64(count.usable) * layout_->recordLength;
    const QString where = endsInside ? QStringLiteral("it ends inside record %1")
                                     : QStringLiteral("it ends before record %1");
    const QString wholePart = count.usable == 0 ? QStringLiteral("no record before it is whole")
                          : count.usable == 1
                              ? QStringLiteral("the record before it is whole")
                              : QStringLiteral("the %1 records before it are whole").arg(count.usable);
    // The reason is stored, not thrown, so the caller decides whether the shorter count is still
    // usable.
    count.damage = damaged(path_, QStringLiteral("%1; %2").arg(where.arg(firstMissing), wholePart)).message();
    return count;
}

QDate DbfFile::readLastUpdate() const
{
    const QByteArray bytes = posix::readAt(fd_, path_, kDateAt, kDateSize);
    // A short read returns a null QDate; out-of-range month or day bytes also produce an invalid
    // QDate.
    if (bytes.size() < kDateSize)
        return {};
    return {kHeaderYearBase + quint8(bytes[0]), quint8(bytes[1]), quint8(bytes[2])};
}

void DbfFile::writeRecordCount(quint32 count, QDate lastUpdate)
{
    requireWritable();
    // The date (bytes 1 to 3) and the count (bytes 4 to 7) are next to each other, so one 7-byte
    // write changes both together.
    QByteArray bytes(kDateSize + int(sizeof(quint32)), '\0');
    const auto date = encodeHeaderDate(lastUpdate);
    std::copy(date.begin(), date.end(), bytes.data());
    qToLittleEndian<quint32>(count, bytes.data() + kDateSize);
    posix::writeAt(fd_, path_, kDateAt, bytes);
}

void DbfFile::writeLastUpdate(QDate lastUpdate)
{
    requireWritable();
    const auto date = encodeHeaderDate(lastUpdate);
    posix::writeAt(fd_, path_, kDateAt, QByteArrayView(date.data(), date.size()));
}

QByteArray DbfFile::readRecord(quint32 recno) const
{
    QByteArray bytes;
    readRecords(recno, 1, bytes);
    return bytes;
}

void DbfFile::readRecords(quint32 firstRecno, quint32 count, QByteArray &out) const
{
    requireRecordNumber(firstRecno);
    // Continuing the damage case: from record 5, 3 records of 20 bytes, but only 30 bytes read
    // means one whole record, so record 6 is reported missing.
    const qint64 size = qint64(count) * layout_->recordLength;
    out = posix::readAt(fd_, path_, recordOffset(firstRecno), size);
    if (out.size() < size)
        throw damaged(path_, QStringLiteral("the file ends before record %1")
                                 .arg(quint64(firstRecno) + out.size() / layout_->recordLength));
}

void DbfFile::requireWholeRecord(quint32 recno, QByteArrayView bytes) const
{
    // The record number is checked only for 0, not against the header's count.
    requireWritable();
    requireRecordNumber(recno);
    if (bytes.size() != layout_->recordLength)
        throw DatabaseError(QStringLiteral("A record of %1 bytes cannot be written to %2, whose "
                                           "records are %3 bytes long.")
                                .arg(bytes.size())
                                .arg(path_)
                                .arg(layout_->recordLength));
}

void DbfFile::overwriteRecord(quint32 recno, QByteArrayView bytes)
{
    requireWholeRecord(recno, bytes);
    const qint64 offset = recordOffset(recno);
    RecordJournal journal(path_);
    // Leftover journal contents are recovered first, so the old image read next is the one
    // actually on disk.
    journal.recover(fd_);
    const QByteArray oldImage = posix::readAt(fd_, path_, offset, bytes.size());
    if (!RecordJournal::canTear(offset, oldImage, bytes)) {
        posix::writeAt(fd_, path_, offset, bytes);
        return;
    }
    // The journal holds the old and the new bytes before the write begins, so a crash in the
    // middle can be undone by a later recover.
    journal.begin({{offset, oldImage, bytes.toByteArray()}});
    posix::writeAt(fd_, path_, offset, bytes);
    journal.end(fd_);
}

bool DbfFile::rewriteCanTear(quint32 recno, QByteArrayView oldImage, QByteArrayView newImage) const
{
    // BulkPass::holdRewrite uses this to decide whether a rewrite waits for a journaled batch or
    // goes straight to the file.
    return RecordJournal::canTear(recordOffset(recno), oldImage, newImage);
}

void DbfFile::overwriteRecordDirectly(quint32 recno, QByteArrayView bytes)
{
    requireWholeRecord(recno, bytes);
    // No journal here; callers use this only when rewriteCanTear has said the write cannot tear.
    posix::writeAt(fd_, path_, recordOffset(recno), bytes);
}

void DbfFile::overwriteRecords(const std::map<quint32, Rewrite> &rewrites)
{
    if (rewrites.empty())
        return;
    std::vector<RewrittenBytes> images;
    images.reserve(rewrites.size());
    // Every record is checked before the journal begins, so a bad record throws before anything is
    // logged or written. No recovery runs here: BulkPass::begin rolls back a torn write when its
    // pass starts.
    for (const auto &[recno, rewrite] : rewrites) {
        requireWholeRecord(recno, rewrite.newImage);
        images.push_back({recordOffset(recno), rewrite.oldImage, rewrite.newImage});
    }
    RecordJournal journal(path_);
    journal.begin(images);
    QByteArray run;
    // The map is ordered by record number, so consecutive records go out as one write. For
    // example, records 4, 5, 6 and 9 take two writes: three records from 4, then record 9.
    for (auto it = rewrites.begin(); it != rewrites.end();) {
        const quint32 first = it->first;
        quint32 next = first;
        run.clear();
        for (; it != rewrites.end() && it->first == next; ++it, ++next)
            run += it->second.newImage;
        posix::writeAt(fd_, path_, recordOffset(first), run);
    }
    journal.end(fd_);
}

bool DbfFile::rollBackTornWrite()
{
    requireWritable();
    // Returns whatever RecordJournal::recover reports.
    return RecordJournal(path_).recover(fd_);
}

void DbfFile::writeRecord(quint32 recno, QByteArrayView bytes)
{
    requireWholeRecord(recno, bytes);
    writeRecordBytes(recno, bytes);
}

void DbfFile::writeRecords(quint32 firstRecno, QByteArrayView bytes)
{
    const int length = layout_->recordLength;
    // Empty input returns before any check, even on a read-only file.
    if (bytes.isEmpty())
        return;
    if (bytes.size() % length != 0)
        throw DatabaseError(QStringLiteral("%1 bytes are no whole number of records of %2.").arg(bytes.size()).arg(path_));
    // Only the first record goes through requireWholeRecord; the modulo test above guarantees that
    // the rest are whole records too.
    requireWholeRecord(firstRecno, bytes.first(length));
    writeRecordBytes(firstRecno, bytes);
}

void DbfFile::writeRecordBytes(quint32 recno, QByteArrayView bytes)
{
    const qint64 offset = recordOffset(recno);
    const qint64 fileSize = posix::fileSize(fd_, path_);
    // A write that stays inside the file leaves the end-of-data byte where it is.
    if (offset + bytes.size() <= fileSize) {
        posix::writeAt(fd_, path_, offset, bytes);
        return;
    }
    // A start past the end would leave a hole of records that were never written.
    if (offset > fileSize)
        throw DatabaseError(QStringLiteral("Record %1 cannot be written to %2: the records "
                                           "before it are missing.")
                                .arg(recno)
                                .arg(path_));
    // An append usually starts on the old 0x1A byte. With a 129-byte header, 20-byte records and 2
    // records, the file is 170 bytes and record 3 starts at 169; the tail is written there and the
    // file grows to 190 bytes, with 0x1A at 189.
    QByteArray tail = bytes.toByteArray();
    tail.append(kEndOfData);
    posix::writeAt(fd_, path_, offset, tail);
}

void DbfFile::truncateRecords(quint32 count)
{
    requireWritable();
    if (count > readRecordCount())
        throw DatabaseError(QStringLiteral("%1 cannot be cut to %2 records: it holds fewer.")
                                .arg(path_)
                                .arg(count));
    // The count goes down before the file is cut, so a crash in between leaves only
    // unused bytes behind the last record, never a count the file cannot hold.
    writeRecordCount(count, QDate::currentDate());
    // The qint64 addition keeps count + 1 from wrapping at the quint32 maximum. For example, a
    // 129-byte header with 20-byte records and a count of 2 gives an end of 169, a size of 170,
    // and 0x1A at 169.
    const qint64 end = recordOffset(count + qint64(1));
    posix::truncateFile(fd_, path_, end + 1);
    posix::writeAt(fd_, path_, end, QByteArrayView(&kEndOfData, 1));
}

void DbfFile::sync() { posix::syncData(fd_, path_); }

qint64 DbfFile::recordOffset(qint64 recno) const
{
    // Record 1 starts right after the header. For example, a header of 129 bytes and records of 20
    // bytes put record 3 at 169.
    return layout_->headerLength + (recno - 1) * layout_->recordLength;
}

void DbfFile::requireWritable() const
{
    if (!writable_)
        throw DatabaseError(QStringLiteral("%1 is open read-only.").arg(path_));
}

void DbfFile::requireRecordNumber(quint32 recno) const
{
    // Record 0 would give an offset inside the header, so numbers start at 1.
    if (recno == 0)
        throw DatabaseError(QStringLiteral("There is no record 0 in %1: records are numbered "
                                           "from 1.")
                                .arg(path_));
}

} // namespace numora::store
