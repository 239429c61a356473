#pragma once
// The print surface: everything a printout draws goes through it, in inches from the top
// left corner of the sheet, so one layout feeds a PDF file, a printer, the preview's page
// spool and the recording that tests query. Pages stream: each page is handed to its
// device when it ends and is dropped, so a printout of any length needs the memory of one
// page.
//
// Text is measured by TextMeasure alone (unhinted outlines at a fixed resolution), and
// every device paints a run at exactly the width measured, so a text cut to fit a column
// fits on every device.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <variant>
#include <vector>

class QPainter;

namespace numora::print {

enum class Orientation { Portrait, Landscape };

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    friend bool operator==(const FontSpec &, const FontSpec &) = default;
};

// One text run. `baseline` is where the run starts on its baseline; a run is never drawn
// outside `clip` when `clip` is valid.
struct TextRun {
    QString text;
    FontSpec font;
    QColor colour;
    QPointF baseline;
    QRectF clip;
};

struct LineItem {
    QPointF from;
    QPointF to;
    double width = 0; // inches; 0 is the device's thinnest line
};

struct PictureItem {
    QImage image;
    QRectF target;
};

struct ShadeItem {
    QRectF rect;
    QColor colour;
};

using PageItem = std::variant<TextRun, LineItem, PictureItem, ShadeItem>;

// A whole page as drawn: the unit a surface hands to its device, the spool stores and the
// preview loads.
struct RecordedPage {
    QSizeF sheet; // inches, orientation applied
    std::vector<PageItem> items;
};

// Sheet size in inches as printed, i.e. with the orientation already applied.
struct SheetSetup {
    QSizeF inches;
    Orientation orientation = Orientation::Portrait;
};

// Paints a recorded page on any painter, `dotsPerInch` device units to the inch (the
// preview's zoom is just another resolution).
void paintPage(QPainter &painter, const RecordedPage &page, double dotsPerInch);

class PrintSurface {
public:
    virtual ~PrintSurface() = default;

    // False with errorText() when the device cannot take the document (a PDF file that
    // cannot be created, a printer that refuses the job, a spool on a full disk).
    [[nodiscard]] virtual bool beginDocument(const SheetSetup &sheet) = 0;
    virtual void beginPage() = 0;
    // Hands the page to the device; false with errorText() when the device failed.
    [[nodiscard]] virtual bool endPage() = 0;
    [[nodiscard]] virtual bool endDocument() = 0;
    // Ends the document without finishing it (a cancelled or failed job): a PDF file half
    // written is removed, a printer job is aborted.
    virtual void abandonDocument() = 0;

    virtual void text(const TextRun &run) = 0;
    virtual void line(const LineItem &line) = 0;
    virtual void picture(const PictureItem &picture) = 0;
    virtual void shade(const ShadeItem &shade) = 0;

    virtual QString errorText() const = 0;
};

} // namespace numora::print
