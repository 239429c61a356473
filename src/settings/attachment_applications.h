#pragma once
// opt.mmf in the settings folder: the applications the Attachment window offers, one
// path a line, the most recently used first. Read like the other text settings files
// (UTF-8, or Windows-1252 from an old installation).

#include <QString>
#include <QStringList>

namespace numora::settings {

class AttachmentApplications {
public:
    explicit AttachmentApplications(const QString &settingsFolder);

    // The stored list without empty lines; when it gives nothing (no file, an empty
    // one), what this system offers instead: xdg-open, which opens a file in the
    // program the desktop uses for its kind, when it is on PATH.
    QStringList read() const;
    [[nodiscard]] bool write(const QStringList &applications) const;

    // `applications` with `used` first and no second copy of it; an empty `used`
    // changes nothing.
    static QStringList usedFirst(QStringList applications, const QString &used);

private:
    QString path_;
};

} // namespace numora::settings
