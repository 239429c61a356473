#include "mainwin/commands/print_commands.h"

#include "core/prompt.h"
#include "database/database_manager.h"
#include "mainwin/record_session.h"
#include "mainwin/search_hooks.h"
#include "mainwin/store_reads.h"
#include "print/widgets/printer_surface.h"
#include "reports/field_list_editor.h"
#include "reports/report_formats.h"
#include "reports/label_run.h"
#include "reports/report_run.h"
#include "reports/widgets/destination_chooser.h"
#include "reports/widgets/label_dialog.h"
#include "reports/widgets/layout_printing.h"
#include "reports/widgets/preview_session.h"
#include "reports/widgets/print_type_dialog.h"
#include "reports/widgets/report_dialog.h"
#include "reports/widgets/report_form.h"
#include "settings/startup_settings.h"
#include "store/table.h"

#include <QApplication>
#include <QDate>
#include <QLocale>

namespace numora::mainwin {

namespace {

QChar decimalPoint()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? u'.' : point.front();
}

template <typename Run, typename Job, typename Sources>
std::unique_ptr<Run> runTo(const reports::PrintTarget &target, Job job, Sources sources)
{
    if (target.printer)
        return Run::toPrinter(std::move(job), std::move(sources),
                              std::make_unique<print::PrinterSurface>(*target.printer));
    return Run::toPdf(std::move(job), std::move(sources), target.pdfPath);
}

reports::preview::RulerUnit rulerUnit(reports::MeasureUnit unit)
{
    return unit == reports::MeasureUnit::Centimetres ? reports::preview::RulerUnit::Centimetres
                                                     : reports::preview::RulerUnit::Inches;
}

} // namespace

PrintCommands::PrintCommands(PrintSide side, CurrentDefinitions definitions,
                             reports::PrintDestinations &destinations)
    : side_(side), definitions_(definitions), destinations_(destinations)
{}

PrintCommands::~PrintCommands() = default;

void PrintCommands::printAll()
{
    if (!side_.session.commit())
        return;
    if (choose(QStringLiteral("Print"), side_.database.recordTable(), false))
        side_.session.reload();
}

void PrintCommands::printShown(bool formEmpty)
{
    if (formEmpty || !side_.session.commit())
        return;
    // A new record the save check did not store (nothing in it) is no record to print.
    if (side_.session.isNewRecord())
        return;
    choose(QStringLiteral("Print Record"), side_.session.formTable(), true);
}

void PrintCommands::printRow(int position)
{
    store::Table &list = side_.database.recordTable();
    const auto onRow = [&] {
        bool on = false;
        return readStore(side_.prompt,
                         [&] { on = side_.database.gotoPosition(position) && !list.eof(); })
               && on;
    };
    if (!onRow()) {
        side_.prompt.inform(QStringLiteral("Empty Record cannot be Printed."),
                            MessageKind::Information);
        return;
    }
    // The save check may move the list's table; the row's record is found again after it.
    if (!side_.session.commit() || !onRow())
        return;
    choose(QStringLiteral("Print Record"), list, true);
}

bool PrintCommands::choose(const QString &caption, store::Table &table, bool oneRecord)
{
    reports::TPrtDlg chooser(caption, &side_.window);
    if (chooser.exec() != QDialog::Accepted)
        return false;
    if (chooser.printType() == reports::PrintType::StandardReport)
        openReportDialog(table, oneRecord);
    else
        openLabelDialog(table, oneRecord);
    return true;
}

void PrintCommands::openReportDialog(store::Table &table, bool oneRecord)
{
    const QStringList names = side_.settings.fieldNames.names();
    reports::ReportDialogContext context{
        .current = definitions_.report,
        .settingsFolder = side_.settings.folders.settingsFolder,
        .fieldNames = names,
        .fieldKinds = reports::fieldKindsOf(table.fields(), int(names.size())),
        .decimalSeparator = decimalPoint(),
        .oneRecord = oneRecord,
        .destinations = destinations_,
        .prompt = side_.prompt,
        .print = [this,
                  &table](const reports::ReportJob &job,
                          const reports::PrintTarget &target) { printReport(job, target, table); },
        .preview = [this, &table](const reports::ReportJob &job) { previewReport(job, table); },
    };
    reports::TReportDlg dialog(std::move(context), &side_.window);
    dialog.exec();
}

void PrintCommands::openLabelDialog(store::Table &table, bool oneRecord)
{
    const QStringList names = side_.settings.fieldNames.names();
    reports::LabelDialogSetup setup{
        .current = definitions_.label,
        .prompt = side_.prompt,
        .destinations = destinations_,
        .settingsFolder = side_.settings.folders.settingsFolder,
        .programFolder = side_.settings.folders.programFolder,
        .fieldNames = names,
        .fieldKinds = reports::fieldKindsOf(table.fields(), int(names.size())),
        .decimalSeparator = decimalPoint(),
        .print =
            [this, &table, oneRecord](const reports::LabelPrintOrder &order,
                                      const reports::PrintTarget &target) {
                printLabels({order.definition, order.copies, oneRecord}, target, table);
            },
        .preview =
            [this, &table, oneRecord](const reports::LabelPrintOrder &order) {
                previewLabels({order.definition, order.copies, oneRecord}, table);
            },
    };
    reports::TLabelDlg dialog(std::move(setup), &side_.window);
    dialog.exec();
}

reports::ReportSources PrintCommands::sources(store::Table &table, bool oneRecord)
{
    reports::ReportSources sources = reports::sourcesInLocale(
        table, side_.settings.fieldNames.names(),
        reports::dateFormatByColumn(table.fields(), side_.settings.dateFormats.formats()),
        QLocale::system(), QDate::currentDate());
    if (!oneRecord) {
        sources.printStart = [this] { side_.hooks.dropLetterRange(); };
        sources.printEnd = [this] { side_.hooks.restoreLetterRange(); };
    }
    return sources;
}


void PrintCommands::printReport(const reports::ReportJob &job, const reports::PrintTarget &target,
                                store::Table &table)
{
    runUnderStatus(*runTo<reports::ReportRun>(target, job, sources(table, job.oneRecord)));
}

void PrintCommands::previewReport(const reports::ReportJob &job, store::Table &table)
{
    const std::unique_ptr<reports::ReportRun> run =
        reports::ReportRun::toSpool(job, sources(table, job.oneRecord));
    runPreview(*run, job.definition.unit, {});
}

void PrintCommands::printLabels(const reports::LabelJob &job, const reports::PrintTarget &target,
                                store::Table &table)
{
    const std::unique_ptr<reports::LabelRun> run =
        runTo<reports::LabelRun>(target, job, sources(table, job.oneRecord));
    if (run->confirmReady(side_.prompt))
        runUnderStatus(*run);
}

void PrintCommands::previewLabels(const reports::LabelJob &job, store::Table &table)
{
    const std::unique_ptr<reports::LabelRun> run =
        reports::LabelRun::toSpool(job, sources(table, job.oneRecord));
    if (run->confirmReady(side_.prompt))
        runPreview(*run, job.definition.unit, run->outlinePainter());
}

void PrintCommands::runUnderStatus(reports::PrintRun &run)
{
    reports::TReportForm form(run, side_.prompt, frontWindow());
    form.exec();
}

// The spool is the run's: it is deleted with the run, as the preview closes.
void PrintCommands::runPreview(reports::SurfaceRun &run, reports::MeasureUnit unit,
                               std::function<void(QPainter &, QSizeF, double)> overlay)
{
    reports::runPreview({run, *run.spool(), rulerUnit(unit),
                         [this] { return reports::replayTarget(destinations_.target(frontWindow())); },
                         std::move(overlay)},
                        side_.prompt, frontWindow());
}

QWidget *PrintCommands::frontWindow() const
{
    QWidget *modal = QApplication::activeModalWidget();
    return modal ? modal : &side_.window;
}

} // namespace numora::mainwin
