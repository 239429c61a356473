#pragma once
// Carries the lookup lists of one folder into another as part of a table swap: Backup
// takes the database's lists into BACKUP with the record table, Restore brings the
// backup's lists back with it. Each list (list<n>.dbf with its list<n>.mdx) is copied
// under a work name first and only renamed onto its own name by the swap's journal, so
// a kill or a failure leaves the target's lists as they were or the source's, whole,
// never a list without its index or a folder whose lists are gone. A list of the target
// that the source does not have is kept.

#include "store/swap_journal.h"

#include <QString>
#include <vector>

namespace numora::database {

class ListTransfer {
public:
    // Whether the folder holds any list file.
    static bool anyListIn(const QString &folder);

    // Copies every list of `fromFolder` into `toFolder` under work names. Throws
    // DatabaseError, having removed its copies, when a list of `fromFolder` lacks its
    // data or index file or a copy fails.
    ListTransfer(const QString &fromFolder, const QString &toFolder);
    // Removes the copies no swap took.
    ~ListTransfer();
    ListTransfer(const ListTransfer &) = delete;
    ListTransfer &operator=(const ListTransfer &) = delete;

    // For the swap's journal: each copy onto its list's name in the target folder.
    const std::vector<store::FileRename> &renames() const { return renames_; }
    // The swap's journal is in place: the copies are its to rename, now or at the next
    // open, and removing one would make it skip the renames before.
    void swapped() { swapped_ = true; }

private:
    void copyList(const QString &fromFolder, const QString &base);
    void removeCopies() noexcept;

    QString toFolder_;
    std::vector<store::FileRename> renames_;
    bool swapped_ = false;
};

} // namespace numora::database
