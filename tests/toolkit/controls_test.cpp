/*
 * Tests for the toolkit's Qt controls, windows and keystroke helpers. Each test builds widgets
 * directly and drives them with QTest clicks and keys. It counts emitted signals with QSignalSpy
 * or lambdas, then checks event counts and indexes, geometry and text. The window tests cover the
 * FormInstance lifecycle of create, load, unload and recreate, including an unload from inside a
 * handler. The key tests check parseKeys notation, the escaping done by literalKeystrokes, and
 * sendKeys typing into a TextBox.
 */
#include <kavrino/toolkit/controls.h>
#include <kavrino/toolkit/events.h>
#include <kavrino/toolkit/form.h>
#include <kavrino/toolkit/keys.h>
#include <kavrino/toolkit/layout.h>

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrino::toolkit {
namespace {

TEST(TextBox, ChangeFollowsTypingAndTheProgram) {
    QWidget window;
    TextBox box(&window);
    QSignalSpy changes(&box, &TextBox::change);
    window.show();
    QTest::keyClicks(&box, "ab");
    // Each typed character raises one change. A setText with new text raises one more, and the
    // same text raises none.
    EXPECT_EQ(changes.count(), 2);
    box.setText("xyz");
    EXPECT_EQ(changes.count(), 3);
    box.setText("xyz");
    EXPECT_EQ(changes.count(), 3); // no change, no event
}

TEST(TextBox, KeyPressSeesCodesAndZeroSwallows) {
    QWidget window;
    TextBox box(&window);
    std::vector<int> seen;
    // The handler gets the key by reference; setting it to 0 stops the character from being typed.
    QObject::connect(&box, &TextBox::keyPress, [&](int& key) {
        seen.push_back(key);
        if (key == '7') {
            key = 0;
        }
    });
    window.show();
    QTest::keyClicks(&box, "a7b");
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString(QChar(0x20AC)), Qt::NoModifier);
    QTest::keyClick(&box, Qt::Key_Left);                   // moves the caret, types nothing
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier); // a shortcut, not a character
    // Backspace arrives as 8 and the euro sign as 0x80. Caret moves and Ctrl shortcuts are not
    // reported. Traced: a is typed, 7 is swallowed, b is typed then erased by Backspace, and € is
    // added, leaving "a€".
    EXPECT_EQ(seen, (std::vector<int>{'a', '7', 'b', 8, 0x80}));
    EXPECT_EQ(box.text(), QString(QStringLiteral("a") + QChar(0x20AC)));
}

TEST(TextBox, MaximumLengthAndFocus) {
    QWidget window;
    TextBox first(&window), box(&window);
    box.setMaxLength(3);
    QSignalSpy focus(&box, &TextBox::gotFocus);
    window.show();
    // Focus events are only delivered inside the active window, so the window is made active
    // first.
    QApplication::setActiveWindow(&window);
    QTest::keyClicks(&box, "abcdef");
    EXPECT_EQ(box.text(), QStringLiteral("abc"));
    first.setFocus();
    box.setFocus();
    // Moving focus away and back must raise gotFocus at least once; the exact count is not pinned.
    EXPECT_GE(focus.count(), 1);
}

TEST(MultiLineTextBox, EveryLineBreakShowsAsOne) {
    MultiLineTextBox box;
    box.setText("one\r\ntwo\rthree\nfour");
    // \r\n, a lone \r and a lone \n each display as one line break, while text() still returns the
    // string as it was given.
    EXPECT_EQ(box.toPlainText(), QStringLiteral("one\ntwo\nthree\nfour"));
    EXPECT_EQ(box.text(), QStringLiteral("one\r\ntwo\rthree\nfour")) << "as the program gave it";
    QSignalSpy changes(&box, &MultiLineTextBox::change);
    box.setText(QString());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(box.text(), QString());
}

TEST(OptionArray, ExclusiveAndSettingTrueRaisesClick) {
    QWidget window;
    OptionArray opt;
    for (int i = 0; i < 3; ++i) {
        // Each option is named "optX(i)" and placed at the given Pixels x, y, width, height.
        // Option 2 sits at y = 2 * 30 = 60.
        opt.add(&window, "optX", QString::number(i), Pixels{0, i * 30, 100, 25});
    }
    EXPECT_EQ(opt[1]->objectName(), QStringLiteral("optX(1)"));
    EXPECT_EQ(opt[2]->geometry(), QRect(0, 60, 100, 25));
    // -1 means no option is selected.
    EXPECT_EQ(opt.selected(), -1);
    QSignalSpy clicks(&opt, &OptionArray::click);
    window.show();
    opt.setValue(0, true);
    opt.setValue(0, true); // selected already, raised all the same
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(1).at(0).toInt(), 0);
    // A point over the round indicator at the left, where a click is sure to reach the button.
    const QPoint onIndicator(6, 12);
    QTest::mouseClick(opt[2], Qt::LeftButton, {}, onIndicator);
    EXPECT_TRUE(opt.value(2));
    // Selecting option 2 clears option 0.
    EXPECT_FALSE(opt.value(0));
    ASSERT_EQ(clicks.count(), 3);
    EXPECT_EQ(clicks.at(2).at(0).toInt(), 2);
    QTest::mouseClick(opt[2], Qt::LeftButton, {}, onIndicator); // the selected one: nothing changes
    EXPECT_EQ(clicks.count(), 3);
    opt.setValue(2, false);
    EXPECT_EQ(opt.selected(), -1);
    // Clearing the selected option from the program raises no click and leaves no selection.
    EXPECT_EQ(clicks.count(), 3);
}

TEST(CheckArray, ClicksFollowUserAndProgram) {
    QWidget window;
    CheckArray chk;
    chk.add(&window, "chkX", "a");
    chk.add(&window, "chkX", "b")->move(0, 30);
    QSignalSpy clicks(&chk, &CheckArray::click);
    window.show();
    QTest::mouseClick(chk[1], Qt::LeftButton, {}, QPoint(6, 12));
    EXPECT_TRUE(chk.value(1));
    chk.setValue(0, true);
    chk.setValue(0, true);
    // Unlike OptionArray, a second setValue with the same value raises no click, so the count is
    // 2: the user's click on 1 and the first setValue on 0.
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 1);
    EXPECT_EQ(clicks.at(1).at(0).toInt(), 0);
    EXPECT_EQ(chk[0]->objectName(), QStringLiteral("chkX(0)"));
}

TEST(PictureBox, ReleaseGoesToTheBoxThatGotThePress) {
    QWidget window;
    window.resize(200, 100);
    PictureBox a(&window, 0), b(&window, 1);
    a.setGeometry(0, 0, 50, 50);
    b.setGeometry(0, 0, 50, 50);
    b.hide();
    QStringList events;
    QObject::connect(&a, &PictureBox::mouseDown, [&](int i, Qt::MouseButton) {
        events << QStringLiteral("down%1").arg(i);
        // The handler hides the pressed box and shows the one on top of it. The release must still
        // be reported by a, with its index 0.
        a.hide(); // the press handler swaps the images
        b.show();
    });
    QObject::connect(&a, &PictureBox::mouseUp,
                     [&](int i, Qt::MouseButton) { events << QStringLiteral("up%1").arg(i); });
    QObject::connect(&b, &PictureBox::mouseUp,
                     [&](int i, Qt::MouseButton) { events << QStringLiteral("up%1").arg(i); });
    window.show();
    QTest::mousePress(&a, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&a, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(events, (QStringList{"down0", "up0"}));
}

TEST(Timer, TicksWhileItsWindowIsHiddenAndOnlyWhenEnabled) {
    QWidget hidden;
    // The arguments are parent, a 5 ms interval and disabled. The parent is never shown.
    Timer timer(&hidden, 5, false);
    int ticks = 0;
    QObject::connect(&timer, &Timer::tick, [&] { ++ticks; });
    QTest::qWait(30);
    EXPECT_EQ(ticks, 0);
    timer.setEnabled(true);
    // Waits up to 2 s for at least two ticks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 2000));
    timer.setEnabled(false);
    const int stopped = ticks;
    QTest::qWait(30);
    EXPECT_EQ(ticks, stopped);
    timer.setInterval(0);
    // An interval of 0 never ticks, even when enabled.
    timer.setEnabled(true); // interval 0: never ticks
    QTest::qWait(20);
    EXPECT_EQ(ticks, stopped);
}

TEST(Line, CoversItsEndPoints) {
    QWidget window;
    Line line(&window);
    line.setPoints(30, 10, 10, 40);
    // The geometry spans the ends inclusively: x from 10 to 30 is width 21, and y from 10 to 40 is
    // height 31.
    EXPECT_EQ(line.geometry(), QRect(10, 10, 21, 31));
    line.setX2(100);
    // Only x2 changes, so x runs from 30 to 100, giving width 71.
    EXPECT_EQ(line.geometry(), QRect(30, 10, 71, 31));
    EXPECT_DOUBLE_EQ(line.x2(), 100);
    EXPECT_TRUE(line.testAttribute(Qt::WA_TransparentForMouseEvents));
}

// ---- windows

class Probe : public Form {
public:
    // Logs each lifecycle step into a list owned by the test, which must outlive the Probe.
    explicit Probe(QStringList& log) : log_(log) { log_ << "create"; }
    void formLoad() override { log_ << "load"; }
    void formUnload() override { log_ << "unload"; }

private:
    QStringList& log_;
};

TEST(FormInstance, LoadsOnceAndAfreshAfterUnload) {
    QStringList log;
    FormInstance<Probe> instance([&] { return std::make_unique<Probe>(log); });
    EXPECT_FALSE(instance.isLoaded());
    // The first get creates the window through the factory and calls formLoad; later gets return
    // the same object.
    Probe& first = instance.get();
    EXPECT_FALSE(first.isVisible()); // loaded hidden
    EXPECT_EQ(&instance.get(), &first);
    EXPECT_EQ(log, (QStringList{"create", "load"}));
    QPointer<Probe> gone(&first);
    // unload calls formUnload and clears the instance. The object goes away only when
    // DeferredDelete events are processed.
    instance.unload();
    EXPECT_FALSE(instance.isLoaded());
    EXPECT_EQ(log.last(), QStringLiteral("unload"));
    instance.unload(); // twice is harmless
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    instance.get();
    // The next get builds and loads a new window.
    EXPECT_EQ(log, (QStringList{"create", "load", "unload", "create", "load"}));
}

TEST(FormInstance, AWindowMayUnloadItselfFromItsOwnHandler) {
    QStringList log;
    FormInstance<Probe> instance([&] { return std::make_unique<Probe>(log); });
    Probe& window = instance.get();
    auto* button = new QPushButton(&window);
    QObject::connect(button, &QPushButton::clicked, [&] {
        // The window is unloaded while its own button's handler runs. The handler still finishes
        // and logs "after".
        instance.unload();
        log << "after";
    });
    window.show();
    QTest::mouseClick(button, Qt::LeftButton);
    // mid(2) skips the create and load entries.
    EXPECT_EQ(log.mid(2), (QStringList{"unload", "after"}));
    EXPECT_FALSE(instance.isLoaded());
}

TEST(Form, FixedInnerSizeBorderlessAndCentred) {
    Form form;
    form.setBorderless(true);
    form.setInnerSize(650, 453);
    form.centreOnScreen();
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.size(), QSize(650, 453));
    // Equal minimum and maximum sizes fix the window at its inner size.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    const QRect screen = form.screen()->geometry();
    // Centred with integer halving: on a 1920 pixel wide screen, x = screen.x() + (1920 - 650) / 2
    // = screen.x() + 635.
    EXPECT_EQ(form.pos(), QPoint(screen.x() + (screen.width() - 650) / 2, screen.y() + (screen.height() - 453) / 2));
}

// ---- events and keys

TEST(YieldEvents, RunsPendingEventsAndLetsHandlersReenter) {
    QObject context;
    int depth = 0, maxDepth = 0, runs = 0;
    std::function<void()> handler = [&] {
        ++runs;
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        if (runs == 1) {
            // Queues a second run of the same handler, which is only called if events are
            // processed.
            QMetaObject::invokeMethod(&context, handler, Qt::QueuedConnection);
            yieldEvents(); // the second run happens in here
        }
        --depth;
    };
    handler();
    EXPECT_EQ(runs, 2);
    // A maximum depth of 2 shows the second run happened inside the first, during yieldEvents.
    EXPECT_EQ(maxDepth, 2);
}

TEST(Keys, NotationParses) {
    using S = KeyStroke::Special;
    // In braces, + and { name special keys or literal characters. A + prefix adds shift, ^ adds
    // control, % adds alt, and ~ is Enter. An unknown name such as {bogus} is typed character by
    // character.
    const auto keys = parseKeys(QStringLiteral("a{+}{Enter}+{End}{Home}^c%f~{{}{}}{Tab}{bogus}"));
    std::vector<KeyStroke> expected{
        {S::None, u'a'},
        {S::None, u'+'},
        {S::Enter, {}},
        {S::End, {}, true},
        {S::Home, {}},
        {S::None, u'c', false, true},
        {S::None, u'f', false, false, true},
        {S::Enter, {}},
        {S::None, u'{'},
        {S::None, u'}'},
        {S::Tab, {}},
    };
    for (const QChar c : QStringLiteral("{bogus}")) {
        expected.push_back({S::None, c});
    }
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(parseKeys(QString()).empty());
}

TEST(Keys, LiteralKeystrokesTypeTheTextItself) {
    struct Case {
        QString text;
        QStringList keys;
    };
    const Case cases[] = {
        {"ab+c/=", {"a", "b", "{+}", "c", "/", "="}},
        {"abc/= (1F)", {"abc/= (1F)"}},
        {"", {}},
        {"a^b%c~d{e}f(g)", {"a{^}b{%}c{~}d{{}e{}}f(g)"}},
        {"+^\r\n", {"{+}", "{^}", "\r", "\n"}},
        {QStringLiteral("é Ä €"), {QStringLiteral("é Ä €")}},
    };
    for (const Case& c : cases) {
        const QStringList keys = literalKeystrokes(c.text);
        EXPECT_EQ(keys, c.keys) << c.text.toStdString();
        // Parsed back, the strings give the text's characters one keystroke each.
        QString typed;
        // Joining the strings and parsing them must give each character of the text back as one
        // plain keystroke with no modifiers.
        for (const KeyStroke& stroke : parseKeys(keys.join(QString()))) {
            EXPECT_EQ(stroke.special, KeyStroke::Special::None);
            EXPECT_FALSE(stroke.shift || stroke.control || stroke.alt);
            typed += stroke.character;
        }
        EXPECT_EQ(typed, c.text);
    }
}

TEST(Keys, SendKeysTypesIntoOurOwnBox) {
    QWidget window;
    TextBox box(&window);
    window.show();
    box.setFocus();
    box.setText("old text");
    // Home, then shift+End, selects "old text", and the typed "new+1" replaces it; {+} is a
    // literal plus.
    sendKeys(&box, QStringLiteral("{Home}+{End}new{+}1"));
    // yieldEvents runs any pending events before the text is read.
    yieldEvents();
    EXPECT_EQ(box.text(), QStringLiteral("new+1"));
}

} // namespace
} // namespace kavrino::toolkit
