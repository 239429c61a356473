// Editing records in the real main window, offscreen, as the user does it: keys and
// clicks on the form, the list rows and the commands, with what was typed read back
// from the data file through the store.

#include "database/record_schema.h"
#include "database/sort_state.h"
#include "editors/widgets/calculator_dialog.h"
#include "editors/widgets/currency_edit.h"
#include "editors/widgets/edit_button.h"
#include "editors/picture_files.h"
#include "editors/test_pictures.h"
#include "editors/widgets/multi_img_control.h"
#include "editors/widgets/picture_canvas.h"
#include "mainwin/widgets/main_window.h"
#include "mainwin/widgets/record_form_pages.h"
#include "mainwin/widgets/record_list_pane.h"
#include "mainwin/widgets/record_row_button.h"
#include "mainwin/widgets/record_speed_bar.h"
#include "mainwin/widgets/speed_bar.h"
#include "support/catalogue_folders.h"
#include "support/context_menus.h"
#include "support/modal_dialogs.h"
#include "support/qt_printers.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace numora::mainwin {
namespace {

constexpr int kDescription = 1;
constexpr int kShortNote = 3;
constexpr int kCost = 8;
constexpr int kPicture = 26;

void settle() { QApplication::processEvents(); }
QKeyCombination ctrl(Qt::Key key) { return QKeyCombination(Qt::ControlModifier, key); }
QKeyCombination alt(Qt::Key key) { return QKeyCombination(Qt::AltModifier, key); }

// Cancels each modal window as soon as it opens, as a user who changed their mind.
class CancelDialogs {
public:
    CancelDialogs()
    {
        QObject::connect(&poll_, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        poll_.start(5);
    }

private:
    QTimer poll_;
};

// The locale the number fields read and show numbers in while a test's window lives.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(previous_); }
    LocaleScope(const LocaleScope &) = delete;
    LocaleScope &operator=(const LocaleScope &) = delete;

private:
    QLocale previous_;
};

// The window over three coins in entry order, as every new database starts.
class RecordEditingTest : public testing::Test {
protected:
    explicit RecordEditingTest(const QLocale &locale = QLocale(QLocale::English,
                                                               QLocale::UnitedStates))
        : locale_(locale), settings(startedSettings(collection)), window(settings, prompt, progress)
    {
        window.start();
        window.setCurrentDefinitions({report, label});
        window.show();
        window.activateWindow();
        settle();
    }

    static settings::RunSettings startedSettings(const test::CatalogueFolders &collection)
    {
        collection.writeRecords({{{kDescription, "Aureus"}, {kCost, "5"}},
                                 {{kDescription, "Denarius"}, {kCost, "1"}},
                                 {{kDescription, "Sestertius"}, {kCost, "3"}}});
        settings::RunSettings settings;
        settings.folders = collection.folders();
        return settings;
    }

    RecordFormPages &form() { return *qobject_cast<RecordFormPages *>(window.formPages()); }
    QWidget *control(int field) { return form().fieldControl(field - 1); }

    void clickRow(int row)
    {
        QTest::mouseClick(window.recordList()->rows().at(row), Qt::LeftButton);
        settle();
    }

    // Clicks into the field, selects what it holds and types over it.
    void typeInto(int field, const QString &text)
    {
        QWidget *edit = form().showField(field - 1);
        settle();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClicks(edit, text);
    }

    // A key pressed where the caret is.
    void press(QKeyCombination key)
    {
        QWidget *focused = window.focusWidget();
        QTest::keyClick(focused ? focused : &window, key.key(), key.keyboardModifiers());
        settle();
    }

    QToolButton *speedButton(const QString &caption) const
    {
        for (const auto &page : window.speedBar()->buttons())
            for (QToolButton *button : page)
                if (button->text() == caption)
                    return button;
        return nullptr;
    }

    // Field `field` of every record in entry order as stored: a number with its column's
    // decimals, a picture's size, a blank column as "".
    QStringList stored(int field) const
    {
        store::Table table;
        collection.open(table, QStringLiteral("data.dbf"));
        const int column = database::record_column::fieldColumn(field);
        const store::FieldDescriptor &descriptor = table.fields()[size_t(column)];
        QStringList values;
        for (table.first(); !table.eof(); table.next()) {
            if (table.isNull(column))
                values << QString();
            else if (descriptor.type == store::FieldType::Binary)
                values << QStringLiteral("%1 bytes").arg(table.bytes(column).size());
            else if (descriptor.type == store::FieldType::Numeric)
                values << QString::number(table.number(column), 'f', descriptor.decimals);
            else
                values << table.text(column).trimmed();
        }
        return values;
    }

    // The large picture field, shown, and the view inside it where the picture is drawn.
    std::pair<editors::TMultiImgControl *, QWidget *> showPictureField()
    {
        auto *field = qobject_cast<editors::TMultiImgControl *>(form().showField(kPicture - 1));
        settle();
        return {field, field ? field->findChild<editors::PictureCanvas *>() : nullptr};
    }

    // Load from the picture's menu, the file chosen in the file window.
    static void loadPicture(QWidget *view, const QString &path)
    {
        test::whenShown<QFileDialog>([path](QFileDialog &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
            static_cast<QDialog &>(dialog).accept(); // QFileDialog's own accept() is protected
        });
        test::chooseFromContextMenu(view, {5, 5}, QStringLiteral("&Load"));
    }

    // The picture of field `field` that record `record` (in entry order) holds as stored.
    QImage storedPicture(int field, int record) const
    {
        store::Table table;
        collection.open(table, QStringLiteral("data.dbf"));
        table.first();
        for (int i = 0; i < record; ++i)
            table.next();
        return editors::fromStoredBitmap(table.bytes(database::record_column::fieldColumn(field)));
    }

    LocaleScope locale_;
    test::CatalogueFolders collection;
    reports::ReportDefinition report;
    reports::LabelDefinition label;
    settings::RunSettings settings;
    test::ScriptedPrompt prompt;
    NoProgress progress;
    TForm3 window;
};

// A command that saves the record and stays on it (its window cancelled) stores what was
// typed before it; what is typed after it is stored when the user leaves the record,
// by a row click or by New Record.
TEST_F(RecordEditingTest, EditsBeforeAndAfterACommandThatSavesAreStored)
{
    const auto key = [this](QKeyCombination combination) {
        return [this, combination] { press(combination); };
    };
    const auto menu = [this](Command command) {
        return [this, command] { window.action(command)->trigger(); };
    };
    const auto button = [this](const char *caption) {
        return [this, caption] {
            QToolButton *found = speedButton(QString::fromLatin1(caption));
            ASSERT_NE(found, nullptr) << caption;
            found->click();
        };
    };
    const auto letterTabs = [this](const char *mode) {
        return [this, mode] {
            auto background = window.createBackgroundMenu();
            for (QAction *item : background->actions())
                if (item->menu() && item->text() == "&Letter Tabs")
                    for (QAction *choice : item->menu()->actions())
                        if (choice->text() == QString::fromLatin1(mode))
                            choice->trigger();
        };
    };
    const struct {
        const char *name;
        std::function<void()> run;
    } commands[] = {
        {"Print Record by Alt+P", key(alt(Qt::Key_P))},
        {"Print Record from the record speed bar",
         [this] { window.recordSpeedBar()->button(RecordButton::Print)->click(); }},
        {"Print by Ctrl+P", key(ctrl(Qt::Key_P))},
        {"Print from the speed bar", button("Print")},
        {"Sort from the menu", menu(Command::Sort)},
        {"Sort from the speed bar", button("Sort")},
        {"Set Filter from the menu", menu(Command::Filter)},
        {"Set Filter from the speed bar", button("Filter")},
        {"Options by Ctrl+O", key(ctrl(Qt::Key_O))},
        {"Options from the menu", menu(Command::Options)},
        {"Export from the menu", menu(Command::Export)},
        {"Import from the speed bar", button("Import")},
        {"Letter Tabs switched", letterTabs("Disabled")},
        {"closed to the tray and restored",
         [this] {
             settings.databaseOptions.displayTrayIcon = true;
             window.trayIconShown = [] { return true; };
             window.close();
             ASSERT_TRUE(window.isHidden());
             window.show();
             window.activateWindow();
         }},
    };
    const struct {
        const char *name;
        std::function<void()> leave;
    } leaves[] = {
        {"a click on another row", [this] { clickRow(1); }},
        {"New Record", [this] { press(ctrl(Qt::Key_N)); }},
    };
    const CancelDialogs cancel;
    for (const auto &command : commands) {
        for (const auto &leave : leaves) {
            SCOPED_TRACE(std::string(command.name) + ", left by " + leave.name);
            clickRow(0);
            typeInto(kShortNote, QStringLiteral("first"));
            command.run();
            settle();
            EXPECT_EQ(stored(kShortNote).value(0), "first");
            typeInto(kShortNote, QStringLiteral("second"));
            leave.leave();
            EXPECT_EQ(stored(kShortNote).value(0), "second");
            EXPECT_EQ(stored(kDescription), QStringList({"Aureus", "Denarius", "Sestertius"}));
        }
    }
    EXPECT_TRUE(prompt.shown.empty()) << prompt.texts().join('\n').toStdString();
}

// The caret is still in the number field when the command runs (its key, its menu item,
// its button; the list's paging keys first): the number typed is what the record keeps,
// and what makes a new record worth storing.
TEST_F(RecordEditingTest, ANumberTypedAndNeverLeftIsStoredByTheCommand)
{
    const auto keys = [this](std::initializer_list<QKeyCombination> combinations) {
        return [this, sequence = std::vector<QKeyCombination>(combinations)] {
            for (const QKeyCombination key : sequence)
                press(key);
        };
    };
    const struct {
        const char *name;
        std::function<void()> run;
    } commands[] = {
        {"Alt+PgDn", keys({alt(Qt::Key_PageDown)})},
        {"Alt+PgUp", keys({alt(Qt::Key_PageUp)})},
        {"Ctrl+N", keys({ctrl(Qt::Key_N)})},
        {"Ctrl+Home, Alt+PgDn", keys({ctrl(Qt::Key_Home), alt(Qt::Key_PageDown)})},
        {"Ctrl+End, Alt+PgUp", keys({ctrl(Qt::Key_End), alt(Qt::Key_PageUp)})},
        {"Ctrl+PgDn, Ctrl+PgUp, Ctrl+N",
         keys({ctrl(Qt::Key_PageDown), ctrl(Qt::Key_PageUp), ctrl(Qt::Key_N)})},
        {"Next from the menu", [this] { window.action(Command::Next)->trigger(); }},
        {"Previous from the record speed bar",
         [this] { window.recordSpeedBar()->button(RecordButton::Previous)->click(); }},
        {"File > Exit",
         [this] {
             window.action(Command::Exit)->trigger();
             settle();
             window.show();
             window.activateWindow();
         }},
    };
    int typed = 100;
    for (const auto &command : commands) {
        SCOPED_TRACE(command.name);
        clickRow(1);
        typeInto(kCost, QString::number(++typed));
        command.run();
        settle();
        EXPECT_EQ(stored(kCost).value(1), QString::number(typed) + ".00");
    }

    press(ctrl(Qt::Key_N));
    typeInto(kCost, QStringLiteral("50"));
    press(alt(Qt::Key_PageDown));
    EXPECT_EQ(stored(kCost),
              QStringList({"5.00", QString::number(typed) + ".00", "3.00", "50.00"}));

    // A date typed and never left, likewise.
    constexpr int kCustom2 = 20;
    clickRow(0);
    QWidget *date = form().showField(kCustom2 - 1);
    settle();
    QTest::mouseClick(date, Qt::LeftButton);
    QTest::keyClick(date, Qt::Key_Home);
    QTest::keyClicks(date, QStringLiteral("03142021"));
    press(alt(Qt::Key_PageDown));
    EXPECT_EQ(stored(kCustom2).value(0), "2021-03-14");
    EXPECT_TRUE(prompt.shown.empty()) << prompt.texts().join('\n').toStdString();
}

struct NumberColumn {
    int field;
    int decimals; // every numeric column of the coin layout is 15 characters wide
};
const NumberColumn kNumberColumns[] = {{8, 2}, {9, 2}, {16, 4}, {17, 4}, {18, 4}, {19, 2}};

// The largest number of integer digits column `c` holds beside its decimals.
int integerDigits(const NumberColumn &c) { return 15 - 1 - c.decimals; }

class NumberTypingTest : public RecordEditingTest,
                         public testing::WithParamInterface<const char *> {
protected:
    NumberTypingTest() : RecordEditingTest(QLocale(QString::fromLatin1(GetParam()))) {}
};

// A number field takes no digit its column cannot hold with all its decimals; what it
// took is stored exactly, after a new record and Ctrl+N, and the program goes on.
TEST_P(NumberTypingTest, ANumberFieldRefusesDigitsItsColumnCannotHold)
{
    const QString point = QLocale().decimalPoint();
    for (const NumberColumn &c : kNumberColumns) {
        const QString nines = QString(integerDigits(c), u'9');
        const QString decimals(c.decimals, u'9');
        const QString zeros(c.decimals, u'0');
        const QString digits = QStringLiteral("12345678901234567890");
        const struct {
            QString typed;
            QString stored;
        } cases[] = {
            {nines + point + decimals, nines + u'.' + decimals},               // at the width
            {nines.mid(1) + point + decimals, nines.mid(1) + u'.' + decimals}, // just under
            {nines + u'9', nines + u'.' + zeros},                              // a digit over
            {digits, digits.left(integerDigits(c)) + u'.' + zeros},            // far over
            {nines + point + decimals + u'9', nines + u'.' + decimals},        // a decimal over
            {u'-' + nines.mid(1) + point + decimals,
             u'-' + nines.mid(1) + u'.' + decimals}, // the sign's place
        };
        for (const auto &test : cases) {
            SCOPED_TRACE("field " + std::to_string(c.field) + " typed " + test.typed.toStdString());
            press(ctrl(Qt::Key_N));
            typeInto(kDescription, QStringLiteral("Solidus"));
            typeInto(c.field, test.typed);
            press(ctrl(Qt::Key_N));
            EXPECT_EQ(stored(c.field).constLast(), test.stored);
        }
    }
    EXPECT_TRUE(prompt.shown.empty()) << prompt.texts().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Locales, NumberTypingTest, testing::Values("en_US", "de_DE", "fr_FR"));

// The calculator's OK refuses a result the column cannot hold and stays open; Cancel
// then leaves the field as it was.
TEST_F(RecordEditingTest, TheCalculatorRefusesAResultTheColumnCannotHold)
{
    for (const NumberColumn &c : kNumberColumns) {
        const struct {
            const char *keys;
            QString result; // none: refused
        } cases[] = {
            {"99999*100000=", QStringLiteral("9999900000")}, // ten digits: fits every column
            {"999999*1000000=",
             c.decimals == 2 ? QStringLiteral("999999000000") : QString()}, // twelve
            {"99999999*99999999=", QString()},                              // sixteen
        };
        for (const auto &test : cases) {
            SCOPED_TRACE("field " + std::to_string(c.field) + " " + test.keys);
            press(ctrl(Qt::Key_N));
            typeInto(kDescription, QStringLiteral("Solidus"));
            auto *edit = qobject_cast<editors::TCurrencyEdit *>(form().showField(c.field - 1));
            ASSERT_NE(edit, nullptr);
            settle();
            bool closedByOk = false;
            QTimer::singleShot(0, [&] {
                auto *calculator =
                    qobject_cast<editors::TCalcDlg *>(QApplication::activeModalWidget());
                ASSERT_NE(calculator, nullptr);
                QTest::keyClicks(calculator->okButton(), QString::fromLatin1(test.keys));
                calculator->okButton()->click();
                closedByOk = !calculator->isVisible();
                if (!closedByOk)
                    calculator->cancelButton()->click();
            });
            QTest::mouseClick(edit->button(), Qt::LeftButton);
            EXPECT_EQ(closedByOk, !test.result.isEmpty());
            press(ctrl(Qt::Key_N));
            EXPECT_EQ(stored(c.field).constLast(),
                      (test.result.isEmpty() ? QStringLiteral("0") : test.result) + u'.'
                          + QString(c.decimals, u'0'));
        }
    }
    EXPECT_TRUE(prompt.shown.empty()) << prompt.texts().join('\n').toStdString();
}

// Leaving a new record by a click on a row shows that row's record, wherever the new
// record was stored: typing then edits the coin the user chose.
TEST_F(RecordEditingTest, ARowClickedToLeaveANewRecordShowsThatRowsRecord)
{
    const struct {
        const char *name;
        std::optional<database::SortDescriptor> sort;
        const char *newRecord;
    } cases[] = {
        {"entry order", std::nullopt, "Quinarius"},
        {"by description, stored after the row", database::SortDescriptor{2, false, 0, false},
         "Avitus"},
        {"by description, stored before the row", database::SortDescriptor{2, false, 0, false},
         "Antoninianus"},
    };
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.sort) {
            emit window.recordList()->sortRequested(*c.sort);
            settle();
        }
        press(ctrl(Qt::Key_N));
        typeInto(kDescription, QString::fromLatin1(c.newRecord));
        clickRow(0);
        const QString note = QStringLiteral("chosen %1").arg(++round);
        typeInto(kShortNote, note);
        press(ctrl(Qt::Key_N));
        const QStringList descriptions = stored(kDescription);
        ASSERT_TRUE(descriptions.contains(QString::fromLatin1(c.newRecord)));
        EXPECT_EQ(descriptions.value(int(stored(kShortNote).indexOf(note))), "Aureus");
    }
}

// After a new order the form shows the record it showed, so what the user types next
// edits that record.
TEST_F(RecordEditingTest, ANewSortKeepsTheShownRecord)
{
    const struct {
        int denariusRow; // before the new order
        database::SortDescriptor sort;
    } cases[] = {
        {1, {kCost + 1, true, 0, false}}, // by cost, descending: Aureus, Sestertius, Denarius
        {2, {0, false, 0, false}},        // back to entry order
    };
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.denariusRow);
        clickRow(c.denariusRow);
        ASSERT_EQ(qobject_cast<QLineEdit *>(control(kDescription))->text(), "Denarius");
        typeInto(kShortNote, QStringLiteral("before"));
        emit window.recordList()->sortRequested(c.sort);
        settle();
        const QString note = QStringLiteral("after sort %1").arg(++round);
        typeInto(kShortNote, note);
        press(ctrl(Qt::Key_N));
        const QStringList notes = stored(kShortNote);
        EXPECT_EQ(notes.count(note), 1);
        EXPECT_EQ(stored(kDescription).value(int(notes.indexOf(note))), "Denarius");
    }
}

// Visiting a record stores it, but what the user did not change stays as it was: a
// blank number column blank, and without filter conditions the mark a search gave.
TEST_F(RecordEditingTest, LeavingARecordKeepsWhatTheUserDidNotChange)
{
    constexpr int kMark = 0; // column 1, before the fields
    {
        store::Table table; // the records the window does not show yet, left out by a search
        collection.open(table, QStringLiteral("data.dbf"));
        for (table.first(), table.next(); !table.eof(); table.next()) {
            table.edit();
            table.setText(database::record_column::fieldColumn(kMark), QStringLiteral("0"));
            table.post();
        }
    }
    for (const int row : {1, 2, 0})
        clickRow(row);
    for (const NumberColumn &c : kNumberColumns)
        EXPECT_EQ(stored(c.field), c.field == kCost ? QStringList({"5.00", "1.00", "3.00"})
                                                    : QStringList({"", "", ""}))
            << c.field;
    EXPECT_EQ(stored(kMark).mid(1), QStringList({"0", "0"}));
}

// A new record holding only a picture is a record: collectors add the scan first.
TEST_F(RecordEditingTest, ANewRecordWithOnlyAPictureIsStored)
{
    QImage scan(8, 8, QImage::Format_RGB32);
    scan.fill(Qt::darkYellow);
    QApplication::clipboard()->setImage(scan);
    press(ctrl(Qt::Key_N));
    auto *picture = qobject_cast<editors::TMultiImgControl *>(form().showField(kPicture - 1));
    ASSERT_NE(picture, nullptr);
    picture->action(editors::PictureCommand::Paste)->trigger();
    press(ctrl(Qt::Key_N));
    const QStringList pictures = stored(kPicture);
    ASSERT_EQ(pictures.size(), 4);
    EXPECT_FALSE(pictures.constLast().isEmpty());
}

// A scan of two coins loaded into the picture, fitted to the small coin the user right-clicks
// and turned right, reaches the record when the user leaves it, as a loaded picture does;
// the record's Undo takes all of it back.
TEST_F(RecordEditingTest, ATrimmedScanIsStoredWhenLeavingTheRecordOrUndone)
{
    const test::TempFolder files;
    const QString scanFile = files.file(QStringLiteral("scan.png"));
    ASSERT_TRUE(test::twoCoinScan().save(scanFile));
    const QRgb mintMark = qRgb(20, 20, 20), nickel = qRgb(120, 120, 130);
    const struct {
        const char *name;
        bool undo;
    } cases[] = {{"undone before leaving", true}, {"left by a row click", false}};
    for (const auto &c : cases) {
        clickRow(0);
        const auto [field, view] = showPictureField();
        ASSERT_NE(view, nullptr);
        loadPicture(view, scanFile);
        ASSERT_EQ(field->picture().size(), QSize(120, 80)) << c.name;
        // The small coin's centre is at (95, 40) of the scan, however large the field shows it.
        const QPoint onSmallCoin(95 * view->width() / 120, 40 * view->height() / 80);
        test::chooseFromContextMenu(view, onSmallCoin, QStringLiteral("Fit to Coin"));
        test::chooseFromContextMenu(view, {5, 5}, QStringLiteral("Rotate Right"));
        if (c.undo)
            press(alt(Qt::Key_U));
        clickRow(1);

        const QImage stored = storedPicture(kPicture, 0);
        if (c.undo) {
            EXPECT_TRUE(stored.isNull()) << c.name;
            continue;
        }
        // Fitted: the coin's 21 pixels and a margin of 2 on each side. Turned right, the
        // mint mark at (7, 5) of the fitted coin went to (19, 7).
        ASSERT_EQ(stored.size(), QSize(25, 25)) << c.name;
        EXPECT_EQ(stored.pixel(12, 12), nickel) << c.name;
        EXPECT_EQ(stored.pixel(19, 7), mintMark) << c.name;
        EXPECT_EQ(stored.pixel(7, 5), nickel) << c.name;
    }
}

// Crop on the form: with Auto Stretch off the scan shows at its own size; the user drags
// over it and presses Enter to crop, or Esc to keep it whole.
TEST_F(RecordEditingTest, CropIsDraggedOverTheFormsPictureAndTakenByEnter)
{
    const test::TempFolder files;
    const QString scanFile = files.file(QStringLiteral("scan.png"));
    ASSERT_TRUE(test::twoCoinScan().save(scanFile));
    const struct {
        const char *name;
        Qt::Key key;
        QSize expected;
    } cases[] = {{"Esc keeps the scan", Qt::Key_Escape, {120, 80}}, {"Enter crops", Qt::Key_Return, {50, 30}}};
    for (const auto &c : cases) {
        clickRow(0);
        const auto [field, view] = showPictureField();
        ASSERT_NE(view, nullptr);
        loadPicture(view, scanFile);
        if (field->autoStretch())
            test::chooseFromContextMenu(view, {5, 5}, QStringLiteral("A&uto Stretch"));
        ASSERT_EQ(view->size(), QSize(120, 80)) << c.name;
        test::chooseFromContextMenu(view, {5, 5}, QStringLiteral("Crop"));
        QTest::mousePress(view, Qt::LeftButton, {}, {10, 20});
        QTest::mouseRelease(view, Qt::LeftButton, {}, {60, 50});
        press(c.key);
        clickRow(1);
        EXPECT_EQ(storedPicture(kPicture, 0).size(), c.expected) << c.name;
    }
}

// A text longer than the field is pasted as far as the field's column holds it, by the
// paste key and by the field menu alike, and the user hears of the rest.
TEST_F(RecordEditingTest, PastingTooLongATextPastesWhatFitsAndSaysSo)
{
    constexpr int kNotes = 25;
    const QString longText = QStringLiteral("0123456789").repeated(20);
    clickRow(0);
    QWidget *notes = form().showField(kNotes - 1);
    settle();
    QTest::mouseClick(notes, Qt::LeftButton);
    QTest::keyClicks(notes, longText);
    QTest::keyClick(notes, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(notes, Qt::Key_C, Qt::ControlModifier);

    const struct {
        const char *name;
        std::function<void()> paste;
    } pastes[] = {
        {"Ctrl+V",
         [this] { QTest::keyClick(control(kShortNote), Qt::Key_V, Qt::ControlModifier); }},
        {"the field menu",
         [this] {
             auto menu = form().createFieldMenu(kShortNote - 1);
             for (QAction *item : menu->actions())
                 if (item->text() == "&Paste")
                     item->trigger();
         }},
    };
    for (const auto &paste : pastes) {
        SCOPED_TRACE(paste.name);
        prompt.shown.clear();
        typeInto(kShortNote, QStringLiteral("Lyon "));
        paste.paste();
        press(alt(Qt::Key_PageDown));
        EXPECT_EQ(stored(kShortNote).value(0), "Lyon " + longText.left(25));
        EXPECT_EQ(prompt.texts(),
                  QStringList({"The pasted text does not fit the field: 175 of its 200 characters "
                               "were left out."}));
        clickRow(0);
    }
    EXPECT_EQ(stored(kNotes).value(0), longText);
}

} // namespace
} // namespace numora::mainwin
