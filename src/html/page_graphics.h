#pragma once
// The pictures pages are decorated with (background, menu items, header and footer
// pictures) put into the report folder before any page is written, and the names pages
// know them by. A GIF or JPEG file is copied as it is; any other picture is converted to
// the report's image format. Paths typed without a folder are taken from the report
// folder, where the generator has always looked for them.

#include "core/prompt.h"
#include "html/html_definition.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace numora::html {

inline constexpr char kGraphicNotSavedMessage[] = "Error saving a graphic file!";
inline constexpr char kMissingGraphicsMessage[] = "Report Not Generated - missing Graphic Files!";

// The name a page uses for a graphic: the last component of `file` after "/" or "\"
// (definitions made on Windows hold "\"), with everything from its first "." replaced
// by ".gif" or ".jpg" unless it already ends in either (any case). Nothing for a name
// that has no usable last component (empty, "." or "..").
std::optional<QString> convertedGraphicName(const QString &file, ImageFormat format);

// The picture as a file of `format`; empty when it cannot be encoded.
QByteArray encodePicture(const QImage &picture, ImageFormat format);

// Copies or converts every graphic the report's pages use into `folder`. On the first
// failure shows kGraphicNotSavedMessage (error) and returns false.
[[nodiscard]] bool preparePageGraphics(const HtmlReportDefinition &definition, const QString &folder,
                                       Prompt &prompt);

// The pages' levels a report writes: 1, 2 or 3.
int pageLevelCount(const HtmlReportDefinition &definition);

// `path` as the generator reads it: a relative path is taken from the report folder.
QString pathFromReportFolder(const QString &folder, const QString &path);

} // namespace numora::html
