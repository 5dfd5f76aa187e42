/*
 * Tests for the test doubles. ScriptedDialogs answers from queues and records every dialog shown.
 * SeededRandom gives repeatable draws. MemorySettings keeps values in memory, and FakeServices
 * bundles the doubles behind a Services view.
 */
#include <kavrino/toolkit/testing/doubles.h>

#include <gtest/gtest.h>

namespace kavrino::toolkit::testing {
namespace {

TEST(ScriptedDialogs, AnswersFromItsQueuesAndRecords) {
    ScriptedDialogs dialogs;
    dialogs.answers = {Answer::Yes};
    dialogs.inputs = {"typed"};
    EXPECT_EQ(dialogs.msgBox("q", Buttons::YesNo, Icon::Question, "T"), Answer::Yes);
    // With the answers queue empty, a Yes/No box answers No and an OK box answers Ok.
    EXPECT_EQ(dialogs.msgBox("q2", Buttons::YesNo, Icon::Question), Answer::No); // unscripted Yes/No
    EXPECT_EQ(dialogs.msgBox("i", Buttons::Ok, Icon::Information), Answer::Ok);
    EXPECT_EQ(dialogs.inputBox("p", "t", "d"), QStringLiteral("typed"));
    // An empty inputs queue gives an empty string, and so does pickFolder.
    EXPECT_EQ(dialogs.inputBox("p", "t"), QString());
    EXPECT_EQ(dialogs.pickFolder(nullptr, "Select Folder"), QString());
    // shown records the three message boxes, asked records the two input boxes, and folderTitles
    // records the folder picker's title.
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("T"));
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("q2"));
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[0].defaultText, QStringLiteral("d"));
    EXPECT_EQ(dialogs.folderTitles, QStringList{"Select Folder"});
}

TEST(SeededRandom, SameSeedSameSequenceQueuedFirst) {
    SeededRandom a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const double x = a.next();
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
        EXPECT_EQ(x, b.next());
        // A different seed must differ at least once in 100 draws.
        differs |= x != c.next();
    }
    EXPECT_TRUE(differs);
    a.queued = {0.25, 0.75};
    EXPECT_EQ(a.next(), 0.25);
    EXPECT_EQ(a.next(), 0.75);
    // draws counts every next call, queued answers included: 100 + 2 = 102.
    EXPECT_EQ(a.draws, 102);
}

TEST(MemorySettings, ReadsDefaultsAndRecordsWrites) {
    MemorySettings settings;
    // The default is returned until a value is written.
    EXPECT_EQ(settings.read("CF", "AOF", "1"), QStringLiteral("1"));
    settings.write("CF", "AOF", "0");
    EXPECT_EQ(settings.read("CF", "AOF", "1"), QStringLiteral("0"));
    EXPECT_TRUE(settings.has("CF", "AOF"));
    EXPECT_FALSE(settings.has("CF", "ROF"));
    // Each write is recorded as "section/key=value".
    EXPECT_EQ(settings.writes, QStringList{"CF/AOF=0"});
}

TEST(FakeServices, BundleViewsTheDoubles) {
    FakeServices fakes;
    Services services = fakes.services();
    services.desktop.beep();
    services.desktop.openFolder("/tmp");
    services.clock.now();
    // Calls through the Services view land on the doubles owned by fakes, so their counters and
    // lists show them.
    EXPECT_EQ(fakes.desktop.beeps, 1);
    EXPECT_EQ(fakes.desktop.openedFolders, QStringList{"/tmp"});
    // The screen grab and the editor start return fixed values: a 1280 by 1024 image and 4242.
    EXPECT_EQ(services.desktop.grabScreen().size(), QSize(1280, 1024));
    EXPECT_EQ(services.editor.start(), 4242);
}

} // namespace
} // namespace kavrino::toolkit::testing
