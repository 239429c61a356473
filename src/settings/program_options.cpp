#include "settings/program_options.h"

#include "settings/password_hash.h"
#include "settings/scrambled_text.h"
#include "settings/settings_file_lock.h"
#include "store/folder_lookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace numora::settings {

namespace {

// A choice no version writes is damage. It is read as the choice that grants least, so a
// changed byte can lock people out but never let anyone in; `field` (as the Options window
// names it) is added to `restrictive` so the supervisor hears of it.
template <typename Enum>
Enum readChoice(ValueReader &reader, Enum last, Enum leastGranting, const char *field,
                QStringList &restrictive)
{
    const qint16 raw = reader.readRawInt16();
    if (raw >= 0 && raw <= qint16(last))
        return Enum(raw);
    restrictive << QString::fromLatin1(field);
    return leastGranting;
}

void readFields(ValueReader &reader, ProgramOptions &options, QStringList &restrictive)
{
    options.passwordMode = readChoice(reader, PasswordMode::NotRequired, PasswordMode::Required,
                                      "Password", restrictive);
    options.publicFilesAccess = readChoice(reader, PublicFilesAccess::None, PublicFilesAccess::None,
                                           "Public Files Access Rights (All Users)", restrictive);
    options.dataRoot = readScrambledText(reader, kOptionsFileKey);
    // A multi-user system always shows the login window; a 1-user one may skip it.
    options.usersCount = readChoice(reader, UsersCount::MultiUser, UsersCount::MultiUser,
                                    "Users Count", restrictive);
    options.supervisorPassword = readScrambledText(reader, kOptionsFileKey);
}

enum class FileRead { Missing, Read, Unreadable };

// Reads `folder`'s options.dat into `options`. A file that is there but cannot be read is
// told apart from a missing one: it may hold the security settings everybody relies on.
FileRead readOptionsFile(const QString &folder, ProgramOptions &options, ProgramOptionsLoad &load)
{
    const QString path = store::resolveInFolder(folder, kOptionsFile);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return FileRead::Missing;
    QFile file(path);
    QByteArray bytes;
    if (!info.isDir() && file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (info.isDir() || !file.isOpen() || file.error() != QFileDevice::NoError) {
        load.unreadableFile = path;
        load.unreadableReason = info.isDir() ? QStringLiteral("Is a directory") : file.errorString();
        return FileRead::Unreadable;
    }
    load.readAsRestrictive += decodeProgramOptions(bytes, options);
    return FileRead::Read;
}

// Identifies a folder for the loop guard, seeing through symbolic links.
QString folderIdentity(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

} // namespace

QByteArray encodeProgramOptions(const ProgramOptions &options)
{
    ValueWriter writer;
    writer.writeRawInt16(qint16(options.passwordMode));
    writer.writeRawInt16(qint16(options.publicFilesAccess));
    writeScrambledText(writer, options.dataRoot, kOptionsFileKey);
    writer.writeRawInt16(qint16(options.usersCount));
    writeScrambledText(writer, options.supervisorPassword, kOptionsFileKey);
    return writer.bytes();
}

QStringList decodeProgramOptions(const QByteArray &bytes, ProgramOptions &options)
{
    QStringList restrictive;
    ValueReader reader(bytes);
    try {
        readFields(reader, options, restrictive);
    } catch (const StreamError &) {
        // The fields after the end keep their values.
    }
    return restrictive;
}

QString dataRootFolder(const ProgramOptions &options, const QString &programFolder)
{
    if (options.dataRoot.isEmpty())
        return QDir::cleanPath(programFolder);
    return QDir::cleanPath(QDir(programFolder).absoluteFilePath(options.dataRoot));
}

// A data root inside the program folder is stored relative to it, so a copied program
// folder works on its own copy of the collection and never edits the original's; one
// elsewhere (a shared folder) is stored whole.
QString storedDataRoot(const ProgramOptions &options, const QString &programFolder)
{
    const QString root = dataRootFolder(options, programFolder);
    const QString relative = QDir(programFolder).relativeFilePath(root);
    if (relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(relative))
        return root;
    return relative;
}

ProgramOptionsLoad loadProgramOptions(ProgramOptions &options, Folders &folders)
{
    ProgramOptionsLoad result;
    options = ProgramOptions{};
    options.dataRoot = folders.programFolder;
    FileRead read = readOptionsFile(folders.programFolder, options, result);
    const QString namedDataRoot = options.dataRoot;

    // Each file of the chain replaces the security fields of the one before. The chain
    // stops at a file that cannot be read: what it names is unknown.
    QSet<QString> foldersRead{folderIdentity(folders.programFolder)};
    QString folder = folders.programFolder;
    QString next = dataRootFolder(options, folders.programFolder);
    while (read != FileRead::Unreadable && next != folder
           && !foldersRead.contains(folderIdentity(next))) {
        foldersRead.insert(folderIdentity(next));
        const FileRead nextRead = readOptionsFile(next, options, result);
        if (nextRead == FileRead::Missing)
            break;
        read = nextRead;
        folder = next;
        next = dataRootFolder(options, folders.programFolder);
    }
    result.read = read == FileRead::Read;
    result.readAsRestrictive.removeDuplicates();
    options.dataRoot = namedDataRoot;
    // Kept whole while the program runs: the Options window shows and compares it.
    options.dataRoot = dataRootFolder(options, folders.programFolder);

    const QString dataRoot = options.dataRoot;
    if (QFileInfo(dataRoot).isDir()) {
        folders.dataRoot = dataRoot;
    } else {
        result.missingDataRoot = dataRoot;
        folders.dataRoot = folders.programFolder;
    }
    folders.currentFolder = folders.programFolder;
    return result;
}

bool saveProgramOptions(const ProgramOptions &read, const ProgramOptions &now, const Folders &folders)
{
    if (now == read)
        return true;
    const auto merge = [&](const std::optional<QByteArray> &onDisk) {
        ProgramOptions stored = read;
        if (onDisk)
            decodeProgramOptions(*onDisk, stored);
        takeChangedFields(stored, read, now, &ProgramOptions::passwordMode,
                          &ProgramOptions::publicFilesAccess, &ProgramOptions::dataRoot,
                          &ProgramOptions::usersCount, &ProgramOptions::supervisorPassword);
        // A supervisor password an earlier version kept in the clear is hashed at its
        // first save; its text is known, so nothing asks the supervisor again.
        stored.supervisorPassword = storedPassword(stored.supervisorPassword);
        stored.dataRoot = storedDataRoot(stored, folders.programFolder);
        return encodeProgramOptions(stored);
    };
    bool saved =
        mergeIntoSettingsFile(store::resolveInFolder(folders.programFolder, kOptionsFile), merge);
    const QString dataRoot = dataRootFolder(now, folders.programFolder);
    if (dataRoot != QDir::cleanPath(folders.programFolder))
        saved = mergeIntoSettingsFile(store::resolveInFolder(dataRoot, kOptionsFile), merge) && saved;
    return saved;
}

} // namespace numora::settings
