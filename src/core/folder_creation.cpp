#include "core/folder_creation.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace numora {

namespace {

QString failure(const QString &path, const QString &reason)
{
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

QString makeFolder(const QString &path)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
        return {};
    return failure(path, QString::fromLocal8Bit(std::strerror(errno)));
}

QString makeFolderPath(const QString &path)
{
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(path).toStdString(), error);
    if (!error)
        return {};
    return failure(path, QString::fromStdString(error.message()));
}

} // namespace numora
