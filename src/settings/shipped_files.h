#pragma once
// The files an installed program copies into the program folder (hints.txt, the label
// stock files, the manual) are the user's to change, and a newer version must still
// reach the users who have not changed them. shipped.lst in the program folder keeps a
// checksum of each file as it was copied there; a start replaces a file whose bytes are
// still those, and keeps one the user changed (or one copied before the list existed
// that differs from the shipped one: whose change it is cannot be told).

#include <QByteArray>
#include <QMap>
#include <QString>

namespace numora::settings {

inline constexpr char kShippedListFile[] = "shipped.lst";

class ShippedFiles {
public:
    // Reads the list of `programFolder`; a missing or damaged list knows no file.
    explicit ShippedFiles(QString programFolder);

    // Copies every file of `resourceFolder` (subfolders included) that the program
    // folder lacks, whatever its letter case there, and replaces those it holds as they
    // were shipped by the newer copy; copies are writable. False when a copy, or the
    // list, could not be written.
    [[nodiscard]] bool update(const QString &resourceFolder);

private:
    bool updateFolder(const QString &resourceFolder, const QString &targetFolder, const QString &relative);
    bool updateFile(const QString &source, const QString &target, const QString &relative);
    bool saveList() const;

    QString programFolder_;
    QMap<QString, QByteArray> sums_; // relative path -> checksum of what was copied
    bool changed_ = false;
};

} // namespace numora::settings
