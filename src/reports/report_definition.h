#pragma once
// A report definition (TReportRec): which fields a printed report shows, in which order
// and width, how they are laid out, and the page, font and title it prints with. One
// current definition lives for the whole run (rep.dat of the settings folder); named
// copies are the report templates (TReportList, report.dat).
//
// Both files are value streams: short texts and raw little-endian fields in the order of
// the members below. An entry is one 32-bit cell: the field index (+100 when joined to the
// entry before) in the low 16 bits, the width in hundredths of the unit in the high 16.

#include "print/page_writer.h"
#include "core/definition_list.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace numora {
class ValueReader;
class ValueWriter;
} // namespace numora

namespace numora::reports {

inline constexpr char kCurrentReportFile[] = "rep.dat";
inline constexpr char kReportTemplatesFile[] = "report.dat";

enum class ReportLayout : qint32 { Columns = 0, Rows = 1 };
enum class PaperChoice : qint32 { Letter = 0, Legal = 1, A4 = 2, Envelope10 = 3, Custom = 4 };
enum class TitleOption : qint32 { FirstPageOnly = 0, AllPages = 1 };
enum class PageNumberOption : qint32 { None = 0, Top = 1, Bottom = 2 };
enum class MeasureUnit : quint8 { Inches = 0, Centimetres = 1 };

// Widths are stored in 16 bits: the largest, in hundredths of the unit.
inline constexpr int kMaxEntryWidth = 65515;

// An entry width in hundredths of `from` as hundredths of `to`, rounded to the nearest and
// clamped to what can be stored (a unit change must not wrap a wide column to a narrow one).
int convertedWidth(int width, MeasureUnit from, MeasureUnit to);

// The character `locale` writes between a number's whole part and its decimals.
QChar decimalSeparatorOf(const QLocale &locale);

struct ReportDefinition {
    // Defaults; the numbers 1, 1, 1, 1, 8.5 and 11 of the margins and sheet are written
    // with `decimalSeparator` (the user's).
    explicit ReportDefinition(QChar decimalSeparator = QLatin1Char('.'));
    // The definition a run starts with before any rep.dat: the defaults, written the way
    // `locale` writes numbers, on the paper its country prints on.
    static ReportDefinition forLocale(const QLocale &locale);

    QString name;                 // template name; empty for the current definition
    qint32 fieldNamesOption = 0;  // 0 print field names, 1 don't
    ReportLayout layout = ReportLayout::Columns;
    qint32 gridOption = 0;        // 0 print grid, 1 don't
    qint32 totalsOption = 0;      // 0 total numeric fields, 1 don't
    QString reserved = QStringLiteral("20");
    QString fontName = QStringLiteral("Arial");
    quint8 fontStyle = 0;         // 1 bold, 2 italic, 4 underline, 8 strike-out
    qint32 fontSize = 10;
    QString leftMargin, rightMargin, topMargin, bottomMargin; // as typed, in `unit`
    QString pageHeight, pageWidth; // portrait sheet, as typed, in `unit`
    PaperChoice paper = PaperChoice::Letter;
    print::Orientation orientation = print::Orientation::Portrait;
    QString title;
    TitleOption titleOption = TitleOption::FirstPageOnly;
    PageNumberOption pageNumberOption = PageNumberOption::Bottom;
    MeasureUnit unit = MeasureUnit::Inches;
    qint32 fontColour = 0;        // 0x00BBGGRR, 0 is black

    // Entries. Widths are clamped to 0 ... kMaxEntryWidth.
    void addEntry(int fieldIndex, int width);
    void setJoined(int position, bool joined);
    bool isJoined(int position) const;
    int fieldIndex(int position) const; // 0 past the end
    int width(int position) const;      // 0 past the end
    void setWidth(int position, int width);
    int entryCount() const { return static_cast<int>(entries_.size()); }
    void clearEntries() { entries_.clear(); }
    void removeEntriesFrom(int position);
    const std::vector<quint32> &cells() const { return entries_; }

    void write(ValueWriter &writer) const;
    // Reads into this definition; throws StreamError at damage, keeping what was read.
    // Codes out of their range and a font size below 1 read as the defaults. Field indexes
    // are kept as stored: one past the field-name list is for the printer to skip.
    void read(ValueReader &reader);

    // rep.dat in `settingsFolder`. Loading never fails: a missing or damaged file keeps
    // what was read before the damage (the entries cleared first).
    void loadCurrent(const QString &settingsFolder);
    [[nodiscard]] bool saveCurrent(const QString &settingsFolder) const;

private:
    std::vector<quint32> entries_;
};

// The report templates (TReportList), identified by name.
using ReportTemplateList = DefinitionList<ReportDefinition, kReportTemplatesFile>;

} // namespace numora::reports
