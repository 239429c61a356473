#include "mainwin/pass_guard.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using numora::mainwin::PassGuard;

namespace {

// Queued closes need an application object whose event loop delivers them.
QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "pass_guard_test";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

} // namespace

TEST(PassGuard, ACloseWithoutAPassIsNotHeldBack)
{
    PassGuard guard;
    EXPECT_FALSE(guard.deferClose([] {}));
}

// The close waits for the pass and for the handler that ran it: it must not run inside
// the pass's own turn of the event loop, nor before the pass has unwound.
TEST(PassGuard, ACloseDuringAPassStopsItAndFollowsIt)
{
    application();
    PassGuard guard;
    int stops = 0;
    int closes = 0;
    {
        PassGuard::Pass pass(guard, [&] { ++stops; });
        EXPECT_TRUE(guard.deferClose([&] { ++closes; }));
        EXPECT_EQ(stops, 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(closes, 0);
    }
    EXPECT_EQ(closes, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(closes, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(guard.running());
}

// The filter pass cannot stop: the close only waits. A pass inside another gives the
// outer one its stop back and the close waits for the outer one too.
TEST(PassGuard, APassWithoutStopIsWaitedForAndNestedPassesUnwind)
{
    application();
    PassGuard guard;
    int outerStops = 0;
    int closes = 0;
    {
        PassGuard::Pass outer(guard, [&] { ++outerStops; });
        {
            PassGuard::Pass inner(guard, {});
            EXPECT_TRUE(guard.deferClose([&] { ++closes; }));
            EXPECT_EQ(outerStops, 0);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(closes, 0);
        EXPECT_TRUE(guard.deferClose([&] { ++closes; }));
        EXPECT_EQ(outerStops, 1);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(closes, 2);
}
