/*
 * Puts into the report folder the picture files that pages name, before any page is written.
 * graphicsOf lists the pictures of the parts a level includes, and prepareGraphic either copies a
 * file or decodes and re-encodes it. convertedGraphicName gives the target file name, and the page
 * writer uses the same call for SRC and BACKGROUND, so the written file and the page's reference
 * agree. preparePageGraphics walks every page level, skips empty and repeated names, and stops at
 * the first failure.
 */
#include "html/page_graphics.h"

#include "core/regular_file.h"
#include "editors/gif_writer.h"
#include "editors/picture_files.h"
#include "html/report_folder.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSet>

namespace numora::html {

namespace {

// Matches the record form's own JPEG files.
constexpr int kJpegQuality = 75;
// Larger than any picture a page should carry; a bigger "picture" is not one.
constexpr qint64 kMaxGraphicBytes = 256LL * 1024 * 1024;

// A case-insensitive suffix test: "A.GIF" passes, while "a.jpeg" does not and is therefore
// converted.
bool keepsItsFormat(const QString &name)
{
    return name.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive);
}

// Empty names are listed as they stand; the caller skips them.
QStringList graphicsOf(const PageDefinition &page)
{
    QStringList files;
    if (page.include.attributes) {
        files << page.attributes.backgroundGraphic;
        // Menu pictures count only when the page is embedded in a table and some menu is chosen.
        // The items of both menus are then listed, whichever menu is chosen.
        if (page.attributes.embedInTable && page.attributes.menu != PageMenuChoice::NoMenu)
            for (const PageMenu *menu : {&page.horizontalMenu, &page.verticalMenu})
                for (const MenuItem &item : menu->items)
                    files << item.pictureFile;
    }
    if (page.include.header)
        files << page.header.pictureFile;
    if (page.include.footer)
        files << page.footer.pictureFile;
    return files;
}

bool prepareGraphic(const QString &file, const HtmlReportDefinition &definition, const QString &folder)
{
    const std::optional<QString> name = convertedGraphicName(file, definition.imageFormat);
    const QString source = pathFromReportFolder(folder, file);
    const QFileInfo sourceInfo(source);
    // Fails on a name with no usable last component, or when the source is not an existing regular
    // file.
    if (!name || !sourceInfo.isFile())
        return false;
    const QFileInfo targetInfo(QDir(folder).filePath(*name));
    // A picture already in the report folder under its own name, e.g. "logo.gif" typed with no
    // folder, is its own target, so nothing is written. The exists() test comes first because
    // canonicalFilePath is empty for a missing file.
    if (targetInfo.exists() && targetInfo.canonicalFilePath() == sourceInfo.canonicalFilePath())
        return true;
    if (keepsItsFormat(file)) {
        // The read is limited to kMaxGraphicBytes; getting no bytes counts as a failure.
        const std::optional<QByteArray> bytes = readRegularFile(source, kMaxGraphicBytes);
        return bytes && writeFileInFolder(folder, *name, *bytes);
    }
    // A picture that fails to load gives a null image, then empty bytes, then false.
    const QByteArray encoded = encodePicture(editors::loadPictureFile(source), definition.imageFormat);
    return !encoded.isEmpty() && writeFileInFolder(folder, *name, encoded);
}

} // namespace

std::optional<QString> convertedGraphicName(const QString &file, ImageFormat format)
{
    // Both separators are tried because either may appear. With neither present, separator is -1
    // and the whole string is kept.
    const qsizetype separator = std::max(file.lastIndexOf(u'/'), file.lastIndexOf(u'\\'));
    QString name = file.mid(separator + 1);
    if (!isPlainFileName(name))
        return std::nullopt;
    if (keepsItsFormat(name))
        return name;
    // The cut is at the first dot, so "C:\pics\a.b.png" with Gif becomes "a.gif".
    const qsizetype dot = name.indexOf(u'.');
    name.truncate(dot < 0 ? name.size() : dot);
    return name + (format == ImageFormat::Gif ? QStringLiteral(".gif") : QStringLiteral(".jpg"));
}

QByteArray encodePicture(const QImage &picture, ImageFormat format)
{
    if (picture.isNull())
        return {};
    if (format == ImageFormat::Gif)
        return editors::writeGif(picture);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(kJpegQuality);
    // Converting to RGB32 hands the JPEG writer an image without alpha. A failed write gives empty
    // bytes rather than partial output.
    return writer.write(picture.convertToFormat(QImage::Format_RGB32)) ? bytes : QByteArray();
}

// Levels run from 0 to recordLevel inclusive.
int pageLevelCount(const HtmlReportDefinition &definition) { return definition.recordLevel() + 1; }

QString pathFromReportFolder(const QString &folder, const QString &path)
{
    // An absolute path comes back unchanged; a relative one is joined to the folder.
    return QDir(folder).absoluteFilePath(path);
}

bool preparePageGraphics(const HtmlReportDefinition &definition, const QString &folder, Prompt &prompt)
{
    // Names already done, keyed by the text as typed, so a picture shared by several levels or
    // parts is prepared once.
    QSet<QString> prepared;
    for (int level = 0; level < pageLevelCount(definition); ++level) {
        for (const QString &file : graphicsOf(definition.page(level))) {
            if (file.isEmpty() || prepared.contains(file))
                continue;
            if (!prepareGraphic(file, definition, folder)) {
                prompt.inform(QString::fromLatin1(kGraphicNotSavedMessage), MessageKind::Error);
                return false;
            }
            prepared.insert(file);
        }
    }
    return true;
}

} // namespace numora::html
