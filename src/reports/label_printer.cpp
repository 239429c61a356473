#include "reports/label_printer.h"

#include "core/log_categories.h"
#include "core/prompt.h"
#include "core/regular_file.h"
#include "reports/label_content.h"
#include "reports/label_settings.h"
#include "reports/natural_size.h"
#include "reports/print_run.h"
#include "reports/report_picture.h"
#include "reports/record_subject.h"
#include "reports/report_records.h"
#include "store/table.h"

#include <QFileInfo>

#include <cmath>
#include <vector>

namespace numora::reports {

namespace {

constexpr char kPrintingLabels[] = "Printing Labels";
// The word-wrapped memo keeps this far from the label's right edge.
constexpr double kMemoRightGap = 0.1;
// Line positions are sums of line heights; a line that starts at the label's bottom edge
// must not slip in by their rounding.
constexpr double kPositionTolerance = 1e-9;
// A logo is a small bitmap; a file far larger is none.
constexpr qint64 kMaxLogoBytes = 64 << 20;

struct Logo {
    QImage image;
    QSizeF naturalSize;
    QString warning;
};

Logo loadLogo(const QString &path)
{
    Logo logo;
    if (path.isEmpty())
        return logo;
    if (!QFileInfo::exists(path)) {
        qCInfo(lcPrint) << "no logo file" << path << "- the labels print without a logo";
        return logo;
    }
    const std::optional<QByteArray> bytes = readRegularFile(path, kMaxLogoBytes);
    if (bytes)
        logo.image = reportPicture(*bytes);
    if (logo.image.isNull()) {
        logo.warning = QString::fromLatin1(kLogoLeftOut).arg(path);
        return logo;
    }
    logo.naturalSize = naturalSize(logo.image, *bytes);
    return logo;
}

} // namespace

struct LabelPrinter::Job {
    Job(LabelJob labelJob, LabelSources labelSources)
        : job(std::move(labelJob)), sources(std::move(labelSources)),
          settings(LabelSettings::of(job.definition)),
          copies(std::clamp(job.copies, 1, kMaxLabelCopies)), logo(loadLogo(settings.logoFile))
    {}

    LabelJob job;
    LabelSources sources;
    LabelSettings settings;
    int copies;
    Logo logo;
};

// One run of the job: the label-print and label-after steps over the records.
class LabelSteps {
public:
    LabelSteps(print::PageWriter &writer, const LabelSettings &settings, const Logo &logo,
               int copies, ReportRecords &records, store::Table &table,
               const ReportEntries &entries, const ValueText &values)
        : writer_(writer), settings_(settings), logo_(logo), copies_(copies), records_(records),
          table_(table), entries_(entries), values_(values)
    {}

    void printLabel(QSizeF label)
    {
        if (copiesLeft_ == 0) {
            readNextLabel();
            if (content_.empty())
                return;
            copiesLeft_ = copies_;
        }
        printHeader(label);
        printBody(label);
        printLogo(label);
        --copiesLeft_;
    }

    // Another label follows while copies of this one are due or records are left.
    bool labelAfter() const { return copiesLeft_ > 0 || !records_.atEnd(); }

private:
    void readNextLabel()
    {
        content_.clear();
        places_.clear();
        for (int i = 0; i < settings_.recordsPerLabel && !records_.atEnd(); ++i) {
            content_.push_back(readLabelRecord(table_, entries_, values_));
            places_.push_back(table_.bookmark());
            records_.next();
        }
    }

    // Whether the line position is above the label's bottom edge: lines start only there.
    bool inside(QSizeF label) const
    {
        return writer_.linePosition() < label.height() - kPositionTolerance;
    }

    // Prints `text` cut to the label's width from `left` while the line starts inside
    // the label, then starts a new line.
    void printLine(const QString &text, double left, QSizeF label)
    {
        if (inside(label)) {
            // Cut to nothing when the margin leaves no room: the cut stops at the empty text.
            const double room = label.width() - left;
            const QString fitted = room > 0 ? writer_.cutToWidth(text, room) : QString();
            writer_.printAt(fitted, left);
        }
        writer_.newLine();
    }

    void printHeader(QSizeF label)
    {
        writer_.setFont(settings_.headerFont);
        writer_.setFontColour(settings_.headerColour);
        writer_.setLinePosition(settings_.headerMargin.y());
        for (const QString &line : settings_.headerLines) {
            if (!inside(label))
                break;
            printLine(line, settings_.headerMargin.x(), label);
        }
    }

    void printBody(QSizeF label)
    {
        const QPointF margin = settings_.bodyMargin;
        if (!(margin.x() < label.width() && margin.y() < label.height()))
            return;
        writer_.setFont(settings_.bodyFont);
        writer_.setFontColour(settings_.bodyColour);
        writer_.setLinePosition(margin.y());
        for (size_t record = 0; record < content_.size(); ++record) {
            if (record > 0)
                writer_.setLinePosition(writer_.linePosition() + writer_.lineHeight() / 2);
            writer_.ownTextDrawn();
            const bool labelFull = !printFields(content_[record], label);
            writer_.subjectTextDrawn([&] { return subjectOf(places_[record]); });
            if (labelFull)
                return;
        }
    }

    // The name of a record read before the table moved on. Rarely asked (a printout names
    // one record at most), so the labels do not read it for every record: the table goes
    // back to the record for it, and the walk puts the table back where it stands.
    QString subjectOf(const store::Bookmark &place)
    {
        const QString subject = table_.gotoBookmark(place) ? recordSubject(table_)
                                                           : QStringLiteral("record %1").arg(place.recno);
        records_.resume();
        return subject;
    }

    // False when the label is full before the last field.
    bool printFields(const LabelRecord &fields, QSizeF label)
    {
        for (const LabelField &field : fields) {
            // Every field moves down only: nothing after this one could show.
            if (!inside(label))
                return false;
            printField(field, label);
        }
        return true;
    }

    void printField(const LabelField &field, QSizeF label)
    {
        const double left = settings_.bodyMargin.x();
        switch (field.kind) {
        case LabelField::Kind::Line:
            printLine(field.text, left, label);
            break;
        case LabelField::Kind::Memo: {
            print::MemoBuffer &memo = writer_.memo();
            memo.load(field.text);
            memo.setBounds(left, label.width() - kMemoRightGap);
            while (!memo.finished() && inside(label))
                memo.print(1);
            break;
        }
        case LabelField::Kind::Picture: {
            // Half a line rounded to whole inches, as the label printer has always done:
            // nothing below 60 points.
            const double gap = std::round(writer_.lineHeight() / 2);
            writer_.setLinePosition(writer_.linePosition() + gap);
            writer_.drawBitmap(field.picture,
                               QRectF(QPointF(left, writer_.linePosition()), field.naturalSize));
            writer_.setLinePosition(writer_.linePosition() + field.naturalSize.height() + gap);
            writer_.newLine();
            break;
        }
        }
    }

    void printLogo(QSizeF label)
    {
        const QPointF place = settings_.logoPlace;
        if (logo_.image.isNull() || place.x() < 0 || place.y() < 0 || place.x() >= label.width()
            || place.y() >= label.height())
            return;
        writer_.drawBitmap(logo_.image, QRectF(place, logo_.naturalSize));
    }

    print::PageWriter &writer_;
    const LabelSettings &settings_;
    const Logo &logo_;
    const int copies_;
    ReportRecords &records_;
    store::Table &table_;
    const ReportEntries &entries_;
    const ValueText &values_;
    std::vector<LabelRecord> content_;
    std::vector<store::Bookmark> places_; // where each of content_ was read
    int copiesLeft_ = 0;
};

LabelPrinter::LabelPrinter(LabelJob job, LabelSources sources)
    : job_(std::make_unique<Job>(std::move(job), std::move(sources)))
{}

LabelPrinter::~LabelPrinter() = default;

QString LabelPrinter::refusal() const { return job_->settings.refusal(); }

QString LabelPrinter::logoWarning() const { return job_->logo.warning; }

bool LabelPrinter::confirmReady(Prompt &prompt) const
{
    if (const QString refused = refusal(); !refused.isEmpty()) {
        prompt.inform(refused, MessageKind::Warning);
        return false;
    }
    if (!logoWarning().isEmpty())
        prompt.inform(logoWarning(), MessageKind::Warning);
    return true;
}

print::PageSetup LabelPrinter::pageSetup() const { return job_->settings.page; }

const print::LabelSheet &LabelPrinter::sheet() const { return job_->settings.sheet; }

print::PrintResult LabelPrinter::print(print::PageWriter &writer, const print::RunControl &control)
{
    if (const QString refused = refusal(); !refused.isEmpty())
        return {.outcome = print::PrintOutcome::Failed, .error = refused, .pages = 0};

    LabelSources &sources = job_->sources;
    store::Table &table = sources.table;
    const ReportEntries entries =
        labelEntries(job_->job.definition.entries, sources.fieldNames, table.fields());
    ReportRecords records(table, job_->job.oneRecord, sources.printStart, sources.printEnd);
    const ValueText values(table, {.dateFormatOf = sources.dateFormatOf,
                                   .dateSeparator = sources.dateSeparator,
                                   .decimalSeparator = sources.decimalSeparator,
                                   .thousandsSeparator = sources.thousandsSeparator});
    LabelSteps steps(writer, job_->settings, job_->logo, job_->copies, records, table, entries,
                     values);
    print::LabelSheetService service(
        writer, job_->settings.sheet,
        {.printLabel = [&steps](QSizeF label) { steps.printLabel(label); },
         .labelAfter = [&steps] { return steps.labelAfter(); }},
        job_->settings.firstPosition);

    print::PageEvents events;
    events.beforePrint = [&] {
        writer.setStatusFormat(QString::fromLatin1(kPrintStatusFormat));
        writer.setStatusLine(0, QString::fromLatin1(kPrintingLabels));
        writer.setStatusLine(1, QString());
        records.start();
    };
    events.body = [&] {
        records.resume();
        return service.body();
    };
    // afterPrint runs on every path, so the letter range lifted before the first page is
    // put back whether the job completes, is cancelled or fails.
    events.afterPrint = [&] { records.finish(); };
    return writer.run(events, control);
}

} // namespace numora::reports
