#include "collection/zip_archive.h"

#include <QFile>

#include <zip.h>

#include <algorithm>
#include <cstdint>

namespace numora::collection {

namespace {

QString libzipMessage(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString tooLargeMessage(qint64 cap)
{
    return QStringLiteral("it unpacks to more than the %1 Numora reads from one part of a file")
        .arg(mebibytes(cap));
}

} // namespace

QString mebibytes(qint64 bytes)
{
    const qint64 mib = 1024 * 1024;
    return QStringLiteral("%L1 MiB").arg((bytes + mib - 1) / mib);
}

ZipEntryDevice::ZipEntryDevice(zip_file *file, qint64 cap) : file_(file), cap_(cap)
{
    QIODevice::open(QIODevice::ReadOnly);
}

ZipEntryDevice::~ZipEntryDevice() { zip_fclose(file_); }

qint64 ZipEntryDevice::readData(char *data, qint64 maxSize)
{
    // One byte past the cap is enough to know the entry is too large.
    const qint64 wanted = std::min(maxSize, cap_ + 1 - read_);
    if (wanted <= 0) {
        failed_ = true;
        setErrorString(tooLargeMessage(cap_));
        return -1;
    }
    const zip_int64_t got = zip_fread(file_, data, zip_uint64_t(wanted));
    if (got < 0) {
        failed_ = true;
        setErrorString(QString::fromUtf8(zip_file_strerror(file_)));
        return -1;
    }
    read_ += got;
    if (read_ > cap_) {
        failed_ = true;
        setErrorString(tooLargeMessage(cap_));
        return -1;
    }
    return got;
}

std::unique_ptr<ZipArchive> ZipArchive::open(const QString &path, QString &error)
{
    int code = 0;
    zip *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (archive == nullptr) {
        switch (code) {
        case ZIP_ER_NOZIP:
        case ZIP_ER_INCONS:
        case ZIP_ER_EOF:
            error = QStringLiteral(
                "the file is damaged or incomplete, perhaps cut short while it was copied");
            break;
        default:
            error = libzipMessage(code);
        }
        return nullptr;
    }
    return std::unique_ptr<ZipArchive>(new ZipArchive(archive));
}

ZipArchive::~ZipArchive() { zip_discard(archive_); }

bool ZipArchive::contains(const QString &name) const
{
    return zip_name_locate(archive_, name.toUtf8().constData(), 0) >= 0;
}

zip_file *ZipArchive::openEntry(const QString &name, qint64 cap, QString &error) const
{
    const QByteArray utf8 = name.toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive_, utf8.constData(), 0, &stat) != 0) {
        error = QStringLiteral("the file holds no part named \"%1\"").arg(name);
        return nullptr;
    }
    if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > zip_uint64_t(cap)) {
        error =
            QStringLiteral(
                "\"%1\" claims %2, more than the %3 Numora reads from one part of a file")
                .arg(name,
                     mebibytes(qint64(std::min<zip_uint64_t>(stat.size, zip_uint64_t(INT64_MAX)))),
                     mebibytes(cap));
        return nullptr;
    }
    zip_file *file = zip_fopen(archive_, utf8.constData(), 0);
    if (file == nullptr)
        error = QStringLiteral("\"%1\" cannot be unpacked: %2")
                    .arg(name, QString::fromUtf8(zip_strerror(archive_)));
    return file;
}

ZipArchive::Entry ZipArchive::read(const QString &name, qint64 cap) const
{
    Entry entry;
    std::unique_ptr<ZipEntryDevice> device = stream(name, cap, entry.error);
    if (!device)
        return entry;
    char chunk[64 * 1024];
    for (;;) {
        const qint64 got = device->read(chunk, sizeof chunk);
        if (got < 0) {
            entry.error =
                QStringLiteral("\"%1\" cannot be unpacked: %2").arg(name, device->errorString());
            entry.bytes.clear();
            return entry;
        }
        if (got == 0)
            return entry;
        entry.bytes.append(chunk, got);
    }
}

std::unique_ptr<ZipEntryDevice> ZipArchive::stream(const QString &name, qint64 cap,
                                                   QString &error) const
{
    zip_file *file = openEntry(name, cap, error);
    if (file == nullptr)
        return nullptr;
    return std::unique_ptr<ZipEntryDevice>(new ZipEntryDevice(file, cap));
}

} // namespace numora::collection
