#pragma once
// The pages of a report and the order they are written in while the records are walked
// once. A one-level report is the main page with all records. A two-level report lists
// the first-level groups on the main page and gives each its own page of records; a
// three-level report gives each first-level group a page listing its second-level
// groups, each of which gets a page of records.
//
// Page names: the level's letter and its group counter, e.g. a1.htm. A list entry takes
// the counter's value and moves it on; a group header check that sees a new value moves
// it on once more. So two-level pages are a1, a3, a5, ...; three-level reports have
// second-level pages a1, a2, a3, ... (their lists run no header check, and third-level
// pages leave the first-level counter alone) and third-level pages b1, b3, b5, ...

#include "core/prompt.h"
#include "html/group_headers.h"
#include "html/page_frame.h"
#include "html/record_body_writer.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace numora::html {

class GroupListWriter;

class SiteWriter {
public:
    SiteWriter(const PageContext &context, const std::vector<SelectedField> &fields, RecordValues &values,
               Prompt &prompt);
    ~SiteWriter();

    // Opens the main page at `path`.
    void begin(const QString &mainPagePath);
    // False when the main page's body is left out of a report with lower levels: then
    // there are no group lists and no lower pages, and the records need no walk.
    bool walksRecords() const;
    // The next record of the walk, the `recordNumber`th.
    void record(int recordNumber, const GroupTexts &texts);
    // Finishes every open page.
    void end();
    int pagesWritten() const { return pagesWritten_; }

    // The file name of a lower-level page.
    static QString pageName(quint8 letter, int counter);

private:
    struct OpenPage;

    int recordLevel() const;
    std::unique_ptr<OpenPage> openPage(int level, const QString &path);
    void closePage(std::unique_ptr<OpenPage> &page);
    PageOutput bodyOutput(const OpenPage &page) const;
    PageOutput recordOutput() const;
    void startRecordGroup(const GroupTexts &texts);
    void endRecordGroup();
    // Finishes the pages of `level` and below, with their lists and record group.
    void closeFrom(int level);

    const PageContext &context_;
    Prompt &prompt_;
    std::vector<std::unique_ptr<PageFrame>> frames_;
    RecordBodyWriter body_;
    std::array<int, 2> counters_{1, 1};
    GroupHeaders headers_;
    const std::vector<SelectedField> &fields_;
    GroupTexts lastTexts_;
    std::array<std::unique_ptr<OpenPage>, 3> pages_;
    std::array<std::unique_ptr<GroupListWriter>, 2> lists_;
    std::array<QString, 2> listed_{kNoGroupYet, kNoGroupYet};
    bool recordGroupOpen_ = false;
    int pagesWritten_ = 0;
};

} // namespace numora::html
