/*
 * Tests the help window and the help placement and F1 key. Each topic's context must open a page
 * titled after that topic. A context with no page opens the contents, which link every topic page
 * in topic order, and every link on a page leads to the contents or to an existing resource file.
 * keptInside moves a frame onto an area and shrinks it only where it is larger. showHelp opens the
 * window over its owner and wholly on the screen. F1 picks the nearest marked widget's page, then
 * the dialog's visible Help button, then the contents.
 */
#include "platform/help_window.h"

#include "core/help_topics.h"
#include "platform/help_key.h"
#include "platform/screen_centre.h"
#include "support/help_pages.h"
#include "support/qt_printers.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace numora::platform {
namespace {

// Builds a QString from a UTF-8 view, which need not end in a null.
QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

class HelpWindowTest : public testing::Test {
protected:
    QTextBrowser &browser() { return *window.findChild<QTextBrowser *>(); }

    // Walks every text fragment of the shown document in order. Each anchor is resolved against
    // the current page's URL, so relative links compare as full URLs.
    QStringList linksOnPage()
    {
        QStringList links;
        const QTextDocument &document = *browser().document();
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
                if (const QString href = fragment.fragment().charFormat().anchorHref();
                    !href.isEmpty())
                    links << browser().source().resolved(QUrl(href)).toString();
        return links;
    }

    HelpWindow window;
};

TEST_F(HelpWindowTest, EveryContextOpensItsOwnShippedPage)
{
    for (const help::Topic &topic : help::topics) {
        window.showContext(topic.context);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(browser().documentTitle(), fromView(topic.title)) << topic.context;
        // More than 200 characters of text shows the page has real content.
        EXPECT_GT(browser().toPlainText().size(), 200) << topic.context;
    }
}

TEST_F(HelpWindowTest, AContextWithoutAPageOpensTheContents)
{
    // SortBar is opened first each time, so "Contents" must come from the fallback and not be left
    // over from an earlier page.
    for (int context : {0, -1, 9999}) {
        window.showContext(help::SortBar);
        window.showContext(context);
        EXPECT_EQ(browser().documentTitle(), "Contents") << context;
    }
}

TEST_F(HelpWindowTest, TheContentsLinkEveryPage)
{
    window.showContext(0);
    QStringList expected;
    for (const help::Topic &topic : help::topics) {
        expected << HelpWindow::pageUrl(topic.context).toString();
        EXPECT_TRUE(browser().toPlainText().contains(fromView(topic.title))) << topic.context;
    }
    // The contents must link the topics in the same order as the topic table.
    EXPECT_EQ(linksOnPage(), expected);
}

TEST_F(HelpWindowTest, EveryLinkOnAPageLeadsToAnotherPage)
{
    for (const help::Topic &topic : help::topics) {
        window.showContext(topic.context);
        const QStringList links = linksOnPage();
        EXPECT_FALSE(links.isEmpty()) << topic.context << ": no way back to the contents";
        for (const QString &link : links) {
            const QUrl url(link);
            // A link counts as known if it is the contents URL or if a resource file exists at ":"
            // followed by its path.
            const bool known = url == HelpWindow::contentsUrl() || QFile::exists(u':' + url.path());
            EXPECT_TRUE(known) << topic.context << " links to " << link.toStdString();
        }
    }
}

TEST(KeptInside, MovesAndIfItMustShrinksTheFrameOntoTheArea)
{
    // Example: a 560x480 frame at y 559 would end at 1039, below the 1024 screen, so it moves up
    // to 1024 - 480 = 544. On the area starting at x 1280, y 900 + 480 passes 1080, so y becomes
    // 600.
    const QRect screen(0, 0, 1280, 1024);
    const QRect panelled(0, 24, 1280, 976); // a panel along the top
    struct Case {
        const char *what;
        QRect frame;
        QRect area;
        QRect kept;
    } cases[] = {
        {"inside stays", {100, 100, 560, 480}, screen, {100, 100, 560, 480}},
        {"past the bottom right", {720, 559, 560, 480}, screen, {720, 544, 560, 480}},
        {"past both right and bottom", {1000, 900, 560, 480}, screen, {720, 544, 560, 480}},
        {"above and left of the screen", {-50, -20, 560, 480}, screen, {0, 0, 560, 480}},
        {"under the panel", {300, 0, 560, 480}, panelled, {300, 24, 560, 480}},
        {"taller than the area", {10, 10, 560, 1200}, panelled, {10, 24, 560, 976}},
        {"larger than the area", {-10, -10, 1500, 1200}, screen, screen},
        {"an area not at the origin", {2500, 900, 560, 480}, {1280, 0, 1920, 1080},
         {2500, 600, 560, 480}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(keptInside(c.frame, c.area), c.kept) << c.what;
}

// The help window opens over the window that asked for it, but wholly on the screen even
// when that window sits in a corner.
TEST(HelpWindowPlace, OpensOverItsOwnerAndWhollyOnTheScreen)
{
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    const QRect area = owner.screen()->availableGeometry();
    // The 300x200 owner is placed at the top-left, the bottom-right and the top-right corners of
    // the available area.
    for (const QPoint corner : {area.topLeft(), area.bottomRight() - QPoint(299, 199),
                                QPoint(area.right() - 299, area.top())}) {
        owner.move(corner);
        showHelp(&owner, help::SortBar);
        auto *window = owner.findChild<HelpWindow *>();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(area.contains(window->frameGeometry())) << corner.x() << "," << corner.y();
        EXPECT_TRUE(window->frameGeometry().intersects(owner.frameGeometry()));
        // The window is deleted so that the next findChild finds the window opened for the next
        // corner.
        delete window;
    }
}

// F1 opens the page of the nearest marked widget, else does what the window's Help button
// does, else opens the contents.
TEST(HelpKey, OpensTheFocusedWidgetsPageOrTheWindowsHelp)
{
    // The key handler is installed on the application, so F1 is handled for every widget.
    installHelpKey(*qApp);
    QDialog dialog;
    auto *marked = new QLineEdit(&dialog);
    auto *plain = new QLineEdit(&dialog);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Help, &dialog);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(marked);
    layout->addWidget(plain);
    layout->addWidget(buttons);
    setHelpContext(*marked, help::FieldEditing);
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog,
                     [&dialog] { showHelp(&dialog, help::Find); });
    dialog.show();

    test::pressF1(marked);
    EXPECT_EQ(test::takeHelpShown(), QStringList{"Editing the record's fields"});
    // Both presses happen before the result is taken. Only the last page is recorded, because one
    // window shows the last page asked for.
    test::pressF1(marked);
    test::pressF1(plain);
    EXPECT_EQ(test::takeHelpShown(), QStringList{"Finding text"}) << "one window, on the last page asked";
    test::pressF1(plain);
    EXPECT_EQ(test::takeHelpShown(), QStringList{"Finding text"});
    // Once the Help button is hidden it no longer counts, so F1 falls back to the contents.
    buttons->hide();
    test::pressF1(plain);
    EXPECT_EQ(test::takeHelpShown(), QStringList{"Contents"});
    // With the dialog itself marked, the unmarked field has a marked ancestor to fall back on.
    setHelpContext(dialog, help::SortDialog);
    test::pressF1(plain);
    EXPECT_EQ(test::takeHelpShown(), QStringList{"The Sort Options dialog"});
}

} // namespace
} // namespace numora::platform
