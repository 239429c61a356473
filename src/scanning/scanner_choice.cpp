#include "scanning/scanner_choice.h"

#include "settings/text_lines.h"

#include <QDir>

namespace numora::scanning {

namespace {

// A SANE device name is a backend and an address; nothing longer is one.
constexpr settings::LineBounds kBounds{1, 1024};

} // namespace

ScannerChoice::ScannerChoice(const QString &settingsFolder)
    : path_(QDir(settingsFolder).filePath(QStringLiteral("scanner.dat")))
{
}

QString ScannerChoice::read() const
{
    const std::optional<QStringList> lines = settings::readTextLines(path_, kBounds);
    return lines && !lines->isEmpty() ? lines->front().trimmed() : QString();
}

bool ScannerChoice::write(const QString &device) const
{
    return settings::writeTextLines(path_, {device});
}

} // namespace numora::scanning
