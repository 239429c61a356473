#pragma once
// The HTML report wizard's "&Delete": empties the report folder of its files after one
// Yes. A folder typed by hand may be any folder, so the program's own folders (the
// program, settings and data folders, every database folder), the home folder and the
// root are refused, compared by their canonical paths so no spelling, link or "..",
// gets round it. Only regular files go; links, sub-folders and special files stay, and
// nothing is followed through a link.

#include "core/prompt.h"

#include <QString>
#include <QStringList>

namespace numora::html {

inline constexpr char kDeleteAllFilesMessage[] = "Are you sure you want to delete all files in %1 directory?";
inline constexpr char kCannotDeleteFilesMessage[] = "Files in %1 directory cannot be deleted!";
inline constexpr char kFilesNotDeletedMessage[] = "Some files in %1 directory could not be deleted!";

struct FolderEmptying {
    QString folder;
    // The program, settings and data folders and every database folder.
    QStringList protectedFolders;
    QString homeFolder;
};

struct FolderEmptyingResult {
    bool emptied = false; // asked, agreed, and every regular file went
    int deletedFiles = 0;
};

// Refuses with kCannotDeleteFilesMessage (warning), asks kDeleteAllFilesMessage
// (Yes/No), and tells of files that stayed with kFilesNotDeletedMessage (error). A
// folder that does not exist has nothing to empty and is not asked about.
[[nodiscard]] FolderEmptyingResult emptyReportFolder(const FolderEmptying &request, Prompt &prompt);

} // namespace numora::html
