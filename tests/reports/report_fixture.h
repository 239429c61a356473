#pragma once
// A small record table in a temporary folder and a report definition over it, printed
// through the recording surface, so layout tests ask which texts, lines and pictures
// went where on which page.

#include "print/print_surface.h"
#include "reports/report_definition.h"
#include "reports/report_printer.h"
#include "store/table.h"
#include "support/temp_folder.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace numora::test {

// Field indexes of the fixture's field-name list (field number - 1; column = index + 2).
namespace report_field {
constexpr int Description = 0;
constexpr int Cost = 1;  // two decimals
constexpr int Count = 2; // no decimals
constexpr int Bought = 3;
constexpr int Notes = 4; // memo
constexpr int Picture = 5;
constexpr int Weight = 6; // four decimals
} // namespace report_field

struct ReportRecord {
    QString description;
    QString cost{}; // numeric text; empty leaves the value blank
    QString count{};
    QDate bought{};
    QString notes{};
    QByteArray picture{};
    QString weight{};
};

struct PrintedReport {
    print::PrintResult result;
    std::vector<print::RecordedPage> pages;
    int printStarts = 0;
    int printEnds = 0;

    int pageCount() const { return int(pages.size()); }
    std::vector<print::TextRun> runs(int page) const;
    QStringList texts(int page) const;
    QStringList allTexts() const; // every page, in order
    std::vector<print::LineItem> lines(int page) const;
    std::vector<QRectF> pictures(int page) const;
    // The first run of this text on the page; fails the test when there is none.
    print::TextRun run(int page, const QString &text) const;
};

class ReportFixture {
public:
    ReportFixture();

    store::Table &table() { return table_; }
    void add(const ReportRecord &record);
    void addAll(const QList<ReportRecord> &records);

    // Walks the table in the order of UPPER(DESCR) from now on.
    void orderByDescription();
    // A sheet of these inches with these margins (inches), as the dialog writes them.
    void setCustomPage(double width, double height, double margins = 1);

    reports::ReportDefinition definition;
    QStringList fieldNames;
    settings::DateFormat dateFormat = settings::DateFormat::MonthDayYear;
    QChar dateSeparator = u'/';
    // Called around an all-records job besides counting.
    std::function<void()> onPrintStart;
    std::function<void()> onPrintEnd;
    // Called as each page begins, where the window system would have its turn.
    std::function<void()> onPageStart;

    // Runs the job; a job that passes `pageCap` pages is stopped and fails the test.
    PrintedReport print(bool oneRecord = false, int pageCap = 200);

private:
    TempFolder folder_;
    store::Table table_;
    int nextNumber_ = 1;
};

// A picture of `width` x `height` pixels as the record stores pictures.
QByteArray storedPicture(int width, int height);

} // namespace numora::test
