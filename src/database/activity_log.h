#pragma once
// The activity log: every maintenance operation, and every replace run that changed
// records, leaves an entry saying when, on which database and what was done. The log
// lives for the whole run; its window shows this model. log.dat in the settings folder
// is a list container holding, per entry, four tagged strings in column order.
//
// Several users of one folder share log.dat, so no change is made from this object's
// list alone: each one reads the file again under a lock (log.lck beside it), changes
// that and replaces the file whole. An entry another user added meanwhile is kept, and a
// reader never sees half a file. A damaged log.dat is kept aside under the first free
// name of log.dat.bad, log.dat.bad1 ... before a new one is written. The log has no size
// limit: it is the user's record of what was done to the collection.

#include "core/prompt.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

namespace numora::database {

inline constexpr char kActivityLogFile[] = "log.dat";

struct LogEntry {
    QString date; // in the system's short date format
    QString time; // in the system's time format, seconds included
    QString databaseName;
    QString description;

    bool operator==(const LogEntry &) const = default;
};

class ActivityLog {
public:
    using Clock = std::function<QDateTime()>;

    ActivityLog(const QString &settingsFolder, Prompt &prompt,
                Clock now = &QDateTime::currentDateTime);

    const std::vector<LogEntry> &entries() const { return entries_; }

    // Replaces the entries with those of log.dat. A missing file gives an empty log, and
    // so does a damaged one, which the next change keeps aside.
    void read();

    // Adds an entry stamped with the current date and time, unless an identical entry is
    // there already (the same operation twice within a second). A log.dat that cannot be
    // written shows "Error Saving Log to a file!" (error); the entry stays in the list.
    void add(const QString &databaseName, const QString &description);
    // Removes the entries at `rows` of entries() (any order), here and in log.dat.
    void removeEntries(QList<int> rows);
    // Removes every entry of entries(); those another user added since stay.
    void clear();

private:
    QString filePath() const;
    // Re-reads log.dat under the lock, lets `change` work on its entries, writes them
    // and keeps them as the list.
    void update(const std::function<void(std::vector<LogEntry> &)> &change);
    std::vector<LogEntry> readFileKeepingDamage();
    [[nodiscard]] bool writeFile(const std::vector<LogEntry> &entries);

    QString settingsFolder_;
    Prompt &prompt_;
    Clock now_;
    std::vector<LogEntry> entries_;
};

} // namespace numora::database
