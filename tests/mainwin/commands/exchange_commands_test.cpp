// Export and Import as the user runs them from the main window, offscreen: the import
// window's header line choice, read back from the stored table, and the Progress window
// out of the way of every message a pass ends with.

#include "exchange/widgets/exp_imp_dialog.h"
#include "exchange/widgets/import_source_dialog.h"
#include "exchange/widgets/select_file_dialog.h"
#include "mainwin/widgets/main_window.h"
#include "maintenance/widgets/maintenance_dialog.h"
#include "platform/progress_window.h"
#include "platform/strong_confirmation.h"
#include "support/catalogue_folders.h"
#include "support/modal_dialogs.h"
#include "support/scripted_prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace numora::mainwin {
namespace {

bool progressOnScreen()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<platform::ProgressWindow *>(window) && window->isVisible())
            return true;
    return false;
}

// Keeps, beside every message, whether a Progress window was on screen as it was asked:
// that window stays on top, so the message would have been under it.
class ProgressWatchingPrompt : public test::ScriptedPrompt {
public:
    Button ask(const QString &text, MessageKind kind, Buttons buttons, int helpContext = 0,
               const QString &detail = {}) override
    {
        if (progressOnScreen())
            covered << text;
        return ScriptedPrompt::ask(text, kind, buttons, helpContext, detail);
    }

    QStringList covered;
};

// A radio button or check box takes a click on its mark or its text only, not on the
// rest of its row.
void clickMark(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

constexpr int Description = 1;
constexpr int Country = 2;

class ExchangeCommandsTest : public testing::Test {
protected:
    ExchangeCommandsTest() : settings(startedSettings(collection)), window(settings, prompt, progress)
    {
        window.start();
        settle();
    }

    static settings::RunSettings startedSettings(const test::CatalogueFolders &collection)
    {
        collection.writeRecords({{{Description, "Aureus"}, {Country, "Rome"}}});
        settings::RunSettings settings;
        settings.folders = collection.folders();
        return settings;
    }

    static void settle() { QApplication::processEvents(); }

    QString writeFile(const QByteArray &bytes)
    {
        const QString path = collection.databaseFile(QStringLiteral("coins.csv"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }

    // Chooses the kind of file in the Import or Export window.
    static void chooseKind(exchange::FileKind kind)
    {
        test::whenShown<exchange::TImportSourceDlg>([kind](exchange::TImportSourceDlg &dialog) {
            clickMark(kind == exchange::FileKind::Text ? dialog.textButton() : dialog.tableButton());
            dialog.accept();
        });
    }

    static void chooseTextFile(const QString &path)
    {
        test::whenShown<QFileDialog>([path](QFileDialog &dialog) {
            // Typed into the name box, as a user does: selectFile() leaves the box alone
            // while it has the focus, which it has from the second dialog of a run on.
            dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
            static_cast<QDialog &>(dialog).accept(); // QFileDialog's own accept() is protected
        });
    }

    static void chooseTable(const QString &name)
    {
        test::whenShown<exchange::TSelectFileDlg>([name](exchange::TSelectFileDlg &dialog) {
            dialog.nameEdit()->setText(name);
            dialog.accept();
        });
    }

    // Description and Country, separated by commas; then `header` acts on the window.
    static void chooseOptions(const std::function<void(exchange::TExpImpDlg &)> &header = {})
    {
        test::whenShown<exchange::TExpImpDlg>([header](exchange::TExpImpDlg &dialog) {
            QTest::mouseClick(dialog.includeButton(), Qt::LeftButton);
            QTest::mouseClick(dialog.includeButton(), Qt::LeftButton);
            clickMark(dialog.commasButton());
            if (header)
                header(dialog);
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        });
    }

    void run(Command command)
    {
        window.action(command)->trigger();
        settle();
    }

    QStringList stored() const
    {
        return test::storedFields(collection.databaseFolder(), {Description, Country});
    }

    test::CatalogueFolders collection;
    settings::RunSettings settings;
    ProgressWatchingPrompt prompt;
    platform::ProgressWindow progress;
    TForm3 window;
};

enum class Tick { Leave, Untick, Tick };

struct HeaderCase {
    const char *what;
    QByteArray file;
    bool preset;
    Tick tick;
    QStringList imported;
};

TEST_F(ExchangeCommandsTest, TheImportWindowShowsTheFileAndTheUserSaysWhetherItsFirstLineIsAHeader)
{
    const HeaderCase cases[] = {
        {"a header of labels, recognised", "coin description,COUNTRY\r\nDenarius,Italy\r\n", true, Tick::Leave,
         {"Denarius|Italy"}},
        {"a recognised header unticked", "Coin Description:,Country:\r\nDenarius,Italy\r\n", true, Tick::Untick,
         {"Coin Description:|Country:", "Denarius|Italy"}},
        {"records only", "Solidus,Byzantium\r\nDenarius,Italy\r\n", false, Tick::Leave,
         {"Solidus|Byzantium", "Denarius|Italy"}},
        {"a header of other names, ticked", "Name,Land\r\nDenarius,Italy\r\n", false, Tick::Tick,
         {"Denarius|Italy"}},
    };
    for (const HeaderCase &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = stored();
        const QString path = writeFile(c.file);
        QString preview;
        bool preset = !c.preset;
        chooseKind(exchange::FileKind::Text);
        chooseTextFile(path);
        chooseOptions([&](exchange::TExpImpDlg &dialog) {
            preview = dialog.preview()->toPlainText();
            preset = dialog.headerBox()->isChecked();
            if (c.tick != Tick::Leave && preset == (c.tick == Tick::Untick))
                clickMark(dialog.headerBox());
        });
        run(Command::Import);

        EXPECT_EQ(preview, QString::fromUtf8(c.file).replace("\r\n", "\n").chopped(1));
        EXPECT_EQ(preset, c.preset);
        EXPECT_EQ(stored().mid(before.size()).join(" / ").toStdString(), c.imported.join(" / ").toStdString());
    }
}

// Every message a pass ends with, or asks on its way, shows with no Progress window on
// screen.
TEST_F(ExchangeCommandsTest, NoMessageOfAPassIsAskedUnderTheProgressWindow)
{
    const QString header = writeFile("Coin Description,Country\r\nDenarius,Italy\r\n");
    struct PassCase {
        const char *what;
        std::function<void()> run;
        QString message;
    };
    const PassCase cases[] = {
        {"table export",
         [&] { chooseKind(exchange::FileKind::Table); chooseTable("coins"); run(Command::Export); },
         "Data Exported Successfully to: \r"},
        {"table export over that table",
         [&] { prompt.answer(Button::Yes); chooseKind(exchange::FileKind::Table); chooseTable("coins"); run(Command::Export); },
         "File Already Exists!!! Do you want to Overwrite it?"},
        {"text export to a folder that is not there",
         [&] { chooseKind(exchange::FileKind::Text); chooseOptions(); chooseTextFile(collection.databaseFile("none/x.txt")); run(Command::Export); },
         "Could Not Create A File For Export!!!"},
        {"text import with a header",
         [&] { chooseKind(exchange::FileKind::Text); chooseTextFile(header); chooseOptions(); run(Command::Import); },
         "Import Complete: 1 Records."},
        {"table import",
         [&] { chooseKind(exchange::FileKind::Table); chooseTable("coins"); run(Command::Import); },
         "Data Imported Successfully!!!"},
        {"backup",
         [&] {
             test::whenShown<platform::StrongConfirmation>([](platform::StrongConfirmation &confirmation) {
                 QTest::keyClicks(confirmation.entry(), "yes");
                 confirmation.accept();
             });
             test::whenShown<maintenance::MaintenanceDialog>([](maintenance::MaintenanceDialog &dialog) {
                 QTest::mouseClick(dialog.button(maintenance::Operation::Backup), Qt::LeftButton);
                 dialog.accept();
             });
             run(Command::Maintenance);
         },
         "Database Backed Up Successfully."},
    };
    for (const PassCase &c : cases) {
        SCOPED_TRACE(c.what);
        prompt.shown.clear();
        prompt.covered.clear();
        c.run();
        EXPECT_TRUE(prompt.texts().join(u'\n').contains(c.message)) << prompt.texts().join(" / ").toStdString();
        EXPECT_EQ(prompt.covered.join(" / ").toStdString(), "") << "shown under the Progress window";
        EXPECT_FALSE(progressOnScreen());
    }
}

} // namespace
} // namespace numora::mainwin
