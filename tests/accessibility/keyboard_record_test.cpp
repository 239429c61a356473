// A whole new record entered with the keyboard alone, every kind of field of the coin
// form on the way, reading back what the store holds: no step may need the mouse.

#include "database/record_schema.h"
#include "editors/widgets/attachment_dialog.h"
#include "editors/widgets/multi_img_control.h"
#include "mainwin/widgets/main_window.h"
#include "mainwin/widgets/record_form_pages.h"
#include "store/table.h"
#include "support/catalogue_folders.h"
#include "support/scripted_prompt.h"
#include "support/started_window.h"
#include "support/temp_folder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace numora::mainwin {
namespace {

// Fields of the coin form, by number.
enum Field {
    Description = 1,
    Country = 2,    // a lookup
    Cost = 8,       // currency
    Weight = 16,    // a number with four decimals
    Custom2 = 20,   // a date
    Attachment = 24,
    Notes = 25,     // memo
    Picture = 26,
};

// The box the attachment window's "Attached File:" names.
QWidget *fileBox(const QWidget &dialog)
{
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        if (label->text() == QStringLiteral("Attached File:"))
            return label->buddy();
    return nullptr;
}

bool isButton(const QWidget *widget, const QString &caption)
{
    const auto *button = qobject_cast<const QAbstractButton *>(widget);
    return button && button->text() == caption;
}

class KeyboardRecordTest : public testing::Test {
protected:
    KeyboardRecordTest()
    {
        collection.writeDescriptions({QStringLiteral("Aureus")});
        settings.folders = collection.folders();
        window = test::startedWindow(settings, prompt, progress, settings::LetterTabs::Use, 0);
        window->show();
        window->activateWindow();
        QApplication::processEvents();
    }

    RecordFormPages &form() { return *window->findChild<RecordFormPages *>(); }
    QWidget *control(Field field) { return form().fieldControl(field - 1); }

    // Where keys go: after a window of its own closed, the window system may not have
    // made the main window active again, and the focus is where it was inside it.
    QWidget *focused() const
    {
        return QApplication::focusWidget() ? QApplication::focusWidget() : window->focusWidget();
    }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focused(), Qt::Key(key), modifiers);
        QApplication::processEvents();
    }

    // Tab until the field has the focus, as a user would; false when Tab never gets there.
    bool tabTo(Field field)
    {
        constexpr int kMostTabs = 40;
        for (int i = 0; i < kMostTabs; ++i) {
            QWidget *now = focused();
            if (now && (now == control(field) || control(field)->isAncestorOf(now)))
                return true;
            press(Qt::Key_Tab);
        }
        return false;
    }

    // The next page of the form, by Ctrl+Tab from inside it.
    void nextPage()
    {
        press(Qt::Key_Tab, Qt::ControlModifier);
    }

    void type(const QString &text) { QTest::keyClicks(focused(), text); }

    // The last record's field as stored: its text, a number with its decimals, a date
    // as yyyy-MM-dd, or a picture's byte count.
    std::string stored(Field field) const
    {
        store::Table table;
        collection.open(table, QStringLiteral("data.dbf"));
        table.last();
        const int column = database::record_column::fieldColumn(field);
        if (table.fields()[size_t(column)].type == store::FieldType::Binary)
            return std::to_string(table.bytes(column).size());
        return table.text(column).trimmed().toStdString();
    }

    test::CatalogueFolders collection;
    settings::RunSettings settings;
    test::ScriptedPrompt prompt;
    NoProgress progress;
    std::unique_ptr<TForm3> window;
};

TEST_F(KeyboardRecordTest, AWholeRecordIsEnteredAndSavedWithKeysOnly)
{
    const test::TempFolder files;
    const QString attached = QDir(files.path()).filePath(QStringLiteral("receipt.txt"));
    {
        QFile receipt(attached);
        ASSERT_TRUE(receipt.open(QIODevice::WriteOnly));
        ASSERT_EQ(receipt.write("paid"), 4);
    }
    QImage coin(40, 30, QImage::Format_RGB32);
    coin.fill(Qt::darkYellow);
    QGuiApplication::clipboard()->setImage(coin);

    ASSERT_NE(focused(), nullptr) << "the window starts with a field focused";
    press(Qt::Key_N, Qt::ControlModifier); // New
    ASSERT_TRUE(tabTo(Description));
    type(QStringLiteral("Solidus"));
    ASSERT_TRUE(tabTo(Country));
    type(QStringLiteral("Byzantium"));
    ASSERT_TRUE(tabTo(Cost));
    type(QStringLiteral("12.5"));

    nextPage();
    ASSERT_TRUE(tabTo(Weight));
    type(QStringLiteral("4.4"));
    ASSERT_TRUE(tabTo(Custom2));
    press(Qt::Key_Home);
    type(QStringLiteral("03142021"));
    ASSERT_TRUE(tabTo(Attachment));
    // Alt+Down opens the field's window; Tab to the file's box, its path, Tab to Close.
    auto *attachmentShown = new QTimer(window.get());
    QObject::connect(attachmentShown, &QTimer::timeout, [attachmentShown, attached] {
        auto *dialog = qobject_cast<editors::TAttachmentDlg *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        attachmentShown->stop();
        // The window system may not have made it the active window yet: keys go to the
        // control that has the focus inside it.
        const auto focus = [dialog] { return dialog->focusWidget() ? dialog->focusWidget() : dialog; };
        for (int i = 0; i < 10 && focus() != fileBox(*dialog); ++i)
            QTest::keyClick(focus(), Qt::Key_Tab);
        QTest::keyClicks(focus(), attached);
        for (int i = 0; i < 10 && !isButton(focus(), QStringLiteral("&Close")); ++i)
            QTest::keyClick(focus(), Qt::Key_Tab);
        QTest::keyClick(focus(), Qt::Key_Space);
    });
    attachmentShown->start(10);
    press(Qt::Key_Down, Qt::AltModifier);

    nextPage();
    ASSERT_TRUE(tabTo(Notes));
    type(QStringLiteral("Bought at auction"));
    press(Qt::Key_Return);
    type(QStringLiteral("with its ticket"));

    nextPage(); // Ctrl+Tab leaves the memo, where Tab is a character
    ASSERT_TRUE(tabTo(Picture));
    // The picture's menu by its key, and Paste by its letter.
    auto *menuOpen = new QTimer(window.get());
    QObject::connect(menuOpen, &QTimer::timeout, [menuOpen] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            menuOpen->stop();
            QTest::keyClick(menu, Qt::Key_A);
        }
    });
    menuOpen->start(10);
    press(Qt::Key_Menu);

    press(Qt::Key_PageDown, Qt::AltModifier); // leaving the record saves it

    EXPECT_EQ(stored(Description), "Solidus");
    EXPECT_EQ(stored(Country), "Byzantium");
    EXPECT_EQ(stored(Cost), "12.50");
    EXPECT_NE(stored(Picture), "0") << "the pasted picture";
    EXPECT_EQ(stored(Weight), "4.4000");
    EXPECT_EQ(stored(Custom2), "2021-03-14");
    EXPECT_EQ(stored(Attachment), attached.toStdString());
    EXPECT_EQ(stored(Notes), "Bought at auction\nwith its ticket");
    EXPECT_TRUE(prompt.shown.empty() || prompt.texts().join(u'\n').contains(QStringLiteral("Byzantium")))
        << prompt.texts().join(u'\n').toStdString();
}

} // namespace
} // namespace numora::mainwin
