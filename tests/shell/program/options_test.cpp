/*
 * Tests the Options window by clicking and typing into it, with an in-memory settings store and an
 * OptionsActions double that records calls. Each test opens the window through a FormInstance
 * fixture. That fixture keeps one instance and unloads it when the window's closed signal fires,
 * so a later open() builds a fresh window that reads the store again. Expectations compare two
 * ordered lists: the "Section/Key=value" writes that MemorySettings records, and the "skin N" /
 * "refresh N" calls made on the actions. Most tests clear both lists after open(), so only the
 * effects of the later steps are compared.
 */
#include <kavrino/shell/frmOptions.h>

#include <kavrino/toolkit/testing/doubles.h>

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace kavrino::shell {
namespace {

using toolkit::testing::MemorySettings;

// A click on the option's round indicator, where a user aims.
void pick(QRadioButton* option) {
    // The point is in the button's own coordinates, and QTest delivers a real press and release
    // there, so the window's click handlers run as for a user rather than through setChecked.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
}

// Records each action as text, in call order, so a test can compare a whole sequence, e.g. "skin
// 1" followed by the four refreshes.
struct RecordingOptions : OptionsActions {
    void applySkin(int skin) override { calls << QStringLiteral("skin %1").arg(skin); }
    void refreshTool(int toolIndex) override { calls << QStringLiteral("refresh %1").arg(toolIndex); }
    QStringList calls;
};

// One refresh per tool index 0 to 3, in that order; every skin change ends with this sequence,
// including Random, which applies no skin.
const QStringList kRefreshAll = {QStringLiteral("refresh 0"), QStringLiteral("refresh 1"), QStringLiteral("refresh 2"),
                                 QStringLiteral("refresh 3")};

// Builds the expected writes for one skin choice: the same value under the four Skin keys in the
// fixed order PG, CM, CF, EH. For "1" that gives "Skin/PG=1", "Skin/CM=1", "Skin/CF=1",
// "Skin/EH=1".
QStringList skinWrites(const QString& value) {
    QStringList writes;
    for (const char* key : {"PG", "CM", "CF", "EH"}) {
        writes << QStringLiteral("Skin/%1=%2").arg(QLatin1String(key), value);
    }
    return writes;
}

class OptionsTest : public ::testing::Test {
protected:
    // Opens the Options window as the program does: one instance, closing it unloads it.
    frmOptions& open() {
        // get() builds the window through the factory on first use and then returns that same
        // window; ASecondOpeningShowsTheSameWindowWithoutReadingTheStore relies on this.
        frmOptions& window = instance.get();
        // Unloading on closed is what makes the next open() construct a new window that loads from
        // the store again.
        QObject::connect(&window, &frmOptions::closed, [this] { instance.unload(); });
        window.show();
        return window;
    }
    // Precondition: a window is loaded, since loaded() is dereferenced unchecked.
    void close() { instance.loaded()->close(); }

    MemorySettings settings;
    RecordingOptions actions;
    // The factory captures the fixture's store and recorder, so every window built in a test reads
    // and writes the same settings and reports into the same call list.
    toolkit::FormInstance<frmOptions> instance{[this] { return std::make_unique<frmOptions>(settings, actions); }};
};

// With an empty store, loading writes each default it shows: skin 0 under four keys, "CM/PK=0",
// "CF/ROF=2" and "CF/AOF=1". It then applies skin 0 and refreshes all four tools.
TEST_F(OptionsTest, LoadOfAnEmptyStoreStoresEveryShownChoice) {
    frmOptions& window = open();
    QStringList expected = skinWrites(QStringLiteral("0"));
    expected << QStringLiteral("CM/PK=0") << QStringLiteral("CF/ROF=2") << QStringLiteral("CF/AOF=1");
    EXPECT_EQ(settings.writes, expected);
    EXPECT_EQ(actions.calls, QStringList{QStringLiteral("skin 0")} + kRefreshAll);
    EXPECT_EQ(window.optSkin.selected(), 0);
    EXPECT_EQ(window.optMessage.selected(), 0);
    EXPECT_EQ(window.optFile.selected(), 2);
    // Folder option 0 is shown for a stored AOF of "1"; the mapping is inverted, as the cases of
    // the next test confirm ("0" shows option 1).
    EXPECT_EQ(window.optFolder.selected(), 0);
    // The key box stays disabled while the first message option is selected.
    EXPECT_FALSE(window.txtPublickey->isEnabled());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Options"));
}

TEST_F(OptionsTest, LoadShowsTheStoredChoicesAndMendsUnknownCryptoFileValues) {
    struct Case {
        QString skin, rof, aof;
        int skinShown, fileShown, folderShown;
        QString rofStored, aofStored;
        QStringList skinCalls;
    };
    // Worked traces: ROF "7" is not a choice the window writes, so it shows option 0 and stores
    // "0". AOF "x" shows folder option 1 and stores "0". Skin "3" is shown but only refreshes.
    // Skins "4" and "00" show 0 and cause no skin call at all.
    const Case cases[] = {
        {"1", "0", "0", 1, 0, 1, "0", "0", QStringList{"skin 1"} + kRefreshAll},
        {"2", "1", "1", 2, 1, 0, "1", "1", QStringList{"skin 2"} + kRefreshAll},
        // Values Options never writes show (and are stored) as what Crypto File does with them: keep, no folder.
        {"3", "7", "x", 3, 0, 1, "0", "0", kRefreshAll},
        {"4", "", "00", 0, 0, 1, "0", "0", {}},
        {"00", "2", "", 0, 2, 1, "2", "0", {}},
    };
    for (const Case& c : cases) {
        // Assigning the whole map each round drops the previous case's Skin/EH, so has() below
        // sees only this load's writes.
        settings.values = {{"Skin/PG", c.skin}, {"CF/ROF", c.rof}, {"CF/AOF", c.aof}};
        settings.writes.clear();
        actions.calls.clear();
        frmOptions& window = open();
        EXPECT_EQ(window.optSkin.selected(), c.skinShown) << c.skin.toStdString();
        EXPECT_EQ(window.optFile.selected(), c.fileShown);
        EXPECT_EQ(window.optFolder.selected(), c.folderShown);
        EXPECT_EQ(settings.values.value("CF/ROF"), c.rofStored);
        EXPECT_EQ(settings.values.value("CF/AOF"), c.aofStored);
        EXPECT_EQ(settings.values.value("Skin/PG"), c.skin) << "the stored skin number stays";
        // Skin/EH is written only when the stored skin is one character that is shown as-is: "1",
        // "2" and "3" are, while "4" (shown as 0) and "00" (two characters) are not.
        EXPECT_EQ(settings.has("Skin", "EH"), c.skinShown == c.skin.toInt() && c.skin.size() == 1);
        EXPECT_EQ(actions.calls, c.skinCalls) << c.skin.toStdString();
        close();
        // Runs pending deferred deletions, so any window scheduled for deletion by the close is
        // gone before the next round opens one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(OptionsTest, SkinClicksStoreAllFourKeysAndApplyAtOnce) {
    frmOptions& window = open();
    settings.writes.clear();
    actions.calls.clear();
    pick(window.optSkin[1]);
    EXPECT_EQ(settings.writes, skinWrites(QStringLiteral("1")));
    EXPECT_EQ(actions.calls, QStringList{QStringLiteral("skin 1")} + kRefreshAll);

    settings.writes.clear();
    actions.calls.clear();
    pick(window.optSkin[3]);
    EXPECT_EQ(settings.writes, skinWrites(QStringLiteral("3")));
    // Choosing option 3 still writes all four keys, but only the refreshes follow.
    EXPECT_EQ(actions.calls, kRefreshAll) << "Random keeps the skin on screen";
}

TEST_F(OptionsTest, CryptoFileChoicesAreStoredWhenClicked) {
    frmOptions& window = open();
    settings.writes.clear();
    pick(window.optFile[1]);
    pick(window.optFile[0]);
    pick(window.optFolder[1]);
    pick(window.optFolder[0]);
    // Each click writes immediately. The folder options write inverted values: option 1 stores "0"
    // and option 0 stores "1".
    EXPECT_EQ(settings.writes, (QStringList{"CF/ROF=1", "CF/ROF=0", "CF/AOF=0", "CF/AOF=1"}));
}

TEST_F(OptionsTest, ATypedGroupKeyIsStoredWhenTheWindowCloses) {
    frmOptions& window = open();
    pick(window.optMessage[1]);
    EXPECT_TRUE(window.txtPublickey->isEnabled());
    // Focus only counts in an active window, which a headless run may not provide, so an inactive
    // window is accepted too.
    EXPECT_TRUE(window.txtPublickey->hasFocus() || !window.isActiveWindow());
    QTest::keyClicks(window.txtPublickey, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(window.txtPublickey->text(), QStringLiteral("abcdefghijklmnopqrst")) << "at most 20 characters";
    // Typing alone stores nothing; the key is written only on close.
    EXPECT_EQ(settings.values.value("CM/PK"), QStringLiteral("0"));
    close();
    EXPECT_EQ(settings.values.value("CM/PK"), QStringLiteral("abcdefghijklmnopqrst"));
    // Closing unloaded the window, so the opening below builds a new one from the store.
    EXPECT_FALSE(instance.isLoaded());

    // The next opening reads it back.
    frmOptions& again = open();
    EXPECT_EQ(again.optMessage.selected(), 1);
    EXPECT_EQ(again.txtPublickey->text(), QStringLiteral("abcdefghijklmnopqrst"));
    EXPECT_TRUE(again.txtPublickey->isEnabled());
}

TEST_F(OptionsTest, GroupKeyEdgeCases) {
    // Choosing the key option and closing with an empty box stores nothing.
    frmOptions* window = &open();
    pick(window->optMessage[1]);
    settings.writes.clear();
    close();
    EXPECT_TRUE(settings.writes.isEmpty());
    window = &open();
    // Nothing was written on the empty close, so the store still holds "0" and the first option
    // shows.
    EXPECT_EQ(window->optMessage.selected(), 0);
    close();

    // Emptying the box while the key option stays selected keeps the old key.
    settings.values["CM/PK"] = QStringLiteral("old key");
    window = &open();
    window->txtPublickey->clear();
    settings.writes.clear();
    close();
    EXPECT_TRUE(settings.writes.isEmpty());
    EXPECT_EQ(settings.values.value("CM/PK"), QStringLiteral("old key"));

    // Typing the stored key again writes nothing.
    window = &open();
    window->txtPublickey->clear();
    QTest::keyClicks(window->txtPublickey, QStringLiteral("old key"));
    settings.writes.clear();
    close();
    // Close writes only a key that differs from the stored one.
    EXPECT_TRUE(settings.writes.isEmpty());

    // "No Public/Group Key" stores "0" at once and empties the box.
    window = &open();
    settings.writes.clear();
    pick(window->optMessage[0]);
    EXPECT_EQ(settings.writes, QStringList{"CM/PK=0"});
    EXPECT_TRUE(window->txtPublickey->text().isEmpty());
    EXPECT_FALSE(window->txtPublickey->isEnabled());
    close();
    EXPECT_EQ(settings.values.value("CM/PK"), QStringLiteral("0"));
}

// The 20-character limit applies to typing, not to the text loaded from the store.
TEST_F(OptionsTest, AStoredGroupKeyLongerThanTheBoxIsShownWholeAndKept) {
    // Only another program writes such a key; opening and closing Options must not cut it.
    const QString key = QStringLiteral("abcdefghijklmnopqrstuvwxy");
    settings.values["CM/PK"] = key;
    frmOptions& window = open();
    EXPECT_EQ(window.optMessage.selected(), 1);
    EXPECT_EQ(window.txtPublickey->text(), key);
    settings.writes.clear();
    close();
    EXPECT_TRUE(settings.writes.isEmpty());
    EXPECT_EQ(settings.values.value("CM/PK"), key);

    // Once the box is emptied, it takes 20 characters again.
    frmOptions& again = open();
    // Option 0 empties and disables the box, and option 1 re-enables it, now with the limit in
    // force.
    pick(again.optMessage[0]);
    pick(again.optMessage[1]);
    QTest::keyClicks(again.txtPublickey, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(again.txtPublickey->text(), QStringLiteral("abcdefghijklmnopqrst"));
}

TEST_F(OptionsTest, WhatTheUserMakesOfALongerStoredKeyIsNeverLongerThanTheLimit) {
    const QString key = QStringLiteral("abcdefghijklmnopqrstuvwxy"); // 25
    const QString forty = QStringLiteral("0123456789012345678901234567890123456789");
    {
        settings.values["CM/PK"] = key;
        frmOptions& window = open();
        window.txtPublickey->setFocus();
        QTest::keyClick(window.txtPublickey, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window.txtPublickey, Qt::Key_Backspace);
        QTest::keyClicks(window.txtPublickey, forty);
        EXPECT_EQ(window.txtPublickey->text(), forty.left(20));
        close();
        EXPECT_EQ(settings.values.value("CM/PK"), forty.left(20));
    }
    {
        // Taking one character away leaves 24; typing cannot make it longer again.
        settings.values["CM/PK"] = key;
        frmOptions& window = open();
        window.txtPublickey->setFocus();
        // After End and one Backspace the box holds 24 characters, still over the limit, so "zz"
        // is refused.
        QTest::keyClick(window.txtPublickey, Qt::Key_End);
        QTest::keyClick(window.txtPublickey, Qt::Key_Backspace);
        QTest::keyClicks(window.txtPublickey, QStringLiteral("zz"));
        EXPECT_EQ(window.txtPublickey->text(), key.left(24));
        close();
    }
}

TEST_F(OptionsTest, OnlyTheOuterFramesAreBoldAndTheFixedWindowOffersNoMinimiseOrMaximise) {
    frmOptions& window = open();
    EXPECT_TRUE(window.Frame1->font().bold());
    EXPECT_TRUE(window.Frame2->font().bold());
    EXPECT_TRUE(window.Frame3->font().bold());
    EXPECT_FALSE(window.Frame4->font().bold());
    EXPECT_FALSE(window.Frame5->font().bold());
    for (QRadioButton* option : {window.optFile[0], window.optFolder[0], window.optSkin[0], window.optMessage[0]}) {
        EXPECT_FALSE(option->font().bold()) << option->text().toStdString();
    }
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    // Equal minimum and maximum sizes fix the window's size.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
}

// Without a close, get() returns the loaded window untouched: the typed text remains, and ROF
// shows 2 from the empty store despite the new stored "1".
TEST_F(OptionsTest, ASecondOpeningShowsTheSameWindowWithoutReadingTheStore) {
    frmOptions& first = open();
    pick(first.optMessage[1]);
    QTest::keyClicks(first.txtPublickey, QStringLiteral("typed"));
    settings.values["CF/ROF"] = QStringLiteral("1");
    frmOptions& second = instance.get();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.txtPublickey->text(), QStringLiteral("typed"));
    EXPECT_EQ(second.optFile.selected(), 2);
}

} // namespace
} // namespace kavrino::shell
