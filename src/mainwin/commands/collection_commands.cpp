#include "mainwin/commands/collection_commands.h"

#include "collection/collection_import.h"
#include "collection/widgets/collection_mapping_dialog.h"
#include "collection/widgets/collection_report_dialog.h"
#include "mainwin/record_session.h"
#include "platform/progress_window.h"
#include "settings/startup_settings.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QWidget>

namespace numora::mainwin {

namespace {

const QString kCollectionFilter = QStringLiteral(
    "Collections (*.db *.tc *.gcs *.xml *.DB *.TC *.GCS *.XML);;All files (*)");
const QString kImportFailed = QStringLiteral("The Collection Could Not Be Imported!!!");

}  // namespace

CollectionCommands::CollectionCommands(ExchangeWindowSide side, ExchangeCommands &exchange,
                                       std::function<void(const QString &)> logActivity)
    : side_(std::move(side)), exchange_(exchange), logActivity_(std::move(logActivity))
{
    askCollectionFile = [this] {
        return QFileDialog::getOpenFileName(&side_.window, QStringLiteral("Select Collection File"), QString(),
                                            kCollectionFilter);
    };
    openSource = [this](const QString &path) {
        return collection::openCollection(path, side_.prompt, [this](const QString &question) -> std::optional<QString> {
            bool ok = false;
            const QString password = QInputDialog::getText(&side_.window, QStringLiteral("Import Collection"),
                                                           question, QLineEdit::Password, QString(), &ok);
            return ok ? std::optional<QString>(password) : std::nullopt;
        });
    };
}

bool CollectionCommands::chooseMapping(collection::CollectionSource &source,
                                       collection::CollectionImportOptions &options)
{
    const collection::RememberedMappings remembered(side_.settings.folders.settingsFolder);
    collection::TCollectionMappingDlg dialog(source.formatName(), source.fields(),
                                             remembered.mappingFor(source.formatName(), source.fields()),
                                             side_.settings.fieldNames.names(), &side_.window);
    if (aboutToAskMapping)
        aboutToAskMapping(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    options.mapping = dialog.mapping();
    options.learning = exchange_.learning(dialog.learnLookups());
    // A choice that could not be kept has been said; this import uses it all the same.
    static_cast<void>(remembered.remember(source.formatName(), options.mapping, side_.prompt));
    return true;
}

void CollectionCommands::showReport(const collection::CollectionImportReport &report)
{
    collection::TCollectionReportDlg dialog(report, side_.prompt, &side_.window);
    if (aboutToShowReport)
        aboutToShowReport(dialog);
    dialog.exec();
}

void CollectionCommands::importCollection()
{
    if (!side_.session.commit())
        return;
    const QString path = askCollectionFile();
    if (path.isEmpty())
        return;
    const std::unique_ptr<collection::CollectionSource> source = openSource(path);
    if (!source)
        return;
    collection::CollectionImportOptions options;
    if (!chooseMapping(*source, options))
        return;
    options.fields = source->fields();
    options.databaseFolder = side_.settings.folders.databaseFolder;
    auto *window = dynamic_cast<platform::ProgressWindow *>(&side_.progress);
    options.cancelRequested = [window] { return window && window->cancelRequested(); };
    options.cancelEnds = [window] {
        if (window)
            window->withdrawCancel();
    };
    std::optional<collection::CollectionImportReport> report;
    side_.session.closeFormTable();
    exchange_.runPass(
        [&] {
            if (window)
                window->offerCancel();
            report = collection::importCollection(exchange_.passSide(), *source, options);
        },
        kImportFailed);
    exchange_.afterImport();
    if (!report)
        return;
    if (logActivity_)
        logActivity_(report->logLine(QFileInfo(path).fileName()));
    showReport(*report);
}

}  // namespace numora::mainwin
