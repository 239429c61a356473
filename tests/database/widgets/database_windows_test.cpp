/*
 * Qt widget tests for the database windows: the load dialog, the information dialog, the table
 * viewer, the field editors and the viewer's navigator. Each fixture test gets a fresh
 * test::OpenCatalogue of forty generated coins. It builds a dialog or viewer over that catalogue's
 * manager and prompt, drives it through its accessors with simulated keys and mouse clicks, and
 * checks titles, enabled states, widths and what the catalogue stores. Modal flows are driven by
 * test::whenShown callbacks and zero-delay timers, which run inside the modal window's own event
 * loop. The column-width test builds its own one-record catalogue and changes the application font
 * for each point size.
 */
#include "database/database_choice.h"
#include "database/record_grid_model.h"
#include "database/widgets/database_info_dialog.h"
#include "database/widgets/edit_field_dialog.h"
#include "database/widgets/load_database_dialog.h"
#include "database/widgets/table_viewer.h"
#include "database/record_schema.h"
#include "editors/picture_content.h"
#include "editors/widgets/multi_img_control.h"
#include "store/table.h"
#include "support/modal_dialogs.h"
#include "support/open_catalogue.h"
#include "support/temp_folder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace numora;
using namespace numora::database;

namespace {

// Builds count records keyed by field number: field 1 holds "coin i" and field 25 holds a
// 600-character text, so the viewer's column-width cap has a long value to act on.
QList<std::map<int, QString>> coins(int count)
{
    QList<std::map<int, QString>> records;
    for (int i = 0; i < count; ++i)
        records.append({{1, QString("coin %1").arg(i)}, {25, QString(600, QChar('n'))}});
    return records;
}

// Types each character as a key press carrying it, as a keyboard layout with "é" does
// (QTest's key clicks take ASCII only).
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // Key_unknown with the character as the event's text makes the widget take it from the
        // text alone. No key code or modifier is involved, so non-ASCII characters arrive the same
        // way as ASCII.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// As a mouse sends it: a view opens an item only when both clicks land on it.
void doubleClick(QWidget *widget, QPoint at)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    // mouseDClick sends only the double-click event. The press and release before it supply the
    // first click the view needs on the same spot.
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

class DatabaseWindowsTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so every test starts from the same forty unchanged
    // records.
    test::OpenCatalogue catalogue{coins(40)};
};

TEST_F(DatabaseWindowsTest, LoadDatabaseOffersAUserOnlyWhatTheyMayDoInThePublicFolder)
{
    // The private folder is created under the program folder so the choice has a second, existing
    // location that holds no database.
    const QString privateFolder = catalogue.collection.programFolder() + "/data0001";
    QDir().mkpath(privateFolder);
    // The flag list pairs one flag with each folder. With false for the public folder, the test
    // expects only Load to be enabled there, while the private folder enables New.
    DatabaseChoice choice(catalogue.manager, catalogue.prompt, {catalogue.collection.databaseFolder(), privateFolder},
                          {false, true});
    // The callback always answers true, so nothing here depends on it refusing.
    TLoadDatabaseDlg dialog(choice, [] { return true; });
    EXPECT_EQ(dialog.windowTitle(), "Load Database");
    EXPECT_TRUE(dialog.publicButton()->isChecked());
    EXPECT_EQ(dialog.list()->count(), 1);
    EXPECT_EQ(dialog.realFileName()->text(), catalogue.collection.databaseFolder() + "/data.dbf") << "the file as it is on disk";
    for (QPushButton *button : {dialog.editButton(), dialog.newButton(), dialog.deleteButton()})
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    EXPECT_TRUE(dialog.loadButton()->isEnabled());

    // The private folder holds no database, so the list empties. New becomes available, and Edit
    // stays disabled with nothing to pick.
    dialog.privateButton()->click();
    EXPECT_EQ(dialog.list()->count(), 0);
    EXPECT_TRUE(dialog.newButton()->isEnabled());
    EXPECT_FALSE(dialog.editButton()->isEnabled());
    dialog.reject();
    // Rejecting the dialog leaves the manager's master table in the public database folder it
    // started in.
    EXPECT_EQ(QDir(catalogue.manager.master().folder()), QDir(catalogue.collection.databaseFolder()));
}

TEST_F(DatabaseWindowsTest, TheInformationWindowNamesItsPurposeAndNeedsAName)
{
    // An empty information value means a new database: Ok stays disabled until the name box holds
    // text.
    TDatabaseInfoDlg creating({}, {60, kMaxDescriptionLength});
    EXPECT_EQ(creating.windowTitle(), "Create New Database");
    EXPECT_FALSE(creating.buttons()->button(QDialogButtonBox::Ok)->isEnabled());
    creating.nameEdit()->setText("Gold");
    EXPECT_TRUE(creating.buttons()->button(QDialogButtonBox::Ok)->isEnabled());
    creating.descriptionEdit()->setPlainText(QString(300, 'd'));
    // setPlainText bypasses typing, yet information() still returns at most kMaxDescriptionLength
    // characters of the 300.
    EXPECT_EQ(creating.information().description.size(), kMaxDescriptionLength);

    // A filled information value puts the dialog in edit mode. The file name is shown upper-cased
    // ("data_1.dbf" becomes "DATA_1.DBF") and cannot be edited.
    TDatabaseInfoDlg editing({"Gold", "", "data_1.dbf"}, {60, 120});
    EXPECT_EQ(editing.windowTitle(), "Edit Database Information");
    EXPECT_TRUE(editing.fileNameEdit()->isReadOnly());
    EXPECT_EQ(editing.fileNameEdit()->text(), "DATA_1.DBF");
    EXPECT_EQ(editing.fileNameEdit()->toolTip(), "File Name As Created On Hard Disk (*.DBF, *.DBT, *.MDX)");
}

// The boxes take what the master table's columns hold, in their bytes (DBNAME 60,
// DESCRIPT 120; "é" takes two), so the name and description stored are those shown.
TEST_F(DatabaseWindowsTest, TheInformationWindowTakesWhatTheMasterTableHolds)
{
    DatabaseChoice choice(catalogue.manager, catalogue.prompt, {catalogue.collection.databaseFolder(), {}}, {true, true});
    // The limits are read from the master table's column sizes, not from constants in the dialog.
    const InformationLimits limits = choice.limits();
    EXPECT_EQ(limits.nameBytes, 60);
    EXPECT_EQ(limits.descriptionBytes, 120);
    TDatabaseInfoDlg dialog({}, limits);
    dialog.show();
    // Each ASCII character takes one byte, so of 70 typed only the first 60 are kept.
    typeText(dialog.nameEdit(), QString(70, u'n'));
    EXPECT_EQ(dialog.nameEdit()->text(), QString(60, u'n'));
    dialog.descriptionEdit()->setFocus();
    // The ten 'd' characters take 10 of the 120 bytes, leaving 110. At two bytes each that fits 55
    // 'é', and the other 45 are refused as they are typed.
    typeText(dialog.descriptionEdit(), QString(10, u'd') + QString(100, u'é'));
    EXPECT_EQ(dialog.information().description, QString(10, u'd') + QString(55, u'é'));
}

TEST_F(DatabaseWindowsTest, TheViewerHidesNumberAndMarkAndKeepsColumnsNarrowerThanHalfTheScreen)
{
    TTableViewerForm viewer(catalogue.manager, false, catalogue.prompt);
    EXPECT_EQ(viewer.windowTitle(), "Table Viewer");
    // The grid's first two columns are hidden, the number and mark named in the test's title.
    EXPECT_TRUE(viewer.grid()->isColumnHidden(0));
    EXPECT_TRUE(viewer.grid()->isColumnHidden(1));
    // The cap is half the available width of the primary screen, checked for every visible column
    // from 2 on.
    const int half = QGuiApplication::primaryScreen()->availableGeometry().width() / 2;
    for (int column = 2; column < viewer.model().columnCount(); ++column)
        EXPECT_LE(viewer.grid()->columnWidth(column), half) << column;
    EXPECT_EQ(viewer.grid()->currentIndex().row(), 0);
    viewer.navigatorAction(NavigatorButton::Last)->trigger();
    // Last moves the current row to 39, the fortieth coin.
    EXPECT_EQ(viewer.grid()->currentIndex().row(), 39);
    EXPECT_NE(viewer.navigatorAction(NavigatorButton::Insert), nullptr);
}

TEST_F(DatabaseWindowsTest, ReadOnlyModeShowsASilverGridThatOnlyMoves)
{
    TTableViewerForm viewer(catalogue.manager, true, catalogue.prompt);
    EXPECT_EQ(viewer.windowTitle(), "Table Viewer - Read Only Mode");
    // 0xC0 in each channel is the silver base colour of a read-only grid.
    EXPECT_EQ(viewer.grid()->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    for (NavigatorButton moving : {NavigatorButton::First, NavigatorButton::Prior, NavigatorButton::Next, NavigatorButton::Last})
        EXPECT_NE(viewer.navigatorAction(moving), nullptr);
    // In read-only mode the changing actions do not exist at all (nullptr); they are not merely
    // disabled.
    for (NavigatorButton changing : {NavigatorButton::Insert, NavigatorButton::Delete, NavigatorButton::Edit,
                                     NavigatorButton::Post, NavigatorButton::Cancel, NavigatorButton::Refresh})
        EXPECT_EQ(viewer.navigatorAction(changing), nullptr);
}

// The cell editor takes what its column holds (DESCR: 50 bytes, "é" two of them), so
// what is stored is what the box showed when the user pressed Enter, never a cut of it.
TEST_F(DatabaseWindowsTest, TheCellEditorTakesNoMoreThanItsColumnHolds)
{
    TTableViewerForm viewer(catalogue.manager, false, catalogue.prompt);
    viewer.show();
    // fieldColumn maps a record field number to its grid column, which is offset by the hidden
    // columns.
    const int descr = record_column::fieldColumn(1);
    viewer.grid()->setCurrentIndex(viewer.model().index(0, descr));
    QString shown;
    // The callback is registered before the Edit trigger below opens the editor modally, and it
    // runs once that editor is shown.
    test::whenShown<TEditFieldDlg>([&](TEditFieldDlg &editor) {
        editor.line()->selectAll();
        // The 30 'x' characters use 30 of the 50 bytes, so only 10 of the 38 'é' fit: 30 + 10×2 =
        // 50.
        typeText(editor.line(), QString(30, u'x') + QString(38, u'é'));
        shown = editor.line()->text();
        QTest::keyClick(editor.line(), Qt::Key_Return);
    });
    viewer.navigatorAction(NavigatorButton::Edit)->trigger();
    EXPECT_EQ(shown, QString(30, u'x') + QString(10, u'é'));
    EXPECT_EQ(catalogue.storedTexts(descr).value(0), shown);
    // The prompt recorded nothing, so storing the value raised no warning.
    EXPECT_TRUE(catalogue.prompt.shown.empty());
}

TEST_F(DatabaseWindowsTest, TheMemoEditorKeepsTheWrapChoiceForTheNextUse)
{
    {
        // The first memo editor is destroyed at the end of this block. The next one must pick up
        // its unchecked wrap box and its 600×450 size.
        TEditFieldDlg memo("NOTES", FieldEditorKind::Memo);
        EXPECT_EQ(memo.windowTitle(), "Edit Field - NOTES");
        memo.autoWrap()->setChecked(true);
        // Wrapping on hides the horizontal scroll bar; wrapping off sets NoWrap.
        EXPECT_EQ(memo.memo()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        memo.autoWrap()->setChecked(false);
        EXPECT_EQ(memo.memo()->lineWrapMode(), QPlainTextEdit::NoWrap);
        memo.resize(600, 450);
    }
    TEditFieldDlg next("NOTES", FieldEditorKind::Memo);
    EXPECT_FALSE(next.autoWrap()->isChecked());
    EXPECT_EQ(next.size(), QSize(600, 450));
    // A line editor has a line box and no wrap check box.
    TEditFieldDlg line("DESCR", FieldEditorKind::Line);
    EXPECT_NE(line.line(), nullptr);
    EXPECT_EQ(line.autoWrap(), nullptr);
}

// File > Table View runs the viewer modally; the picture editor opens over it from a
// double click on the PICTURE cell. Each step runs from the viewer's own loop, so a step
// that never runs means that loop ended under the editor, leaving no window to answer.
TEST_F(DatabaseWindowsTest, ThePictureEditorLeavesTheViewerOpenAndStoresWhatWasAccepted)
{
    test::TempFolder folder;
    QImage loaded(12, 8, QImage::Format_RGB32);
    loaded.fill(QColor(200, 30, 40));
    ASSERT_TRUE(loaded.save(folder.file("coin.png")));
    const int pictureColumn = record_column::fieldColumn(26);
    struct Step {
        int row;
        QString file; // loaded into the editor before the button, if any
        QDialogButtonBox::StandardButton button;
    };
    // Row 0 cancels an untouched editor, row 1 cancels after loading an image, and row 2 accepts
    // it. So the first three stored pictures must be null, null and the loaded image.
    const std::vector<Step> steps = {
        {0, {}, QDialogButtonBox::Cancel},
        {1, folder.file("coin.png"), QDialogButtonBox::Cancel},
        {2, folder.file("coin.png"), QDialogButtonBox::Ok},
    };
    std::vector<bool> viewerAnswered;
    // run is called with next from 0 to steps.size(), so it records steps.size() + 1 answers, one
    // per call.
    std::function<void(TTableViewerForm *, size_t)> run = [&](TTableViewerForm *viewer, size_t next) {
        // Each call checks that the viewer, not a leftover editor, is the active modal widget and
        // is still visible.
        viewerAnswered.push_back(QApplication::activeModalWidget() == viewer && viewer->isVisible());
        if (next == steps.size()) {
            // After the last step, Escape closes the viewer, which ends the blocking run call
            // below.
            QTest::keyClick(viewer, Qt::Key_Escape);
            return;
        }
        const Step &step = steps[next];
        // The callback captures the step by reference; the steps vector outlives every callback.
        test::whenShown<TEditFieldDlg>([&step](TEditFieldDlg &editor) {
            if (!step.file.isEmpty()) {
                EXPECT_TRUE(editor.picture()->loadFile(step.file));
            }
            QTest::mouseClick(editor.findChild<QDialogButtonBox *>()->button(step.button), Qt::LeftButton);
        });
        const QModelIndex cell = viewer->model().index(step.row, pictureColumn);
        // Scrolling first keeps the cell's visual rectangle inside the viewport, so the double
        // click lands on it.
        viewer->grid()->scrollTo(cell);
        doubleClick(viewer->grid()->viewport(), viewer->grid()->visualRect(cell).center());
        // The next step is queued with the viewer as context object. It runs from the viewer's
        // loop after the editor has closed, and never runs once the viewer is gone.
        QTimer::singleShot(0, viewer, [&run, viewer, next] { run(viewer, next + 1); });
    };
    // This timer is queued before the blocking run call and fires once the viewer's modal loop
    // starts, when the viewer is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *viewer = qobject_cast<TTableViewerForm *>(QApplication::activeModalWidget());
        ASSERT_NE(viewer, nullptr);
        run(viewer, 0);
    });
    TTableViewerForm::run(catalogue.manager, false, catalogue.prompt, nullptr);

    EXPECT_EQ(viewerAnswered, std::vector<bool>(steps.size() + 1, true));
    store::Table table;
    catalogue.collection.open(table, "data.dbf");
    std::vector<QImage> stored;
    // The table is read straight from data.dbf, first three records only, to see what was stored
    // on disk.
    for (table.first(); !table.eof() && stored.size() < steps.size(); table.next()) {
        editors::PictureContent content;
        EXPECT_TRUE(editors::readPictureFromRecord(content, table, pictureColumn));
        // Converting to RGB32 makes the comparison with the loaded image independent of the stored
        // pixel format; a null image stays null.
        stored.push_back(content.image().convertToFormat(QImage::Format_RGB32));
    }
    EXPECT_EQ(stored, (std::vector<QImage>{QImage(), QImage(), loaded}));
    EXPECT_TRUE(catalogue.prompt.shown.empty());
}

// Each column is as wide as its type shows its widest value, whatever the font's size: a
// date as "2003-12-28", an amount with all its digits, so no cell ends in "...".
TEST(TableViewerColumnsTest, EachColumnHoldsTheWidestValueItsTypeShows)
{
    struct Case {
        int field;
        QString value;
    };
    // Fields 20, 8 and 6 get the widest value their type can show: a date, a 15-character amount
    // and a 12-character text.
    const std::vector<Case> cases = {
        {20, "2003-12-28"},      // a date
        {8, "999999999999.99"},  // an amount of 15 digits and point
        {6, "888888888888"},     // 12 characters
    };
    std::map<int, QString> record;
    for (const Case &c : cases)
        record[c.field] = c.value;
    test::OpenCatalogue catalogue({record});
    const QFont before = QApplication::font();
    // A fresh viewer is built for each point size, so its column widths are computed under that
    // font.
    for (const int points : {8, 9, 10, 11, 12, 14, 18}) {
        QFont font = before;
        font.setPointSize(points);
        QApplication::setFont(font);
        TTableViewerForm viewer(catalogue.manager, false, catalogue.prompt);
        viewer.show();
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "field " << c.field << " at " << points << " points");
            const int column = record_column::fieldColumn(c.field);
            // The displayed text must equal the value exactly, so the width check measures the
            // real string.
            ASSERT_EQ(viewer.model().index(0, column).data().toString(), c.value);
            // The width the grid's delegate asks for the cell, margins and all.
            QStyleOptionViewItem option;
            // initFrom copies the grid's font, palette and style state into the option, matching
            // what the grid paints with.
            option.initFrom(viewer.grid());
            const QModelIndex cell = viewer.model().index(0, column);
            EXPECT_GE(viewer.grid()->columnWidth(column),
                      viewer.grid()->itemDelegateForIndex(cell)->sizeHint(option, cell).width());
        }
    }
    QApplication::setFont(before);
}

// A navigator button that can do nothing where the grid stands is disabled and drawn so:
// moving at either end, storing or dropping when no new row waits.
TEST_F(DatabaseWindowsTest, TheNavigatorDisablesAndGreysWhatCannotActWhereTheGridStands)
{
    TTableViewerForm viewer(catalogue.manager, false, catalogue.prompt);
    viewer.show();
    // Clicks the DESCR cell of a row, scrolling it into view first.
    const auto clickRow = [&viewer](int row) {
        const QModelIndex cell = viewer.model().index(row, record_column::fieldColumn(1));
        viewer.grid()->scrollTo(cell);
        QTest::mouseClick(viewer.grid()->viewport(), Qt::LeftButton, {}, viewer.grid()->visualRect(cell).center());
    };
    // Returns a closure that captures the button by value, so each step triggers its own action.
    const auto trigger = [&viewer](NavigatorButton button) {
        return [&viewer, button] { viewer.navigatorAction(button)->trigger(); };
    };
    using B = NavigatorButton;
    struct Step {
        const char *what;
        std::function<void()> act;
        std::set<B> disabled;
    };
    // The steps act one after another on the same viewer, and each lists the buttons expected
    // disabled afterwards. Post and Cancel are enabled only while the inserted row waits.
    const Step steps[] = {
        {"opened on the first row", [] {}, {B::First, B::Prior, B::Post, B::Cancel}},
        {"a click on a middle row", [&] { clickRow(12); }, {B::Post, B::Cancel}},
        {"Last", trigger(B::Last), {B::Next, B::Last, B::Post, B::Cancel}},
        {"a click on the first row", [&] { clickRow(0); }, {B::First, B::Prior, B::Post, B::Cancel}},
        {"Insert", trigger(B::Insert), {B::Next, B::Last}},
        {"Cancel", trigger(B::Cancel), {B::Next, B::Last, B::Post, B::Cancel}},
    };
    // Keeps the last grab of the First button in each state. Both must be filled, because First is
    // disabled on the first, fourth and sixth steps and enabled on the others.
    QImage firstEnabled;
    QImage firstDisabled;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        for (B button : {B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Edit, B::Post, B::Cancel,
                         B::Refresh})
            EXPECT_EQ(viewer.navigatorAction(button)->isEnabled(), !step.disabled.contains(button)) << int(button);
        const QImage first = viewer.navigator()->widgetForAction(viewer.navigatorAction(B::First))->grab().toImage();
        (step.disabled.contains(B::First) ? firstDisabled : firstEnabled) = first;
    }
    // Inserting and then cancelling left the stored rows at forty.
    EXPECT_EQ(catalogue.storedTexts(record_column::fieldColumn(1)).size(), 40);
    ASSERT_FALSE(firstEnabled.isNull());
    ASSERT_FALSE(firstDisabled.isNull());
    EXPECT_NE(firstEnabled, firstDisabled) << "a disabled button is drawn as an enabled one";

    // Every button, whatever the icon theme, is drawn clearly darker enabled than disabled.
    const auto darkest = [](const QPixmap &pixmap) {
        // ARGB32 makes qAlpha meaningful for every pixel, whatever the pixmap's own format.
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        int lightness = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 200)
                    lightness = std::min(lightness, QColor(image.pixel(x, y)).lightness());
        return lightness;
    };
    for (B button : {B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Edit, B::Post, B::Cancel,
                     B::Refresh}) {
        const QIcon icon = viewer.navigatorAction(button)->icon();
        // On the 0 to 255 lightness scale, the darkest opaque pixel of the normal icon must be at
        // least 80 darker than that of the disabled icon.
        EXPECT_GE(darkest(icon.pixmap(20, QIcon::Disabled)) - darkest(icon.pixmap(20, QIcon::Normal)), 80)
            << int(button);
    }
}

} // namespace
