/*
 * Reads and writes fixed-size index pages through a POSIX file descriptor and keeps them in a page
 * cache. RawFile opens the file, reports its size and does positioned reads and writes. PageStore
 * loads pages on demand and checks each page's structure the first time it is read from disk. It
 * marks pages dirty when they are written, and hands out new pages from a free list or by growing
 * the page count. Nothing reaches the file until flush(), which writes dirty pages in runs of
 * consecutive page numbers.
 */
#include "store/index_storage.h"

#include "store/posix_io.h"
#include "store/store_error.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace numora::store::index_detail {

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

void throwDamaged(const QString &path, const QString &problem)
{
    throw DatabaseError(QStringLiteral("The index file %1 is damaged (%2). Rebuild the table's "
                                       "indexes.")
                            .arg(path, problem),
                        DatabaseErrorKind::Index);
}

void throwTruncated(const QString &path, const QString &problem)
{
    throw DatabaseError(QStringLiteral("The index file %1 is truncated (%2). Rebuild the "
                                       "table's indexes.")
                            .arg(path, problem),
                        DatabaseErrorKind::Index);
}

RawFile::RawFile(const QString &path, int openFlags) : path_(path)
{
    // O_CLOEXEC keeps the descriptor out of programs started by exec; the 0644 mode matters only
    // when the caller passes O_CREAT. A missing file gets its own message, separate from other
    // open failures.
    fd_ = ::open(QFile::encodeName(path).constData(), openFlags | O_CLOEXEC, 0644);
    if (fd_ < 0 && errno == ENOENT)
        throw DatabaseError(QStringLiteral("The index file %1 does not exist.").arg(path));
    if (fd_ < 0)
        throw DatabaseError(
            QStringLiteral("Cannot open the index file %1: %2").arg(path, systemError()));
}

// The constructor throws whenever open fails, so every constructed RawFile holds a descriptor to
// close.
RawFile::~RawFile()
{
    ::close(fd_);
}

qint64 RawFile::size() const
{
    struct stat status {};
    if (::fstat(fd_, &status) != 0)
        throw DatabaseError(
            QStringLiteral("Cannot examine the index file %1: %2").arg(path_, systemError()));
    return qint64(status.st_size);
}

void RawFile::readExactly(qint64 offset, char *out, qint64 size) const
{
    while (size > 0) {
        // pread may return fewer bytes than asked for, so the loop advances and asks again for the
        // rest; an interrupted call is simply retried.
        const ssize_t done = ::pread(fd_, out, size_t(size), off_t(offset));
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            throw DatabaseError(
                QStringLiteral("Cannot read the index file %1: %2").arg(path_, systemError()));
        // Zero bytes means the file ended before the request was filled; the offset reported is
        // where it ended.
        if (done == 0)
            throwTruncated(path_, QStringLiteral("it ends at byte %1").arg(offset));
        out += done;
        offset += done;
        size -= done;
    }
}

void RawFile::writeAll(qint64 offset, const char *data, qint64 size) const
{
    posix::writeAt(fd_, path_, offset, QByteArrayView(data, size));
}

void RawFile::syncData() const { posix::syncData(fd_, path_); }

// The Cached object is owned through a unique_ptr, so the returned reference stays valid while
// other pages are added to the cache.
Page &PageStore::write(quint32 number)
{
    Cached &cached = load(number);
    cached.dirty = true;
    return cached.page;
}

PageStore::NewPage PageStore::allocate()
{
    // A free head of zero means the free list is empty, so the file grows by one page. The page is
    // built in the cache without a read and marked dirty so that flush() writes it; the caller
    // formats it.
    if (space_.freeHead == 0) {
        const quint32 number = space_.pageCount++;
        auto cached = std::make_unique<Cached>();
        cached->dirty = true;
        Page &page = cached->page;
        cache_.emplace(number, std::move(cached));
        return {number, page};
    }
    const quint32 number = space_.freeHead;
    // Taking the head through write() loads and checks the page and marks it dirty before it is
    // unlinked.
    Page &page = write(number);
    // A page already handed out shows up here when the list loops or crosses a tree.
    if (page.kind() != PageKind::Free || space_.freeCount == 0)
        damaged(QStringLiteral("the free page list reaches page %1, which is in use").arg(number));
    space_.freeHead = page.nextFree();
    --space_.freeCount;
    return {number, page};
}

void PageStore::release(quint32 number)
{
    // The released page becomes the new head and points to the old one, so the list is last in,
    // first out.
    write(number).formatFree(space_.freeHead);
    space_.freeHead = number;
    ++space_.freeCount;
}

void PageStore::flush()
{
    std::vector<quint32> numbers;
    for (const auto &[number, cached] : cache_)
        if (cached->dirty)
            numbers.push_back(number);
    // Sorting puts consecutive numbers side by side so that each run becomes one write. For
    // example, dirty pages 5, 6, 7 and 9 give two writes: three pages at offset 5*kPageSize, then
    // one at 9*kPageSize.
    std::sort(numbers.begin(), numbers.end());
    QByteArray run;
    for (size_t first = 0; first < numbers.size();) {
        size_t end = first + 1;
        while (end < numbers.size() && numbers[end] == numbers[end - 1] + 1)
            ++end;
        run.resize(qsizetype(end - first) * kPageSize);
        for (size_t i = first; i < end; ++i)
            std::memcpy(run.data() + qsizetype(i - first) * kPageSize,
                        cache_.at(numbers[i])->page.raw(), kPageSize);
        file_.writeAll(qint64(numbers[first]) * kPageSize, run.constData(), run.size());
        // Dirty flags are cleared only after their run is written, so if writeAll throws, that run
        // and every later one stay dirty.
        for (size_t i = first; i < end; ++i)
            cache_.at(numbers[i])->dirty = false;
        first = end;
    }
}

void PageStore::damaged(const QString &problem) const
{
    throwDamaged(file_.path(), problem);
}

PageStore::Cached &PageStore::load(quint32 number)
{
    // The range check comes before the cache lookup, so a bad child or free-list reference is
    // reported instead of being read.
    if (number < kFirstTreePage || number >= space_.pageCount)
        damaged(QStringLiteral("a reference to page %1 lies outside the file's %2 pages")
                    .arg(number)
                    .arg(space_.pageCount));
    if (const auto found = cache_.find(number); found != cache_.end())
        return *found->second;
    auto cached = std::make_unique<Cached>();
    file_.readExactly(qint64(number) * kPageSize, cached->page.raw(), kPageSize);
    // Only pages read from disk are checked; pages already in the cache are returned as they are.
    checkStructure(number, cached->page);
    return *cache_.emplace(number, std::move(cached)).first->second;
}

void PageStore::checkStructure(quint32 number, Page &page) const
{
    const PageKind kind = page.kind();
    if (kind != PageKind::Leaf && kind != PageKind::Interior && kind != PageKind::Free)
        damaged(QStringLiteral("page %1 has unknown kind %2").arg(number).arg(int(kind)));
    // Free pages carry no level or cells worth checking.
    if (kind == PageKind::Free)
        return;
    // Leaves must sit at level 0, and interior pages at levels 1 up to kMaxHeight - 1.
    const bool levelFits =
        kind == PageKind::Leaf ? page.level() == 0 : page.level() >= 1 && page.level() < kMaxHeight;
    if (!levelFits)
        damaged(QStringLiteral("page %1 has an impossible level").arg(number));
    if (!page.indexCells())
        damaged(QStringLiteral("the cells of page %1 run past its end").arg(number));
}

} // namespace numora::store::index_detail
