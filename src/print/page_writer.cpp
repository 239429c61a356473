#include "print/page_writer.h"

#include "print/footer_band.h"
#include "print/missing_glyphs.h"
#include "print/default_paper.h"
#include "core/log_categories.h"
#include "print/origin_shift.h"
#include "print/tab_stops.h"
#include "core/event_pacer.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <exception>

namespace numora::print {

namespace {

// Line positions are sums of many line heights; a line that fits exactly must not be
// lost to the rounding of those sums.
constexpr double kPositionTolerance = 1e-9;
constexpr double kSmallestPointSize = 1;
constexpr double kPictureDotsPerInch = 300;


QString fillStatus(const QString &format, int page, const QString (&lines)[2])
{
    QString filled;
    filled.reserve(format.size());
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size()) {
            const QChar code = format[i + 1];
            if (code == u'p' || code == u'0' || code == u'1') {
                filled += code == u'p' ? QString::number(page) : lines[code == u'0' ? 0 : 1];
                ++i;
                continue;
            }
        }
        filled += format[i];
    }
    return filled;
}

QString reasonOf(const std::exception &error)
{
    const QString reason = QString::fromUtf8(error.what());
    return reason.isEmpty()
               ? QCoreApplication::translate("PageWriter", "The printout stopped on an error.")
               : reason;
}

} // namespace

QPageSize pageSizeOf(PaperCode code, QSizeF customInches)
{
    switch (code) {
    case PaperCode::Letter:
        return QPageSize(QPageSize::Letter);
    case PaperCode::Legal:
        return QPageSize(QPageSize::Legal);
    case PaperCode::A4:
        return QPageSize(QPageSize::A4);
    case PaperCode::Envelope10:
        return QPageSize(QPageSize::Comm10E);
    case PaperCode::Custom:
        // Exact: a custom sheet near a standard size must not be taken for it.
        // A larger custom sheet, from a damaged definition, prints on the largest page there is.
        if (customInches.width() > 0 && customInches.height() > 0)
            return QPageSize(QSizeF(std::min(customInches.width(), kLargestSheetInches),
                                    std::min(customInches.height(), kLargestSheetInches)),
                             QPageSize::Inch, QString(), QPageSize::ExactMatch);
        qCWarning(lcPrint) << "custom paper without a size printed as Letter:" << customInches;
        return QPageSize(QPageSize::Letter);
    }
    qCWarning(lcPrint) << "unknown paper code printed as Letter:" << int(code);
    return QPageSize(QPageSize::Letter);
}

struct PageWriter::State {
    State(PrintSurface &target, const PageSetup &pageSetup) : surface(target), setup(pageSetup)
    {
        sheet = pageSizeOf(setup.paper, setup.customInches).size(QPageSize::Inch);
        if (setup.orientation == Orientation::Landscape)
            sheet.transpose();
    }

    PrintSurface &surface;
    PageSetup setup;
    QSizeF sheet;
    TextMeasure measure;
    MissingGlyphs missingGlyphs;
    std::unique_ptr<MemoBuffer> memo;

    FontSpec font;
    QColor colour = Qt::black;
    double position = 0;
    double sectionTop = 0;
    double sectionBottom = 0;
    // The line height of the body's font when the body ended: a body line may start at
    // the bottom margin, so the footer keeps below where such a line ends.
    double bodyLineHeight = 0;
    TabStops tabs;
    QPointF pen;
    OriginShift shift;
    struct ScaledPicture {
        qint64 source = 0;
        QSize size;
        QImage image;
    };
    ScaledPicture lastScaled;
    std::array<LineItem, 4> recentLines{};
    size_t nextRecentLine = 0;

    int pageNumber = 0;
    bool aborted = false;
    QString statusFormat;
    QString statusLines[2];
    QString lastStatus;
    const RunControl *control = nullptr;

    double lineHeight() const { return TextMeasure::lineHeight(font); }
    double baseline() const { return position + lineHeight() - measure.descent(font); }

    void startPage()
    {
        surface.beginPage();
        ++pageNumber;
        sectionTop = setup.margins.top;
        sectionBottom = sheet.height() - setup.margins.bottom;
        position = sectionTop;
        tabs.restart();
        recentLines = {};
        reportStatus();
    }

    void reportStatus()
    {
        if (!control || !control->statusChanged)
            return;
        QString status = fillStatus(statusFormat, pageNumber, statusLines);
        if (status == lastStatus)
            return;
        lastStatus = status;
        control->statusChanged(lastStatus);
    }

    void drawText(const QString &text, double x, double baselineY, const QRectF &clip = {})
    {
        if (text.isEmpty())
            return;
        if (auto run = shift.apply(TextRun{text, font, colour, QPointF(x, baselineY), clip})) {
            missingGlyphs.drawn(run->font, run->text);
            surface.text(*run);
        }
    }

    // A photograph of many megapixels printed two inches wide needs no more pixels than
    // the finest printer resolves; every device would otherwise carry, encode and scale
    // all of them. The last picture scaled is kept, so a logo on every label keeps one
    // image, which a PDF then stores once.
    QImage printable(const QImage &picture, QSizeF inches)
    {
        const QSize enough = (inches * kPictureDotsPerInch).toSize().expandedTo(QSize(1, 1));
        if (picture.width() <= enough.width() * 3 / 2
            && picture.height() <= enough.height() * 3 / 2)
            return picture;
        if (lastScaled.source != picture.cacheKey() || lastScaled.size != enough)
            lastScaled = {picture.cacheKey(), enough,
                          picture.scaled(enough, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)};
        return lastScaled.image;
    }

    void drawLine(QPointF from, QPointF to, double width)
    {
        const std::optional<LineItem> line = shift.apply(LineItem{from, to, width});
        if (!line)
            return;
        // Neighbouring cells each draw the edge they share; once is enough.
        const auto same = [&](const LineItem &drawn) {
            return drawn.from == line->from && drawn.to == line->to && drawn.width == line->width;
        };
        if (std::any_of(recentLines.begin(), recentLines.end(), same))
            return;
        recentLines[nextRecentLine] = *line;
        nextRecentLine = (nextRecentLine + 1) % recentLines.size();
        surface.line(*line);
    }

    void drawShade(const QRectF &rect, const QColor &shadeColour)
    {
        if (auto shade = shift.apply(ShadeItem{rect, shadeColour}))
            surface.shade(*shade);
    }

    QRectF cellOf(const TabStops::Placed &tab) const
    {
        return QRectF(tab.left, position, tab.stop.width, lineHeight());
    }

    void drawCell(const TabStops::Placed &tab, const QString &text)
    {
        const QRectF cell = cellOf(tab);
        if (tab.stop.shade)
            drawShade(cell, *tab.stop.shade);
        const double start = tab.textStart();
        const double end = tab.textEnd();
        if (end > start && !text.isEmpty()) {
            // Usually a layout has just cut the text to fit, so its width is remembered.
            const double width = measure.textWidth(font, text);
            double x = start;
            if (tab.stop.justify == Justify::Right)
                x = end - width;
            else if (tab.stop.justify == Justify::Centre)
                x = start + (end - start - width) / 2;
            // Only a text that does not fit is clipped: a clip costs a PDF or a printer a
            // saved and restored graphics state, and most texts were cut to fit.
            const bool fits = x >= start && x + width <= end;
            drawText(text, x, baseline(),
                     fits ? QRectF()
                          : QRectF(QPointF(start, cell.top()), QPointF(end, cell.bottom())));
        }
        const Borders &borders = tab.stop.borders;
        drawCellLines(cell, borders.left ? std::optional(0.0) : std::nullopt,
                      borders.right ? std::optional(0.0) : std::nullopt,
                      borders.top ? std::optional(0.0) : std::nullopt,
                      borders.bottom ? std::optional(0.0) : std::nullopt);
    }

    void drawCellLines(const QRectF &cell, std::optional<double> left, std::optional<double> right,
                       std::optional<double> top, std::optional<double> bottom)
    {
        if (left)
            drawLine(cell.topLeft(), cell.bottomLeft(), *left);
        if (right)
            drawLine(cell.topRight(), cell.bottomRight(), *right);
        if (top)
            drawLine(cell.topLeft(), cell.topRight(), *top);
        if (bottom)
            drawLine(cell.bottomLeft(), cell.bottomRight(), *bottom);
    }
};

PageWriter::PageWriter(PrintSurface &surface, const PageSetup &setup)
    : state_(std::make_unique<State>(surface, setup))
{
    state_->memo.reset(new MemoBuffer(*this));
    state_->sectionTop = setup.margins.top;
    state_->sectionBottom = state_->sheet.height() - setup.margins.bottom;
    state_->position = state_->sectionTop;
}

PageWriter::~PageWriter() = default;

PrintResult PageWriter::run(const PageEvents &events, const RunControl &control)
{
    State &s = *state_;
    s.control = &control;
    s.aborted = false;
    s.pageNumber = 0;
    s.lastStatus.clear();
    s.missingGlyphs.clear();
    EventPacer pacer(control.serveEvents);

    PrintResult result;
    const auto fail = [&result](const QString &reason) {
        result.outcome = PrintOutcome::Failed;
        result.error = reason;
    };
    bool documentBegun = false;
    try {
        if (events.beforePrint)
            events.beforePrint();
        documentBegun = s.surface.beginDocument({s.sheet, s.setup.orientation});
        if (!documentBegun)
            fail(s.surface.errorText());
        for (bool more = documentBegun; more;) {
            pacer.tick();
            if (s.aborted) {
                result.outcome = PrintOutcome::Cancelled;
                break;
            }
            s.startPage();
            if (events.header)
                events.header();
            more = events.body && events.body();
            if (s.aborted) {
                result.outcome = PrintOutcome::Cancelled;
                break;
            }
            s.bodyLineHeight = s.lineHeight();
            if (events.footer)
                events.footer();
            if (!s.surface.endPage()) {
                fail(s.surface.errorText());
                break;
            }
            ++result.pages;
        }
        if (documentBegun && result.outcome == PrintOutcome::Completed && !s.surface.endDocument())
            fail(s.surface.errorText());
    } catch (const std::exception &error) {
        fail(reasonOf(error));
    } catch (...) {
        fail(QCoreApplication::translate("PageWriter",
                                         "The printout stopped on an unexpected error."));
    }
    if (documentBegun && result.outcome != PrintOutcome::Completed)
        s.surface.abandonDocument();

    try {
        if (events.afterPrint)
            events.afterPrint();
    } catch (const std::exception &error) {
        qCWarning(lcPrint) << "after the printout:" << error.what();
        if (result.outcome != PrintOutcome::Failed)
            fail(reasonOf(error));
    }
    s.control = nullptr;
    result.notice = s.missingGlyphs.notice();
    return result;
}

double PageWriter::pageWidth() const { return state_->sheet.width(); }

double PageWriter::pageHeight() const { return state_->sheet.height(); }

const Margins &PageWriter::margins() const { return state_->setup.margins; }

void PageWriter::setFont(const FontSpec &font)
{
    state_->font = font;
    // A size below one point would leave lines of no height, and no count of lines left.
    if (!(font.pointSize >= kSmallestPointSize)) {
        qCWarning(lcPrint) << "font size" << font.pointSize << "printed as" << kSmallestPointSize;
        state_->font.pointSize = kSmallestPointSize;
    }
}

const FontSpec &PageWriter::font() const { return state_->font; }

void PageWriter::setFontColour(const QColor &colour) { state_->colour = colour; }

QColor PageWriter::fontColour() const { return state_->colour; }

void PageWriter::setBold(bool on) { state_->font.bold = on; }

void PageWriter::setItalic(bool on) { state_->font.italic = on; }

void PageWriter::setUnderline(bool on) { state_->font.underline = on; }

void PageWriter::setStrikeOut(bool on) { state_->font.strikeOut = on; }

double PageWriter::textWidth(const QString &text) const
{
    return state_->measure.textWidth(state_->font, text);
}

double PageWriter::lineHeight() const { return state_->lineHeight(); }

double PageWriter::descent() const { return state_->measure.descent(state_->font); }

QString PageWriter::cutToWidth(const QString &text, double width) const
{
    return state_->measure.cutToWidth(state_->font, text, width);
}

const TextMeasure &PageWriter::measure() const { return state_->measure; }

double PageWriter::linePosition() const { return state_->position; }

void PageWriter::setLinePosition(double inches) { state_->position = inches; }

double PageWriter::sectionTop() const { return state_->sectionTop; }

double PageWriter::sectionBottom() const { return state_->sectionBottom; }

void PageWriter::setSectionTop(double inches) { state_->sectionTop = inches; }

void PageWriter::setSectionBottom(double inches) { state_->sectionBottom = inches; }

int PageWriter::linesLeft() const
{
    const State &s = *state_;
    const double room = s.sectionBottom - s.position;
    if (room < -kPositionTolerance)
        return 0;
    const double lines = std::trunc(room / s.lineHeight() + kPositionTolerance) + 1;
    return lines >= double(INT_MAX) ? INT_MAX : int(lines);
}

void PageWriter::gotoFirstLine() { state_->position = state_->sectionTop; }

void PageWriter::newLine()
{
    state_->position += state_->lineHeight();
    state_->tabs.restart();
}

void PageWriter::printHeaderLine(const QString &text, Side side)
{
    State &s = *state_;
    const double x = side == Side::Left ? s.setup.margins.left
                                        : s.sheet.width() - s.setup.margins.right - textWidth(text);
    s.drawText(text, x, s.sectionTop - descent());
}

void PageWriter::printFooterLine(const QString &text, Side side)
{
    State &s = *state_;
    const double x = side == Side::Left ? s.setup.margins.left
                                        : s.sheet.width() - s.setup.margins.right - textWidth(text);
    const double top = std::max(
        s.sectionBottom, footerLineTop(s.sheet.height() - s.setup.margins.bottom, s.bodyLineHeight, lineHeight()));
    s.drawText(text, x, top + lineHeight() - descent());
}

void PageWriter::printCentred(const QString &text, double x)
{
    printAt(text, x - textWidth(text) / 2);
}

void PageWriter::clearTabs() { state_->tabs.clear(); }

void PageWriter::addTab(const TabStop &tab) { state_->tabs.add(tab, state_->setup.margins.left); }

void PageWriter::restartTabs() { state_->tabs.restart(); }

void PageWriter::print(const QString &text) { printAt(text, state_->setup.margins.left); }

void PageWriter::printAt(const QString &text, double x)
{
    state_->drawText(text, x, state_->baseline());
}

void PageWriter::printLine(const QString &text)
{
    print(text);
    newLine();
}

void PageWriter::printCells(const QStringList &cells)
{
    for (const QString &cell : cells) {
        const TabStops::Placed *tab = state_->tabs.takeNext();
        if (!tab)
            return;
        state_->drawCell(*tab, cell);
    }
}

void PageWriter::printCellsLine(const QStringList &cells)
{
    printCells(cells);
    newLine();
}

void PageWriter::drawTabBoxLines(BoxLine left, BoxLine right, BoxLine top, BoxLine bottom)
{
    State &s = *state_;
    const TabStops::Placed *tab = s.tabs.takeNext();
    if (!tab)
        return;
    const auto widthOf = [](const BoxLine &line, bool tabHasIt) -> std::optional<double> {
        switch (line.kind) {
        case BoxLine::Kind::None:
            return std::nullopt;
        case BoxLine::Kind::Width:
            return line.width;
        case BoxLine::Kind::TabOwn:
            return tabHasIt ? std::optional(0.0) : std::nullopt;
        }
        return std::nullopt;
    };
    const Borders &own = tab->stop.borders;
    s.drawCellLines(s.cellOf(*tab), widthOf(left, own.left), widthOf(right, own.right),
                    widthOf(top, own.top), widthOf(bottom, own.bottom));
}

double PageWriter::tabTextStart(int tab) const
{
    const TabStops::Placed *found = state_->tabs.at(tab);
    return found ? found->textStart() : 0;
}

double PageWriter::tabTextEnd(int tab) const
{
    const TabStops::Placed *found = state_->tabs.at(tab);
    return found ? found->textEnd() : 0;
}

double PageWriter::tabUsableWidth(int tab) const
{
    const TabStops::Placed *found = state_->tabs.at(tab);
    return found ? found->stop.width - 2 * found->margin() : 0;
}

int PageWriter::tabCount() const { return state_->tabs.count(); }

MemoBuffer &PageWriter::memo() { return *state_->memo; }

void PageWriter::drawBitmap(const QImage &picture, const QRectF &target)
{
    if (picture.isNull() || target.isEmpty())
        return;
    const QRectF placed = target.normalized();
    if (auto item =
            state_->shift.apply(PictureItem{state_->printable(picture, placed.size()), placed}))
        state_->surface.picture(*item);
}

void PageWriter::shade(const QRectF &rect, const QColor &colour)
{
    state_->drawShade(rect, colour);
}

void PageWriter::moveTo(QPointF point) { state_->pen = point; }

void PageWriter::lineTo(QPointF point)
{
    state_->drawLine(state_->pen, point, 0);
    state_->pen = point;
}

void PageWriter::setOrigin(QPointF offset, const QRectF &band) { state_->shift.set(offset, band); }

void PageWriter::ownTextDrawn() { state_->missingGlyphs.ownTextDrawn(); }

void PageWriter::subjectTextDrawn(const std::function<QString()> &name)
{
    state_->missingGlyphs.subjectTextDrawn(name);
}

int PageWriter::pageNumber() const { return state_->pageNumber; }

bool PageWriter::aborted() const { return state_->aborted; }

void PageWriter::abort() { state_->aborted = true; }

void PageWriter::setStatusFormat(const QString &format)
{
    state_->statusFormat = format;
    state_->reportStatus();
}

void PageWriter::setStatusLine(int index, const QString &text)
{
    if (index != 0 && index != 1) {
        qCDebug(lcPrint) << "no status line" << index;
        return;
    }
    state_->statusLines[index] = text;
    state_->reportStatus();
}

} // namespace numora::print
