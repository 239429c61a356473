/*
 * Keeps the activity log in memory and in log.dat. read() fills the list from the file. add(),
 * removeEntries() and clear() each go through update(), which takes log.lck, rereads the file,
 * applies the change to what was read and writes the result whole. The in-memory list takes the
 * changed entries even when the write fails.
 */
#include "database/activity_log.h"

#include "core/log_categories.h"
#include "core/value_stream.h"
#include "store/file_lock.h"
#include "store/folder_lookup.h"
#include "store/store_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace numora::database {

namespace {

const QString kErrorSavingLog = QStringLiteral("Error Saving Log to a file!");
const QString kLockFile = QStringLiteral("log.lck");
constexpr int kMaxSetAsides = 999;

// The system's long time format without its time zone, so entries show seconds.
QString systemTimeFormat()
{
    // Removes each run of t letters standing as a word, with the spaces before it: "HH:mm:ss t"
    // becomes "HH:mm:ss".
    static const QRegularExpression timeZone(QStringLiteral("\\s*\\bt+\\b"));
    return QLocale::system().timeFormat(QLocale::LongFormat).remove(timeZone).trimmed();
}

LogEntry readEntry(ValueReader &reader)
{
    LogEntry entry;
    // A stored text longer than its bound is cut, not rejected; a throw in any field means the
    // caller never gets the entry to push.
    entry.date = reader.readString(text_bound::Name);
    entry.time = reader.readString(text_bound::Name);
    entry.databaseName = reader.readString(text_bound::Name);
    entry.description = reader.readString(text_bound::Line);
    return entry;
}

// Holds log.lck locked for a change of log.dat. A folder where the lock file cannot be
// made cannot take a new log.dat either; the write then fails and says so.
class LogLock {
public:
    explicit LogLock(const QString &folder)
        : fd_(::open(QFile::encodeName(QDir(folder).filePath(kLockFile)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666))
    {
        // Without a lock file the change still goes ahead unlocked, and the write that follows
        // reports the folder's failure.
        if (fd_ < 0)
            return;
        try {
            // One byte at offset 0 is locked exclusively; a failure is only logged and the change
            // proceeds without the lock.
            store::FileLock::lock(fd_, 0, 1, store::LockKind::Exclusive);
        } catch (const store::DatabaseError &error) {
            qCWarning(lcDatabase) << "log.dat changed without its lock:" << error.message();
        }
    }
    ~LogLock()
    {
        if (fd_ >= 0)
            ::close(fd_); // releases the lock
    }
    LogLock(const LogLock &) = delete;
    LogLock &operator=(const LogLock &) = delete;

private:
    int fd_;
};

// The first of log.dat.bad, log.dat.bad1 ... that does not exist yet.
QString freeSetAsideName(const QString &path)
{
    // Tries .bad, then .bad1 to .bad999; when all exist the empty result makes the caller write
    // over the damaged file.
    for (int n = 0; n <= kMaxSetAsides; ++n) {
        const QString candidate = path + QStringLiteral(".bad") + (n == 0 ? QString() : QString::number(n));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return {};
}

} // namespace

ActivityLog::ActivityLog(const QString &settingsFolder, Prompt &prompt, Clock now)
    : settingsFolder_(settingsFolder), prompt_(prompt), now_(std::move(now))
{
}

QString ActivityLog::filePath() const { return store::resolveInFolder(settingsFolder_, kActivityLogFile); }

void ActivityLog::read()
{
    entries_.clear();
    const bool whole = readListFile(filePath(), [this](ValueReader &r) { entries_.push_back(readEntry(r)); });
    if (!whole)
        entries_.clear(); // a damaged log opens empty
}

std::vector<LogEntry> ActivityLog::readFileKeepingDamage()
{
    const QString path = filePath();
    std::vector<LogEntry> entries;
    // A missing file is not damage: the change starts from an empty list and nothing is set aside.
    if (!QFileInfo::exists(path))
        return entries;
    if (readListFile(path, [&](ValueReader &r) { entries.push_back(readEntry(r)); }))
        return entries;
    // What the user logged is not written over: the damaged file may still be read by hand.
    const QString setAside = freeSetAsideName(path);
    if (setAside.isEmpty() || !QFile::rename(path, setAside))
        qCWarning(lcDatabase) << "the damaged" << path << "could not be kept aside and is written over";
    else
        qCWarning(lcDatabase) << "the damaged" << path << "was kept as" << setAside;
    // Even the entries readable before the damage are left out of the new file; they stay in the
    // set-aside copy.
    return {};
}

bool ActivityLog::writeFile(const std::vector<LogEntry> &entries)
{
    return writeListFile(filePath(), [&](ValueWriter &writer) {
        for (const LogEntry &entry : entries) {
            writer.writeString(entry.date);
            writer.writeString(entry.time);
            writer.writeString(entry.databaseName);
            writer.writeString(entry.description);
        }
    });
}

void ActivityLog::update(const std::function<void(std::vector<LogEntry> &)> &change)
{
    const LogLock lock(settingsFolder_);
    // Reading under the lock brings in entries another process wrote since this object's read().
    std::vector<LogEntry> entries = readFileKeepingDamage();
    change(entries);
    // entries_ takes the changed list before the write, so after a failed save the list shown
    // still holds the change.
    entries_ = std::move(entries);
    if (!writeFile(entries_))
        prompt_.inform(kErrorSavingLog, MessageKind::Error);
}

void ActivityLog::add(const QString &databaseName, const QString &description)
{
    const QDateTime now = now_();
    const QLocale locale = QLocale::system();
    const LogEntry entry{locale.toString(now.date(), QLocale::ShortFormat),
                         locale.toString(now.time(), systemTimeFormat()), databaseName,
                         description};
    update([&](std::vector<LogEntry> &entries) {
        // Two calls within one second with the same database and description make equal entries;
        // the second is dropped.
        if (std::find(entries.begin(), entries.end(), entry) == entries.end())
            entries.push_back(entry);
    });
}

void ActivityLog::removeEntries(QList<int> rows)
{
    std::vector<LogEntry> chosen;
    // Rows become entry values before the reread, since the file may have changed order since;
    // out-of-range and repeated rows are skipped.
    for (int row : rows)
        if (row >= 0 && row < int(entries_.size()) && std::find(chosen.begin(), chosen.end(), entries_[size_t(row)]) == chosen.end())
            chosen.push_back(entries_[size_t(row)]);
    update([&](std::vector<LogEntry> &entries) {
        // Every file entry equal to a chosen one goes, so identical duplicates in the file are all
        // removed.
        std::erase_if(entries, [&](const LogEntry &entry) { return std::find(chosen.begin(), chosen.end(), entry) != chosen.end(); });
    });
}

void ActivityLog::clear()
{
    QList<int> all;
    // Only the entries this object holds are chosen; ones another user added since stay unless
    // equal to one of them.
    for (int row = 0; row < int(entries_.size()); ++row)
        all << row;
    removeEntries(all);
}

} // namespace numora::database
