#pragma once
// scanner.dat in the settings folder: the SANE name of the scanner the user chose with
// Select Scanner, one line. Kept beside the user's other settings, so each account
// scans with its own choice.

#include <QString>

namespace numora::scanning {

class ScannerChoice {
public:
    explicit ScannerChoice(const QString &settingsFolder);

    // Empty when none was chosen or the file cannot be read.
    QString read() const;
    [[nodiscard]] bool write(const QString &device) const;

    const QString &path() const { return path_; }

private:
    QString path_;
};

} // namespace numora::scanning
