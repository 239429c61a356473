#include "html/report_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace numora::html {

namespace {
constexpr qsizetype kBufferBytes = 256 * 1024;
}

bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/')
        && !name.contains(u'\\') && !name.contains(QChar(0));
}

ReportFile::ReportFile(const QString &path) : path_(path)
{
    const QFileInfo target(path);
    // The leading dot keeps a half-written page out of sight of a browser's folder view.
    temporary_ = std::make_unique<QTemporaryFile>(target.dir().filePath(u'.' + target.fileName() + QStringLiteral(".XXXXXX")));
    if (!temporary_->open())
        temporary_.reset();
}

ReportFile::~ReportFile() = default;

bool ReportFile::isOpen() const { return temporary_ != nullptr; }

void ReportFile::writeText(const QString &text)
{
    text_ += text;
    if (text_.size() >= kBufferBytes)
        flushBuffer();
}

void ReportFile::write(const QByteArray &bytes)
{
    if (!text_.isEmpty())
        flushBuffer();
    buffer_ += bytes;
    if (buffer_.size() >= kBufferBytes)
        flushBuffer();
}

void ReportFile::flushBuffer()
{
    buffer_ += text_.toUtf8();
    text_.clear();
    if (temporary_ && !failed_ && temporary_->write(buffer_) != buffer_.size())
        failed_ = true;
    buffer_.clear();
}

bool ReportFile::commit()
{
    if (!temporary_)
        return false;
    flushBuffer();
    if (failed_ || !temporary_->flush())
        return false;
    temporary_->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                               | QFileDevice::ReadOther);
    // rename() replaces the directory entry itself: a link of that name is replaced, its
    // target untouched; a folder of that name makes it fail.
    const QByteArray from = QFile::encodeName(temporary_->fileName());
    const QByteArray to = QFile::encodeName(path_);
    if (std::rename(from.constData(), to.constData()) != 0)
        return false;
    temporary_->setAutoRemove(false);
    temporary_.reset();
    return true;
}

bool writeFileInFolder(const QString &folder, const QString &name, const QByteArray &bytes)
{
    if (!isPlainFileName(name))
        return false;
    ReportFile file(QDir(folder).filePath(name));
    file.write(bytes);
    return file.commit();
}

} // namespace numora::html
