/*
 * Writes an HTML report to its folder and returns what was written. generateHtmlReport checks each
 * precondition in turn and stops with an empty result, generated false, at the first refusal: the
 * grouping confirmation, the report folder, the main-page choice, page-name clashes and the page
 * graphics. It then builds one RecordValues and hands it to SiteWriter and RecordWalk, both of
 * which use it. SiteWriter::begin must come before the walk and end after it. RecordWalk steps
 * through the table, passing each record's running number and group texts to SiteWriter::record,
 * and lets window events in between records.
 */
#include "html/html_report.h"

#include "core/event_pacer.h"
#include "database/record_schema.h"
#include "html/group_choices.h"
#include "html/page_graphics.h"
#include "html/picture_writer.h"
#include "html/site_writer.h"
#include "store/store_error.h"
#include "store/table.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

namespace numora::html {

namespace {

// One grouping level: column -1 means no grouping at that level, and kind and decimals are what
// displayText needs to format the value.
struct GroupField {
    int column = -1;
    ValueKind kind = ValueKind::None;
    int decimals = 0;
};

// Looks up the choice at `position` among the group-by choices built from the table's fields and
// the field names; a choice with a negative column gives the empty GroupField.
GroupField groupField(const HtmlReportJob &job, int position)
{
    const store::FieldList &fields = job.table.fields();
    const int column = GroupByChoices(fields, job.fieldNames).at(position).column;
    if (column < 0)
        return {};
    const store::FieldDescriptor &field = fields[size_t(column)];
    return {column, valueKindOf(field.type), field.decimals};
}

// Field n sits at index n - 1 in fieldNames, so the index plus one is the field number given to
// fieldColumn; for example, a name at index 2 is field 3. Gives -1 when the name is not listed or
// its column lies past the table's fields.
int columnOfField(const HtmlReportJob &job, const QString &fieldName)
{
    const qsizetype index = job.fieldNames.indexOf(fieldName);
    const int column = database::record_column::fieldColumn(int(index) + 1);
    return index < 0 || column >= int(job.table.fields().size()) ? -1 : column;
}

// Definitions whose field no longer maps to a column are skipped, so the result can be shorter
// than definition.fields. Each entry points into job.definition.fields, so the vector is valid
// only while the job lives.
std::vector<SelectedField> selectedFields(const HtmlReportJob &job)
{
    std::vector<SelectedField> selected;
    for (const FieldDefinition &definition : job.definition.fields) {
        const int column = columnOfField(job, definition.fieldName);
        if (column < 0)
            continue;
        SelectedField field{.definition = &definition,
                            .column = column,
                            .fieldNumber = int(job.fieldNames.indexOf(definition.fieldName)) + 1,
                            .kind = valueKindOf(job.table.fields()[size_t(column)].type),
                            .linkTargetColumn = -1};
        // If several link pairs name this field, the last one sets the target column; a target not
        // found gives -1.
        for (const LinkPair &link : job.definition.links)
            if (link.field == definition.fieldName)
                field.linkTargetColumn = columnOfField(job, link.target);
        selected.push_back(field);
    }
    return selected;
}

// Names a page of this report gets; the main page may not take one in the report folder.
bool namesGeneratedPage(const HtmlReportDefinition &definition, const QString &fileName)
{
    // The second-level letter is always checked; the third-level letter is checked only in a
    // three-level report.
    std::vector<quint8> letters{definition.secondLevelLetter};
    if (definition.levels == ReportLevels::Three)
        letters.push_back(definition.thirdLevelLetter);
    for (const quint8 letter : letters) {
        // The letter's name is escaped so it matches literally, followed by one or more digits and
        // ".htm", matched against the whole file name with case counted.
        const QRegularExpression pageName(u'^' + QRegularExpression::escape(nameLetter(letter))
                                          + QStringLiteral("[0-9]+\\.htm$"));
        if (pageName.match(fileName).hasMatch())
            return true;
    }
    return false;
}

// Refuses a report whose pages would overwrite each other.
bool namesAreDistinct(const HtmlReportDefinition &definition, const QString &folder, const QString &mainPage,
                      Prompt &prompt)
{
    // A one-level report, or a main page without a body, skips both checks.
    if (definition.levels == ReportLevels::One || !definition.mainPage.include.body)
        return true;
    if (definition.levels == ReportLevels::Three
        && nameLetter(definition.secondLevelLetter) == nameLetter(definition.thirdLevelLetter)) {
        prompt.inform(QString::fromLatin1(kSameLevelLettersMessage), MessageKind::Error);
        return false;
    }
    // Only a main page placed in the report folder itself is checked; canonical paths make two
    // spellings of the same folder compare equal.
    const QFileInfo main(mainPage);
    if (main.absoluteDir().canonicalPath() == QDir(folder).canonicalPath()
        && namesGeneratedPage(definition, main.fileName())) {
        prompt.inform(QString::fromLatin1(kMainPageNameTakenMessage).arg(main.fileName()), MessageKind::Error);
        return false;
    }
    return true;
}

class RecordWalk {
public:
    // The second grouping level is filled only when groupBy1 is not 0, so groupBy2 is ignored
    // without a first level; the pacer calls serveWindowSystem as it ticks.
    RecordWalk(const HtmlReportJob &job, RecordValues &values, Progress &progress)
        : job_(job), values_(values), progress_(progress),
          groups_{groupField(job, job.definition.groupBy1),
                  job.definition.groupBy1 == 0 ? GroupField{} : groupField(job, job.definition.groupBy2)},
          pacer_([this] { serveWindowSystem(); })
    {}

    // Throws DatabaseError when the table cannot be read on.
    int run(SiteWriter &site)
    {
        // The scope guard restores the range even when a DatabaseError leaves the loop. The
        // ReadPass is held for the whole walk.
        store::Table &table = job_.table;
        if (job_.liftRange)
            job_.liftRange();
        const auto restore = qScopeGuard([this] {
            if (job_.restoreRange)
                job_.restoreRange();
        });
        progress_.setTotal(int(table.recordCount()));
        const store::ReadPass pass(table);
        for (table.first(); !table.eof(); table.next()) {
            // The pre-increment numbers the first record 1, so records_ ends as the count of
            // records walked.
            site.record(++records_, texts());
            pacer_.tick();
        }
        // The pacer updates progress only from time to time, so the final count is set here.
        progress_.setPosition(records_);
        return records_;
    }

private:
    // Levels without a column keep their default text.
    GroupTexts texts() const
    {
        GroupTexts texts;
        for (size_t level = 0; level < groups_.size(); ++level) {
            const GroupField &group = groups_[level];
            if (group.column >= 0)
                texts.levels[level] = values_.displayText(group.column, group.kind, group.decimals);
        }
        return texts;
    }

    // A window that repaints the record list may move the table; the walk goes back.
    void serveWindowSystem()
    {
        progress_.setPosition(records_);
        if (!job_.processEvents)
            return;
        // The position is bookmarked before events run. If the table has moved and the bookmark
        // cannot be reached, a DatabaseError is thrown; generateHtmlReport catches it and breaks
        // off the report.
        const store::Bookmark place = job_.table.bookmark();
        job_.processEvents();
        if (job_.table.recNo() != place.recno && !job_.table.gotoBookmark(place))
            throw store::DatabaseError(QStringLiteral("Record %1 is no longer there: another user has deleted it.")
                                           .arg(place.recno));
    }

    const HtmlReportJob &job_;
    RecordValues &values_;
    Progress &progress_;
    std::array<GroupField, 2> groups_;
    EventPacer pacer_;
    int records_ = 0;
};

} // namespace

HtmlReportResult generateHtmlReport(const HtmlReportJob &job, Prompt &prompt, Progress &progress)
{
    const HtmlReportDefinition &definition = job.definition;
    HtmlReportResult result;
    // The user is asked only when the first grouping choice names a column; declining returns with
    // generated false.
    if (GroupByChoices(job.table.fields(), job.fieldNames).at(definition.groupBy1).column >= 0
        && !prompt.confirm(QString::fromLatin1(kMustBeSortedMessage)))
        return result;
    const QString folder = definition.reportFolder;
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        prompt.inform(QString::fromLatin1(kFolderNotCreatedMessage).arg(folder), MessageKind::Error);
        return result;
    }
    // Without a chooser, index.htm in the report folder is used; nullopt from the chooser means
    // the dialog was cancelled.
    const std::optional<QString> mainPage =
        job.chooseMainPage ? job.chooseMainPage(folder) : QDir(folder).filePath(QString::fromLatin1(kMainPageSuggestion));
    if (!mainPage || !namesAreDistinct(definition, folder, *mainPage, prompt))
        return result;
    progress.setCaption(QString::fromLatin1(kGeneratingCaption));
    if (!preparePageGraphics(definition, folder, prompt)) {
        prompt.inform(QString::fromLatin1(kMissingGraphicsMessage), MessageKind::Error);
        return result;
    }

    const PageContext context{definition, folder, job.palette};
    // A PictureWriter exists only when image files are wanted; otherwise RecordValues gets a null
    // writer.
    std::optional<PictureWriter> pictures;
    if (definition.generateImageFiles)
        pictures.emplace(folder, definition.imageFormat);
    RecordValues values(job.table, {NumberLook::of(job.locale), job.dateFormatOf}, definition,
                        pictures ? &*pictures : nullptr);
    const std::vector<SelectedField> fields = selectedFields(job);
    SiteWriter site(context, fields, values, prompt);
    site.begin(*mainPage);
    // On a DatabaseError, site.end() is never called, generated stays false and records stays 0.
    try {
        if (site.walksRecords())
            result.records = RecordWalk(job, values, progress).run(site);
    } catch (const store::DatabaseError &error) {
        prompt.inform(QString::fromLatin1(kReportBrokenOffMessage), MessageKind::Error, QString::fromUtf8(error.what()));
        return result;
    }
    site.end();
    // finish runs before written is read, and its errors are added to the value errors.
    const int pictureErrors = pictures ? pictures->finish() : 0;
    result.pictures = pictures ? pictures->written() : 0;
    result.databaseErrors = values.errors() + pictureErrors;
    result.pages = site.pagesWritten();
    result.mainPage = QFileInfo(*mainPage).absoluteFilePath();
    result.generated = true;
    // Database errors only warn: the result is still marked generated.
    if (result.databaseErrors > 0)
        prompt.inform(QString::fromLatin1(kDatabaseErrorsMessage).arg(result.databaseErrors), MessageKind::Warning);
    return result;
}

} // namespace numora::html
