/*
 * Writes a report's pages while the records are walked once. It keeps one open page per level in
 * pages_ and one group list per listing level in lists_. record compares each record's group texts
 * with the texts last listed. A change closes the pages below that level, adds an entry to the
 * parent list and opens a new page named from the shared counters. Records go to the page at the
 * record level inside a record group, and begin must come before the first record while end closes
 * every page.
 */
#include "html/site_writer.h"

#include "html/group_list_writer.h"

#include <QDir>
#include <QFileInfo>

namespace numora::html {

struct SiteWriter::OpenPage {
    std::unique_ptr<ReportFile> file;
    const PageFrame *frame = nullptr;
    PageOutput out;
    PageFrame::Position position;
};

namespace {
// GroupHeaders is given counters_ itself, the same counters page names draw on; the flag turns its
// check off for three-level reports.
GroupHeaders headersFor(const PageContext &context, std::array<int, 2> &counters)
{
    const RecordBodySettings &body = context.definition.body;
    return GroupHeaders(counters, context.definition.levels != ReportLevels::Three,
                        FontTags::forText(body.groupHeaderLook, context.palette), body.displayGroupHeader);
}
} // namespace

SiteWriter::SiteWriter(const PageContext &context, const std::vector<SelectedField> &fields, RecordValues &values,
                       Prompt &prompt)
    : context_(context), prompt_(prompt), body_(context.definition.body, fields, context.palette, values),
      headers_(headersFor(context, counters_)), fields_(fields)
{
    // Lower levels are read, and their files' faults told, only when their pages are made.
    const int lastLevel = walksRecords() ? recordLevel() : 0;
    for (int level = 0; level <= lastLevel; ++level)
        frames_.push_back(std::make_unique<PageFrame>(context.definition.page(level), context, prompt));
}

SiteWriter::~SiteWriter() = default;

QString SiteWriter::pageName(quint8 letter, int counter)
{
    return nameLetter(letter) + QString::number(counter) + QStringLiteral(".htm");
}

int SiteWriter::recordLevel() const { return context_.definition.recordLevel(); }

bool SiteWriter::walksRecords() const { return recordLevel() == 0 || context_.definition.mainPage.include.body; }

std::unique_ptr<SiteWriter::OpenPage> SiteWriter::openPage(int level, const QString &path)
{
    auto page = std::make_unique<OpenPage>();
    page->file = std::make_unique<ReportFile>(path);
    page->frame = frames_[size_t(level)].get();
    // A file that cannot be created is told about but still yields a page with no file, so the
    // frame and a later closePage work as usual and write nothing.
    if (!page->file->isOpen()) {
        prompt_.inform(QString::fromLatin1(kFileNotCreatedMessage).arg(QFileInfo(path).fileName()), MessageKind::Error);
        page->file.reset();
    }
    // A page without its template stays empty, but is still made.
    if (page->file && page->frame->isWritable())
        page->out = PageOutput(page->file.get());
    // begin runs even without output, so closePage always has a position to end.
    page->position = page->frame->begin(page->out);
    return page;
}

void SiteWriter::closePage(std::unique_ptr<OpenPage> &page)
{
    if (!page)
        return;
    page->frame->end(page->out, page->position);
    if (page->file) {
        // pagesWritten_ counts only pages whose commit succeeded.
        if (page->file->commit())
            ++pagesWritten_;
        else
            prompt_.inform(QString::fromLatin1(kFileNotCreatedMessage).arg(QFileInfo(page->file->path()).fileName()),
                           MessageKind::Error);
    }
    page.reset();
}

PageOutput SiteWriter::bodyOutput(const OpenPage &page) const
{
    // A frame with no body gets an empty output, so lists and records aimed at it write nothing.
    return page.frame->hasBody() ? page.out : PageOutput();
}

void SiteWriter::begin(const QString &mainPagePath)
{
    pages_[0] = openPage(0, mainPagePath);
    // Only reports with lower levels list their first-level groups on the main page.
    if (recordLevel() > 0)
        lists_[0] = std::make_unique<GroupListWriter>(context_.definition.mainPage.groupList,
                                                      context_.definition.mainPage.attributes.background,
                                                      context_.palette, bodyOutput(*pages_[0]));
}

PageOutput SiteWriter::recordOutput() const
{
    // Records go to the page at the record level; with no fields selected nothing is written.
    return fields_.empty() ? PageOutput() : bodyOutput(*pages_[size_t(recordLevel())]);
}

void SiteWriter::startRecordGroup(const GroupTexts &texts)
{
    PageOutput out = recordOutput();
    body_.openGroup(out, context_.definition.page(recordLevel()).attributes.background, headers_, texts);
    recordGroupOpen_ = true;
}

void SiteWriter::endRecordGroup()
{
    if (!recordGroupOpen_)
        return;
    PageOutput out = recordOutput();
    body_.closeGroup(out);
    recordGroupOpen_ = false;
}

void SiteWriter::record(int recordNumber, const GroupTexts &texts)
{
    // Example, two levels: the first record's group text differs from the kNoGroupYet placeholder,
    // so a page named from counter 1 opens, counters_[0] becomes 2 and the main list gets an
    // entry; later records of the same group skip this loop.
    for (int level = 0; level < recordLevel(); ++level) {
        // A missing group text counts as an empty string.
        const QString text = texts.levels[size_t(level)].value_or(QString());
        if (text == listed_[size_t(level)])
            continue;
        // Pages below this level belong to the old group and close before the new page opens.
        closeFrom(level + 1);
        listed_[size_t(level)] = text;
        // A new first-level group forgets the second-level text, so its first second-level group
        // always opens a page even if its text repeats the previous one.
        if (level == 0)
            listed_[1] = kNoGroupYet;
        const HtmlReportDefinition &definition = context_.definition;
        const QString name = pageName(level == 0 ? definition.secondLevelLetter : definition.thirdLevelLetter,
                                      counters_[size_t(level)]++);
        // lists_[level] was made by begin or by the level above, so begin must come before any
        // record.
        lists_[size_t(level)]->entry(name, text);
        pages_[size_t(level + 1)] = openPage(level + 1, QDir(context_.folder).filePath(name));
        if (level + 1 < recordLevel())
            lists_[size_t(level + 1)] = std::make_unique<GroupListWriter>(
                definition.page(level + 1).groupList, definition.page(level + 1).attributes.background,
                context_.palette, bodyOutput(*pages_[size_t(level + 1)]));
    }
    // The record group restarts on any change in the group texts, including one that opened no
    // page.
    if (recordGroupOpen_ && texts.levels != lastTexts_.levels)
        endRecordGroup();
    lastTexts_ = texts;
    if (!recordGroupOpen_)
        startRecordGroup(texts);
    PageOutput out = recordOutput();
    body_.writeRecord(out, recordNumber);
}

void SiteWriter::closeFrom(int level)
{
    // Closing runs from the deepest level up, so child pages finish before the page listing them;
    // at the record level the record group ends in place of a list.
    for (int open = recordLevel(); open >= level; --open) {
        if (open == recordLevel())
            endRecordGroup();
        else if (lists_[size_t(open)]) {
            lists_[size_t(open)]->finish();
            lists_[size_t(open)].reset();
        }
        closePage(pages_[size_t(open)]);
    }
}

void SiteWriter::end() { closeFrom(0); }

} // namespace numora::html
