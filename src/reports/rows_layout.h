#pragma once
// The "Fields In Rows" layout: each record is a block of lines, one per entry, each a
// label (the field name) and its value; memos wrap beside their label, pictures stand
// 2.2 inches wide. A record that does not fit goes on with the entry it stopped at on the
// next page, a memo from the word it stopped at. After the records a block of totals
// lists each numeric entry's sum; when the page runs out inside it, the next page goes on
// with the total it stopped at.

#include "reports/report_context.h"

#include <QString>

#include <vector>

namespace numora::reports {

class RowsLayout {
public:
    explicit RowsLayout(const ReportContext &context);

    // Prints what fits on the current page; true when another page is needed.
    bool body();

private:
    enum class Entry { Printed, Continues };

    bool printRecord();
    Entry printEntry(size_t position);
    Entry printMemo(size_t position);
    Entry printPicture(size_t position);
    void printTextGroup(size_t position);
    void printTotalsHeading();
    bool printTotals();

    void printLabel(const QString &name);
    void printLabelled(const QString &name, const QString &value);
    double valueStart() const;

    const ReportContext &context_;
    print::PageWriter &writer_;
    double labelWidth_ = 0;
    bool totalsOn_ = false;
    bool totalsPending_ = false;
    size_t nextTotal_ = 0; // the totals block goes on from here on the next page
    size_t resumeEntry_ = 0;
    bool pageHasBody_ = false;
    std::vector<qsizetype> memoPositions_; // per entry; 0: not started or finished
};

} // namespace numora::reports
