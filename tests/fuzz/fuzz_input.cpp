#include "fuzz_input.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace numora::fuzz {

QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

const QString &inputFolder()
{
    static const QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                          ? QStringLiteral("/dev/shm/numora-fuzz-XXXXXX")
                                          : QDir::tempPath() + QStringLiteral("/numora-fuzz-XXXXXX"));
    static const QString path = folder.path();
    if (path.isEmpty())
        std::abort(); // nowhere to put inputs: every finding would be a false one
    return path;
}

QString writeInput(const QString &fileName, const uint8_t *data, size_t size)
{
    const QString path = QDir(inputFolder()).filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
    return path;
}

} // namespace numora::fuzz
