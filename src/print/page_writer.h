#pragma once
// The page-printing engine that every printout drives (reports, labels, the summary): a
// page with margins, sections, a current line position, fonts, tab stops, word-wrapped
// memo text, pictures and lines, and the page events that fill the pages one by one. It
// knows nothing of records or reports; it draws through a PrintSurface.
//
// Positions are inches from the top left corner of the sheet in its current orientation.
// The line position is the top of the current line.

#include "print/print_surface.h"
#include "print/text_measure.h"

#include <QColor>
#include <QImage>
#include <QPageSize>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace numora::print {

// The paper codes of stored definitions (the Windows codes).
enum class PaperCode : int { Letter = 1, Legal = 5, A4 = 9, Envelope10 = 20, Custom = 256 };

// The page size of a code; Custom takes `customInches` (portrait width and height).
QPageSize pageSizeOf(PaperCode code, QSizeF customInches = {});

struct Margins {
    double left = 1;
    double top = 1;
    double right = 1;
    double bottom = 1;
};

struct PageSetup {
    PaperCode paper = PaperCode::Letter;
    QSizeF customInches; // portrait width and height, for PaperCode::Custom
    Orientation orientation = Orientation::Portrait;
    Margins margins;
};

enum class Justify { Left, Centre, Right };
enum class Side { Left, Right };

struct Borders {
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
};

struct TabStop {
    // Inches from the sheet's left edge; none: where the previous tab ends.
    std::optional<double> position;
    Justify justify = Justify::Left;
    double width = 0;     // inches
    int innerMargin = 0;  // hundredths of an inch, on both sides of the text
    Borders borders;
    std::optional<QColor> shade;
};

// One side of a tab box: no line, a line of an explicit width (inches), or the line the
// tab stop itself has on that side.
struct BoxLine {
    enum class Kind { None, Width, TabOwn };
    Kind kind = Kind::None;
    double width = 0;

    static BoxLine none() { return {}; }
    static BoxLine ofWidth(double inches) { return {Kind::Width, inches}; }
    static BoxLine tabOwn() { return {Kind::TabOwn, 0}; }
};

// What fills the pages. `body` prints what fits on one page and answers whether another
// page is needed. `afterPrint` runs on every path: completed, cancelled and failed.
struct PageEvents {
    std::function<void()> beforePrint;
    std::function<void()> header;
    std::function<void()> footer;
    std::function<bool()> body;
    std::function<void()> afterPrint;
};

enum class PrintOutcome { Completed, Cancelled, Failed };

struct PrintResult {
    PrintOutcome outcome = PrintOutcome::Completed;
    QString error; // the reason of a failure, for the user
    int pages = 0;
    // What the user should know of a printout that ran: characters no installed font
    // has (missing_glyphs.h). Empty when there is nothing to say.
    QString notice{};
};

// How a run talks to whoever waits for it.
struct RunControl {
    // The window system's turn; called between pages, at most about every 30 ms.
    std::function<void()> serveEvents;
    // The status text changed (status format with %p, %0, %1 filled in).
    std::function<void(const QString &)> statusChanged;
};

class MemoBuffer;

class PageWriter {
public:
    PageWriter(PrintSurface &surface, const PageSetup &setup);
    ~PageWriter();

    // Runs the events page by page until the body needs no further page, the job is
    // aborted, or something fails (a device error, or an exception from an event, whose
    // message becomes the reason). A body that would run forever is not guarded here:
    // the layouts guarantee progress.
    PrintResult run(const PageEvents &events, const RunControl &control = {});

    // Sheet, in the current orientation.
    double pageWidth() const;
    double pageHeight() const;
    const Margins &margins() const;

    // Font of what is printed next.
    void setFont(const FontSpec &font);
    const FontSpec &font() const;
    void setFontColour(const QColor &colour);
    QColor fontColour() const;
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);
    void setStrikeOut(bool on);

    double textWidth(const QString &text) const;
    double lineHeight() const;
    double descent() const;
    QString cutToWidth(const QString &text, double width) const;
    const TextMeasure &measure() const;

    // Vertical position. Setting it past the section bottom ends the page: lines left is
    // 0 while it stays there, and the body should return. Going back up (to the top of a
    // row, for its next column) gives the lines back.
    double linePosition() const;
    void setLinePosition(double inches);
    double sectionTop() const;
    double sectionBottom() const;
    // Each page starts with the section from the top margin to the bottom margin.
    void setSectionTop(double inches);
    void setSectionBottom(double inches);
    // trunc((bottom - position) / line height) + 1, or 0 once the position is past the
    // bottom.
    int linesLeft() const;
    void gotoFirstLine();
    // Down one line; the next cell goes to the first tab again.
    void newLine();

    // One line in the header (above the section top) or the footer (below the section
    // bottom) band, aligned to the left or right margin: the header line ends at the
    // section top; the footer line starts at the section bottom, or lower where a body
    // line that started at the bottom margin ends. The line position does not move.
    void printHeaderLine(const QString &text, Side side);
    void printFooterLine(const QString &text, Side side);
    // On the current line, centred on `x`.
    void printCentred(const QString &text, double x);

    // Tab stops of the current line.
    void clearTabs();
    void addTab(const TabStop &tab);
    // The next cell goes to the first tab.
    void restartTabs();
    // Text at the left margin on the current line (no tabs).
    void print(const QString &text);
    // Text starting at `x` on the current line.
    void printAt(const QString &text, double x);
    void printLine(const QString &text);
    // Each cell goes to the next tab stop, justified and clipped to it, and draws the
    // stop's borders and shade. Cells are a list, never a tab-joined text. Only a text
    // wider than its stop's text area carries a clip; one that fits needs none. A cell
    // past the last stop is not printed. An edge two neighbouring stops share is drawn
    // once.
    void printCells(const QStringList &cells);
    void printCellsLine(const QStringList &cells);
    // Advances to the next tab and draws the chosen lines of its cell on the current line.
    void drawTabBoxLines(BoxLine left, BoxLine right, BoxLine top, BoxLine bottom);
    // 1-based tab numbers.
    double tabTextStart(int tab) const;
    double tabTextEnd(int tab) const;
    double tabUsableWidth(int tab) const;
    int tabCount() const;

    MemoBuffer &memo();

    void drawBitmap(const QImage &picture, const QRectF &target);
    void shade(const QRectF &rect, const QColor &colour);
    void moveTo(QPointF point);
    void lineTo(QPointF point);

    // Everything drawn afterwards is moved by `offset` and clipped to `band` (given in
    // unshifted sheet coordinates); an empty band clears the shift. Labels print each
    // label as a little page of its own this way.
    void setOrigin(QPointF offset, const QRectF &band);

    // Text that no installed font can draw is noted as it is drawn, and the result's
    // notice names the first subject (a record) whose text it was: the layout says whose
    // text was drawn since the last of these calls. Text it says nothing of is the
    // printout's own.
    void ownTextDrawn();
    void subjectTextDrawn(const std::function<QString()> &name);

    int pageNumber() const;
    bool aborted() const;
    void abort();

    // "%p" is the page number, "%0" and "%1" the status lines.
    void setStatusFormat(const QString &format);
    void setStatusLine(int index, const QString &text);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Word-wrapped printing of a long text between two bounds, resumable at a position (a
// character offset into the text), so a memo continues on the next page where it stopped.
// A word longer than the bounds is broken.
class MemoBuffer {
public:
    void load(const QString &text);
    void setPosition(qsizetype position);
    qsizetype position() const;
    void setBounds(double left, double right);
    // Lines the rest of the text needs from the current position.
    int linesNeeded() const;
    // Prints at most `maxLines` lines (0: all) from the current line position onwards and
    // returns the position after them, 0 when the text is finished. Printing stops where
    // no lines are left on the page, whatever `maxLines` says. Each line moves the line
    // position down by one line.
    qsizetype print(int maxLines);
    bool finished() const;

private:
    friend class PageWriter;
    explicit MemoBuffer(PageWriter &writer);

    // One printed line: text_[start, start + length), and where the next line begins.
    struct Line {
        qsizetype start = 0;
        qsizetype length = 0;
        qsizetype next = 0;
    };
    Line lineFrom(qsizetype start) const;

    PageWriter &writer_;
    QString text_;
    qsizetype position_ = 0;
    bool finished_ = true;
    double left_ = 0;
    double right_ = 0;
};

} // namespace numora::print
