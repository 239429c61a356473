#include "database/list_transfer.h"

#include "store/folder_lookup.h"
#include "store/posix_io.h"
#include "store/store_error.h"
#include "store/table.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <map>

namespace numora::database {

namespace {

// A work copy waits under the work table's prefix until the swap renames it: no list
// name matches it, and the copy a killed run left is overwritten by the next run.
const QString kWorkPrefix = QStringLiteral("temp$00");
constexpr const char *kListExtensions[] = {"dbt", "mdx", "dbf"}; // the data file last, as in a table copy

struct ListFiles {
    bool data = false;
    bool index = false;
};

// The lists of a folder by base name ("list1"), with which of their two files exist.
std::map<QString, ListFiles> listsIn(const QString &folder)
{
    static const QRegularExpression listFile(QStringLiteral("^(list\\d+)\\.(dbf|mdx)$"), QRegularExpression::CaseInsensitiveOption);
    std::map<QString, ListFiles> lists;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        const QRegularExpressionMatch match = listFile.match(name);
        if (!match.hasMatch())
            continue;
        ListFiles &files = lists[match.captured(1).toLower()];
        (match.captured(2).compare(QLatin1String("dbf"), Qt::CaseInsensitive) == 0 ? files.data : files.index) = true;
    }
    return lists;
}

QString native(const QString &folder) { return QDir::toNativeSeparators(folder); }

} // namespace

bool ListTransfer::anyListIn(const QString &folder) { return !listsIn(folder).empty(); }

ListTransfer::ListTransfer(const QString &fromFolder, const QString &toFolder) : toFolder_(toFolder)
{
    const std::map<QString, ListFiles> sources = listsIn(fromFolder);
    for (const auto &[base, files] : sources) {
        if (!files.data || !files.index)
            throw store::DatabaseError(QStringLiteral("The lookup list %1 in %2 has no %3 file, so no list was copied.")
                                           .arg(base, native(fromFolder), files.data ? QStringLiteral("index") : QStringLiteral("data")));
    }
    try {
        for (const auto &entry : sources)
            copyList(fromFolder, entry.first);
    } catch (...) {
        removeCopies();
        throw;
    }
}

ListTransfer::~ListTransfer()
{
    if (!swapped_)
        removeCopies();
}

// Copied as a table, under the source's lock, so a list another user is editing is
// taken whole; the target keeps the letter case its own file already has.
void ListTransfer::copyList(const QString &fromFolder, const QString &base)
{
    const QDir to(toFolder_);
    const QString work = kWorkPrefix + base;
    for (const char *extension : kListExtensions) {
        const QString name = QLatin1Char('.') + QLatin1String(extension);
        renames_.push_back({work + name, QFileInfo(store::resolveInFolder(toFolder_, base + name)).fileName()});
    }
    store::Table::copyTable(store::resolveInFolder(fromFolder, base + QStringLiteral(".dbf")), to.filePath(work + QStringLiteral(".dbf")));
    // A list without a memo file has no copy of one to rename.
    std::erase_if(renames_, [&](const store::FileRename &rename) { return !QFileInfo::exists(to.filePath(rename.from)); });
}

void ListTransfer::removeCopies() noexcept
{
    const QDir to(toFolder_);
    for (const store::FileRename &rename : renames_) {
        if (QFileInfo::exists(to.filePath(rename.from)))
            store::posix::removeLeftover(to.filePath(rename.from));
    }
}

} // namespace numora::database
