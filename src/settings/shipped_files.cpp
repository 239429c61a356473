#include "settings/shipped_files.h"

#include "core/log_categories.h"
#include "core/whole_file.h"
#include "store/folder_lookup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace numora::settings {

namespace {

QByteArray checksum(const QByteArray &bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(); }

std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool makeWritable(const QString &path) { return QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner); }

} // namespace

ShippedFiles::ShippedFiles(QString programFolder) : programFolder_(std::move(programFolder))
{
    const std::optional<QByteArray> list = readFile(QDir(programFolder_).filePath(QLatin1String(kShippedListFile)));
    if (!list)
        return;
    // One line per file: the checksum's 64 hex digits, a blank, the path below the folder.
    for (const QByteArray &line : list->split('\n')) {
        if (line.size() < 66 || line[64] != ' ') {
            if (!line.isEmpty())
                qCInfo(lcSettings) << kShippedListFile << "has a damaged line; its file is kept as it is";
            continue;
        }
        sums_.insert(QString::fromUtf8(line.mid(65)), line.left(64));
    }
}

bool ShippedFiles::update(const QString &resourceFolder)
{
    const bool copiedAll = updateFolder(resourceFolder, programFolder_, {});
    return (!changed_ || saveList()) && copiedAll;
}

bool ShippedFiles::updateFolder(const QString &resourceFolder, const QString &targetFolder, const QString &relative)
{
    bool copiedAll = true;
    for (const QFileInfo &entry : QDir(resourceFolder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = store::resolveInFolder(targetFolder, entry.fileName());
        const QString name = relative + entry.fileName();
        if (entry.isDir())
            copiedAll = QDir().mkpath(target) && updateFolder(entry.filePath(), target, name + QLatin1Char('/')) && copiedAll;
        else
            copiedAll = updateFile(entry.filePath(), target, name) && copiedAll;
    }
    return copiedAll;
}

bool ShippedFiles::updateFile(const QString &source, const QString &target, const QString &relative)
{
    const std::optional<QByteArray> shipped = readFile(source);
    if (!shipped)
        return false;
    const QByteArray shippedSum = checksum(*shipped);
    const auto note = [&] {
        if (sums_.value(relative) != shippedSum) {
            sums_.insert(relative, shippedSum);
            changed_ = true;
        }
        return true;
    };
    if (!QFileInfo::exists(target))
        return QFile::copy(source, target) && makeWritable(target) && note();
    const std::optional<QByteArray> current = readFile(target);
    if (!current)
        return true; // not ours to judge: left as it is
    const QByteArray currentSum = checksum(*current);
    if (currentSum == shippedSum)
        return note();
    if (!sums_.contains(relative) || sums_.value(relative) != currentSum)
        return true; // the user's own version
    if (const FileWritten written = writeWholeFile(target, *shipped); !written) {
        qCWarning(lcSettings) << "a newer" << relative << "could not replace the one shipped before:" << written.failure;
        return false;
    }
    return note();
}

bool ShippedFiles::saveList() const
{
    QByteArray list;
    for (auto it = sums_.cbegin(); it != sums_.cend(); ++it)
        list += it.value() + ' ' + it.key().toUtf8() + '\n';
    const FileWritten written = writeWholeFile(QDir(programFolder_).filePath(QLatin1String(kShippedListFile)), list);
    if (!written)
        qCWarning(lcSettings) << kShippedListFile << "could not be written:" << written.failure;
    return bool(written);
}

} // namespace numora::settings
