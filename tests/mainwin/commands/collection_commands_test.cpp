// File > Import Collection... as the user runs it from the main window, offscreen: the
// field choice changed with the keyboard, the import run, its report shown and saved,
// Cancel pressed in the Progress window; what is stored read back from the table.

#include "collection/field_mapping.h"
#include "collection/widgets/collection_mapping_dialog.h"
#include "collection/widgets/collection_report_dialog.h"
#include "database/activity_log.h"
#include "mainwin/widgets/main_window.h"
#include "platform/progress_window.h"
#include "support/catalogue_folders.h"
#include "support/scripted_prompt.h"

#include "collection/fake_source.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace numora::mainwin {
namespace {

constexpr int Description = 1;
constexpr int Custom5 = 23;
constexpr int Notes = 25;

const QList<collection::SourceField> kTellicoFields = {
    {"title", "Title"}, {"location", "Location"}, {"comments", "Comments"}};

QList<collection::SourceRecord> tellicoRecords()
{
    return {{{{"title", "Florin"}, {"location", "Box 1"}, {"comments", "Bought in Venice"}}, {}, {}},
            {{{"title", "Ducat"}, {"location", "Box 2"}}, {}, {}},
            {{{"title", "Groat"}}, {}, {}}};
}

class CollectionCommandsTest : public testing::Test {
protected:
    CollectionCommandsTest() : settings(startedSettings(folders)), window(settings, prompt, progress)
    {
        window.start();
        QApplication::processEvents();
        commands().askCollectionFile = [] { return QStringLiteral("coins.tc"); };
        commands().openSource = [this](const QString &) {
            auto opened = std::make_unique<test::FakeSource>(QStringLiteral("Tellico"), kTellicoFields, tellicoRecords());
            opened->beforeRecord = beforeRecord;
            return opened;
        };
    }

    static settings::RunSettings startedSettings(const test::CatalogueFolders &folders)
    {
        folders.writeRecords({{{Description, "Aureus"}}});
        settings::RunSettings settings;
        settings.folders = folders.folders();
        return settings;
    }

    CollectionCommands &commands() { return *window.collectionCommands(); }

    void run()
    {
        window.action(Command::ImportCollection)->trigger();
        QApplication::processEvents();
    }

    QStringList stored() const { return test::storedFields(folders.databaseFolder(), {Description, Custom5, Notes}); }

    QStringList logged() const
    {
        test::ScriptedPrompt quiet;
        database::ActivityLog log(settings.folders.settingsFolder, quiet);
        log.read();
        QStringList lines;
        for (const database::LogEntry &entry : log.entries())
            lines << entry.description;
        return lines;
    }

    test::CatalogueFolders folders;
    settings::RunSettings settings;
    test::ScriptedPrompt prompt;
    platform::ProgressWindow progress;
    TForm3 window;
    std::function<void(qsizetype)> beforeRecord;
};

TEST_F(CollectionCommandsTest, TheUserMovesAFieldImportsAndSavesTheReport)
{
    const QString reportPath = folders.databaseFile("report.txt");
    QString shownReport;
    commands().aboutToAskMapping = [](collection::TCollectionMappingDlg &dialog) {
        QTimer::singleShot(0, &dialog, [&dialog] {
            QComboBox *location = dialog.targetBox(1);
            location->setFocus();
            QTest::keyClicks(location, "Custom"); // the first custom field; a space would open the list
            for (int down = 0; down < 4; ++down)
                QTest::keyClick(location, Qt::Key_Down);
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
    };
    commands().aboutToShowReport = [&](collection::TCollectionReportDlg &dialog) {
        dialog.askFile = [&] { return reportPath; };
        QTimer::singleShot(0, &dialog, [&] {
            shownReport = dialog.textView()->toPlainText();
            QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
    };
    run();

    EXPECT_EQ(stored(), (QStringList{"Aureus||", "Florin|Box 1|Comments: Bought in Venice", "Ducat|Box 2|",
                                     "Groat||"}));
    EXPECT_TRUE(shownReport.contains("Records imported: 3")) << shownReport.toStdString();
    QFile saved(reportPath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), shownReport + "\n");
    EXPECT_EQ(logged(), QStringList{"Collection Import From coins.tc: 3 Records Imported, 0 Refused"});
    EXPECT_EQ(collection::RememberedMappings(settings.folders.settingsFolder)
                  .mappingFor("Tellico", kTellicoFields)
                  .targetOf("location"),
              Custom5)
        << "the choice is offered again next time";
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(CollectionCommandsTest, CancelInTheProgressWindowKeepsNoneOfTheRecords)
{
    beforeRecord = [this](qsizetype position) {
        if (position == 2) {
            ASSERT_TRUE(progress.cancelButton()->isVisible());
            QTest::mouseClick(progress.cancelButton(), Qt::LeftButton);
        }
    };
    commands().aboutToAskMapping = [](collection::TCollectionMappingDlg &dialog) {
        QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Return); });
    };
    QString shownReport;
    commands().aboutToShowReport = [&](collection::TCollectionReportDlg &dialog) {
        QTimer::singleShot(0, &dialog, [&] {
            shownReport = dialog.textView()->toPlainText();
            dialog.accept();
        });
    };
    run();

    EXPECT_EQ(stored(), QStringList{"Aureus||"});
    EXPECT_TRUE(shownReport.startsWith("The import was cancelled: none of its records were kept."))
        << shownReport.toStdString();
    EXPECT_EQ(logged(), QStringList{"Collection Import From coins.tc: Import Cancelled, 0 Refused"});
    EXPECT_FALSE(progress.cancelButton()->isVisibleTo(&progress)) << "the next pass offers no Cancel of its own";
}

TEST_F(CollectionCommandsTest, CancelInTheMappingWindowImportsNothing)
{
    bool reported = false;
    commands().aboutToAskMapping = [](collection::TCollectionMappingDlg &dialog) {
        QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    };
    commands().aboutToShowReport = [&](collection::TCollectionReportDlg &dialog) {
        reported = true;
        dialog.accept();
    };
    run();
    EXPECT_EQ(stored(), QStringList{"Aureus||"});
    EXPECT_FALSE(reported);
    EXPECT_TRUE(logged().isEmpty());
}

}  // namespace
}  // namespace numora::mainwin
