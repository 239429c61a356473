// Finding the browser to start without an address.

#include "web/browser_start.h"
#include "support/temp_folder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace numora;
using namespace numora::web;

namespace {

TEST(BrowserStartTest, BrowserVariableEntriesComeBeforeTheSystemsBrowser)
{
    struct Case {
        const char *variable;
        QStringList expected;
    };
    const Case cases[] = {
        {"", {"x-www-browser"}},
        {"firefox", {"firefox", "x-www-browser"}},
        {"firefox %s:/opt/w3m/bin/w3m", {"firefox", "/opt/w3m/bin/w3m", "x-www-browser"}},
        {" : ::", {"x-www-browser"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(browserCandidates(QString::fromUtf8(c.variable)), c.expected) << c.variable;
}

TEST(BrowserStartTest, TheFirstProgramFoundStartsWithoutArguments)
{
    test::TempFolder folder;
    const QString browser = folder.path() + QStringLiteral("/browser");
    QFile script(browser);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n");
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::ExeOwner));

    std::vector<std::pair<QString, QStringList>> started;
    auto recorder = [&](const QString &program, const QStringList &arguments) {
        started.emplace_back(program, arguments);
        return true;
    };
    EXPECT_TRUE(startBrowserWithoutAddress(recorder, folder.path() + "/missing:" + browser));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first, browser);
    EXPECT_TRUE(started[0].second.isEmpty());

    auto refusing = [](const QString &, const QStringList &) { return false; };
    EXPECT_FALSE(startBrowserWithoutAddress(refusing, browser));
}

} // namespace
