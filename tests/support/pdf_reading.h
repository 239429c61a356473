#pragma once
// A printed PDF file read back as a user would, with poppler's pdfinfo and pdftotext.

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>

namespace numora::test {

// The tool's output on `pdf`; empty when the tool is not installed.
inline QString popplerOutput(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return {};
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// pdfinfo's "Page size:" of the first page, e.g. "595 x 842 pts (A4)".
inline QString pdfPageSize(const QString &pdf)
{
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+(.*)\\n")).match(popplerOutput(QStringLiteral("pdfinfo"), {pdf}));
    return size.hasMatch() ? size.captured(1) : QString();
}

// The text of every page, laid out as printed.
inline QString pdfText(const QString &pdf)
{
    return popplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// The text as it was typed, for scripts pdftotext gives back in other forms: a CJK
// character as the radical that shares its glyph, Arabic letters in their joined shapes
// and inside direction marks. Compatibility normalisation takes the forms back.
inline QString pdfTypedText(const QString &pdf)
{
    QString text = pdfText(pdf).normalized(QString::NormalizationForm_KC);
    text.remove(QRegularExpression(QStringLiteral("[\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]")));
    return text;
}

inline bool popplerInstalled() { return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty(); }

} // namespace numora::test
