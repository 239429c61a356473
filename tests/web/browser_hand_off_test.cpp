// Handing addresses to the desktop: the normalising, what a record may open, local pages
// as file URLs, and the message when the desktop takes nothing. The desktop is a
// recorder.

#include "web/address_rules.h"
#include "web/browser_hand_off.h"
#include "core/help_topics.h"
#include "support/scripted_prompt.h"

#include <gtest/gtest.h>

using namespace numora;
using namespace numora::web;

namespace {

const QString kBrowserNotFound = QStringLiteral(
    "Browser Not Found!\rYou have to start your Web Browser before using this function.\r"
    "See Help for a list of currently supported browsers.");

struct RecordingDesktop {
    bool takes = true;
    std::vector<QUrl> opened;
    UrlOpener opener()
    {
        return [this](const QUrl &url) {
            opened.push_back(url);
            return takes;
        };
    }
};

TEST(AddressRulesTest, AnAddressWithoutSchemeGetsItsServicesPrefix)
{
    struct Case {
        const char *address, *service, *expected;
    };
    const Case cases[] = {
        {"www.brenlow.example", "WWW", "http://www.brenlow.example"},
        {"www.brenlow.example", "www", "http://www.brenlow.example"},
        {"gopher.example/1", "Gopher", "gopher://gopher.example/1"},
        {"ftp.example/pub", "FTP", "ftp://ftp.example/pub"},
        {"comp.coins", "News", "news:comp.coins"},
        {"comp.coins", "NEWSGROUPS", "news:comp.coins"},
        {"news:comp.coins", "news", "news:comp.coins"},
        {"www.brenlow.example", "Telnet", "www.brenlow.example"},
        {"www.brenlow.example", "New", "www.brenlow.example"},
        {"https://brenlow.example/a", "Gopher", "https://brenlow.example/a"},
        {"file:///tmp/page.html", "WWW", "file:///tmp/page.html"},
        {"", "WWW", "http://"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(normaliseAddress(QString::fromUtf8(c.address), QString::fromUtf8(c.service)),
                  QString::fromUtf8(c.expected))
            << c.address << " / " << c.service;
}

TEST(AddressRulesTest, OnlyMailAddressesReachTheMailProgram)
{
    struct Case {
        const char *text, *expected;
    };
    const Case cases[] = {
        {"mailto:ann@example.org", "mailto:ann@example.org"},
        {"MailTo:ann@example.org", "MailTo:ann@example.org"},
        {"ann@example.org", "mailto:ann@example.org"},
        {"javascript:x//mailto:ann@example.org", "mailto:javascript:x//mailto:ann@example.org"},
        {"file:///etc/passwd", "mailto:file:///etc/passwd"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mailAddress(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST(BrowserHandOffTest, TheProgramsAddressesAreNormalisedAndDelivered)
{
    test::ScriptedPrompt prompt;
    RecordingDesktop desktop;
    BrowserHandOff handOff(prompt, desktop.opener());
    handOff.setAddress(QStringLiteral("numora.brenlow.example/faq"));
    EXPECT_TRUE(handOff.open());
    EXPECT_TRUE(handOff.delivered());
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0], QUrl(QStringLiteral("http://numora.brenlow.example/faq")));
    EXPECT_TRUE(prompt.shown.empty());
}

TEST(BrowserHandOffTest, ALocalPathBecomesOneFileUrlWhateverItHolds)
{
    test::ScriptedPrompt prompt;
    RecordingDesktop desktop;
    const QString path = QStringLiteral("/tmp/coin pages/#1 100% ?/index.html");
    EXPECT_TRUE(BrowserHandOff(prompt, desktop.opener()).openLocalFile(path));
    ASSERT_EQ(desktop.opened.size(), 1u);
    const QUrl &url = desktop.opened[0];
    EXPECT_TRUE(url.isLocalFile());
    EXPECT_EQ(url.toLocalFile(), path);
    EXPECT_TRUE(url.fragment().isEmpty());
    EXPECT_TRUE(url.query().isEmpty());
}

TEST(BrowserHandOffTest, ARecordMayOnlyOpenAddressesOnTheNet)
{
    struct Case {
        const char *address;
        const char *opened; // nullptr: refused
    };
    const Case cases[] = {
        {"www.brenlow.example", "http://www.brenlow.example"},
        {"HTTPS://brenlow.example/coins", "https://brenlow.example/coins"},
        {"ftp://ftp.example/pub", "ftp://ftp.example/pub"},
        {"gopher://gopher.example", "gopher://gopher.example"},
        {"file:///home/ann/.local/share/applications/x.desktop", nullptr},
        {"smb://server/share/run.exe", nullptr},
        {"javascript:alert(1)", nullptr},
    };
    for (const Case &c : cases) {
        test::ScriptedPrompt prompt;
        RecordingDesktop desktop;
        BrowserHandOff handOff(prompt, desktop.opener());
        handOff.setAddress(QString::fromUtf8(c.address));
        const bool opened = handOff.open(AddressOrigin::Record);
        EXPECT_EQ(opened, c.opened != nullptr) << c.address;
        if (c.opened) {
            ASSERT_EQ(desktop.opened.size(), 1u) << c.address;
            EXPECT_EQ(desktop.opened[0].toString(), QString::fromUtf8(c.opened));
        } else {
            EXPECT_TRUE(desktop.opened.empty()) << c.address;
            ASSERT_EQ(prompt.shown.size(), 1u) << c.address;
            EXPECT_TRUE(prompt.shown[0].text.startsWith(
                QStringLiteral("This address cannot be sent to your Web Browser!")));
            EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
        }
    }
}

TEST(BrowserHandOffTest, ADesktopThatTakesNothingIsReportedOnce)
{
    test::ScriptedPrompt prompt;
    RecordingDesktop desktop;
    desktop.takes = false;
    BrowserHandOff handOff(prompt, desktop.opener());
    handOff.setAddress(QStringLiteral("https://numora.brenlow.example/"));
    EXPECT_FALSE(handOff.open());
    EXPECT_FALSE(handOff.delivered());
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, kBrowserNotFound);
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(prompt.shown[0].buttons, Button::Ok | Button::Help);
    EXPECT_EQ(prompt.shown[0].helpContext, help::BrowserNotFound);
}

} // namespace
