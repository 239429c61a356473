#pragma once
// The names of the record templates: records.tml in the settings folder, one name per
// line, name k standing for row k + 1 of copy.dbf (row 0 is the copy buffer). Names
// compare exactly, letter case included.
//
// Every user of a database folder shares this file and copy.dbf, so the names are read
// again before every use, and a change reads, edits and writes them while it holds the
// list's lock: two users never number the rows differently, and one user's save never
// lands on the row of a template another user has just added or deleted. The file is
// written through a temporary file renamed over it, so a reader sees the old list or
// the new one.

#include <QString>
#include <QStringList>

#include <functional>

namespace numora::settings {

inline constexpr char kRecordTemplatesFile[] = "records.tml";

// What a change of the names asks for once it has done its work.
enum class NamesChange { Keep, Write };

// Why a change could not be made; empty when it was.
struct [[nodiscard]] NamesChangeFailure {
    QString reason;
    explicit operator bool() const { return reason.isEmpty(); }
};

class RecordTemplateNames {
public:
    // A change waits `lockWaitMs` for another user's change to end.
    explicit RecordTemplateNames(QString listPath, int lockWaitMs = 5000)
        : listPath_(std::move(listPath)), lockWaitMs_(lockWaitMs)
    {}

    const QString &listPath() const { return listPath_; }

    // The names as the file holds them now; none when it is missing or unreadable.
    QStringList read() const;

    // Takes the list's lock (waiting for another user's change to end),
    // reads the names and lets `change` edit them; writes them when it answers Write.
    // The lock is held while `change` runs, so it may change copy.dbf's rows as well.
    NamesChangeFailure change(const std::function<NamesChange(QStringList &names)> &change) const;

private:
    QString listPath_;
    int lockWaitMs_;
};

} // namespace numora::settings
