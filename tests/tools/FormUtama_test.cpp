/*
 * Tests for the password window FormUtama. The window takes a character set from up to four
 * PassText boxes, each switched on by a PassCheck entry, plus a length and a maximum result count,
 * and uses either method 0 or Brute Force (index 1). cmdGenerate starts and stops a run that fills
 * List1 while Timer2 blinks lblProses. A click on cmdGenerate returns only when its run has ended.
 * Code that must act during a run hooks List1's rowsInserted and defers itself with a zero timer,
 * so it runs at the run's next yield. FakeServices scripts the random draws and records dialogs,
 * beeps and editor keystrokes for the asserts. FormUtamaPainting checks what the list actually
 * draws.
 */
#include <kavrino/tools/FormUtama.h>
#include <kavrino/tools/Passwords.h>

#include <kavrino/toolkit/testing/doubles.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "../support/fake_navigator.h"
#include "QtPrinters.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

using namespace kavrino;
using kavrino::testsupport::FakeNavigator;
using kavrino::toolkit::Icon;
using kavrino::tools::FormUtama;

namespace {

// Expected text when a run cannot reach the requested count; %1 is the number of passwords found,
// and the \r is part of the string.
QString m3(int n) {
    return QStringLiteral("Max. Result on currently methode only can be reached %1 passwords.\rPlease switch the "
                          "methode to 'Brute Force' in order to get more result.")
        .arg(n);
}

// The form is created in a member initializer after fake and navigator, so both outlive it. It is
// shown only in the tests that need it.
class FormUtamaTest : public ::testing::Test {
protected:
    // A set longer than one box can hold goes on in the second box.
    void setInputs(const QString& chars, const QString& length, const QString& maxResult, bool bruteForce = false) {
        const qsizetype inFirst = form->PassText[0]->maxLength();
        form->PassText[0]->setText(chars.left(inFirst));
        if (chars.size() > inFirst) {
            form->PassCheck->setValue(1, true);
            form->PassText[1]->setText(chars.mid(inFirst));
        }
        form->txtLength->setText(length);
        form->txtResult->setText(maxResult);
        form->OptType->setValue(bruteForce ? 1 : 0, true);
    }

    QStringList items() const {
        QStringList out;
        for (int i = 0; i < form->List1->count(); ++i) {
            out << form->List1->item(i)->text();
        }
        return out;
    }

    // Runs f once, inside the run, as soon as the list holds count items (at the run's next yield).
    void whenListReaches(int count, std::function<void()> f) {
        QObject::connect(form->List1->model(), &QAbstractItemModel::rowsInserted, form.get(),
                         [this, count, f = std::move(f), done = false]() mutable {
                             if (!done && form->List1->count() >= count) {
                                 done = true;
                                 QTimer::singleShot(0, form.get(), f);
                             }
                         });
    }

    // The state a finished run must leave: Generate captioned again, Save and Send enabled, and
    // the blink timer stopped with its label hidden.
    void expectIdleAfterRun() const {
        EXPECT_EQ(form->cmdGenerate->text(), QStringLiteral("Generate!"));
        EXPECT_TRUE(form->cmdSave->isEnabled());
        EXPECT_TRUE(form->cmdSend->isEnabled());
        EXPECT_FALSE(form->Timer2->isEnabled());
        EXPECT_TRUE(form->lblProses->isHidden());
    }

    toolkit::testing::FakeServices fake;
    FakeNavigator navigator;
    std::unique_ptr<FormUtama> form = std::make_unique<FormUtama>(fake.services(), navigator);
};

// Only the first character box starts checked and enabled, and PassText[3] holds 10 characters.
// Length defaults to "6" (2 characters at most), the max result to "10" (4 at most), and Timer2
// ticks every 100 ms.
TEST_F(FormUtamaTest, DesignState) {
    EXPECT_EQ(form->size(), QSize(650, 453));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kavrino 1.0"));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    const char* captions[] = {"Text 1", "Text 2", "Other characters", "Other Numerics"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ((*form->PassCheck)[i]->text(), QLatin1String(captions[i]));
        EXPECT_EQ(form->PassCheck->value(i), i == 0);
        EXPECT_EQ(form->PassText[i]->isEnabled(), i == 0);
        EXPECT_TRUE(form->PassText[i]->text().isEmpty());
        EXPECT_EQ(form->PassText[i]->objectName(), QStringLiteral("PassText(%1)").arg(i));
    }
    EXPECT_EQ(form->PassText[3]->maxLength(), 10);
    EXPECT_TRUE(form->OptType->value(0));
    EXPECT_EQ((*form->OptType)[1]->text(), QStringLiteral("Brute Force"));
    EXPECT_FALSE(form->chkCRC32->isChecked());
    EXPECT_EQ(form->chkCRC32->text(), QStringLiteral("Encrypt by CRC-32"));
    EXPECT_EQ(form->txtLength->text(), QStringLiteral("6"));
    EXPECT_EQ(form->txtLength->maxLength(), 2);
    EXPECT_EQ(form->txtResult->text(), QStringLiteral("10"));
    EXPECT_EQ(form->txtResult->maxLength(), 4);
    EXPECT_EQ(form->List1->count(), 0);
    EXPECT_EQ(form->cmdGenerate->text(), QStringLiteral("Generate!"));
    for (QPushButton* b : {form->cmdGenerate, form->cmdSend, form->cmdSave}) {
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    EXPECT_TRUE(form->lblProses->isHidden());
    EXPECT_EQ(form->lblProses->text(), QStringLiteral("Please Wait.."));
    EXPECT_FALSE(form->Timer2->isEnabled());
    EXPECT_EQ(form->Timer2->interval(), 100);
}

TEST_F(FormUtamaTest, ControlsLeaveTheChromeFree) {
    // Spans x 235..640 and y 125..385 (235 + 406 - 1 and 125 + 261 - 1); QRect::contains requires
    // the whole geometry inside.
    const QRect body(235, 125, 406, 261); // between the tab strip and the banner
    for (QWidget* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        EXPECT_TRUE(body.contains(w->geometry())) << w->objectName().toStdString();
    }
}

TEST_F(FormUtamaTest, DefaultsGiveTenDistinctStreamPasswords) {
    // Fixes the draws of a password's pieces: each piece is where it starts in the set and how many characters
    // it takes (both from 1; cut at the set's end and at the password's length).
    const auto drawPieces = [this](std::initializer_list<std::pair<int, int>> pieces) {
        for (const auto& [from, length] : pieces) {
            fake.random.queued.push_back((from - 1) / 10.0 + 0.02);
            fake.random.queued.push_back((length - 1) / 10.0 + 0.02);
        }
    };
    drawPieces({{1, 6}});
    drawPieces({{5, 6}});
    // Traced on "abcdefghij": "cde" + "hij" gives "cdehij", and {10, 1}, {1, 5} give "j" +
    // "abcde".
    drawPieces({{3, 3}, {8, 3}});
    drawPieces({{10, 1}, {1, 5}});
    // Asks for 9 from 'h' but gets "hij" as the set ends, then "bcd", making "hijbcd".
    drawPieces({{8, 9}, {2, 3}}); // the first piece ends with the set
    drawPieces({{4, 10}});        // cut to six
    // Three pieces of "ab" make "ababab"; the next "abcdef" repeats the first password and adds no
    // item.
    drawPieces({{1, 2}, {1, 2}, {1, 2}});
    drawPieces({{1, 6}}); // a duplicate, skipped
    drawPieces({{2, 6}});
    // "fghij" + "a" gives "fghija"; then "defghi" repeats and "ghij" + "ij" gives "ghijij", the
    // tenth item.
    drawPieces({{6, 5}, {1, 1}});
    drawPieces({{4, 6}}); // a duplicate, skipped
    drawPieces({{7, 4}, {9, 2}});
    form->PassText[0]->setText(QStringLiteral("abcdefghij"));
    ASSERT_TRUE(form->cmdGenerate->isEnabled());
    form->cmdGenerate->click();

    EXPECT_EQ(items(), (QStringList{"abcdef", "efghij", "cdehij", "jabcde", "hijbcd", "defghi", "ababab", "bcdefg",
                                    "fghija", "ghijij"}));
    // An empty queue shows that each password used exactly the draws queued for it.
    EXPECT_TRUE(fake.random.queued.empty());
    expectIdleAfterRun();
    EXPECT_TRUE(fake.dialogs.shown.empty());
    // A run that reaches its target leaves txtResult as typed.
    EXPECT_EQ(form->txtResult->text(), QStringLiteral("10"));

    // A second run starts afresh: the list is emptied and a password of the first run counts as new.
    drawPieces({{1, 6}});
    form->cmdGenerate->click();
    const QStringList second = items();
    ASSERT_EQ(second.size(), 10);
    EXPECT_EQ(second.first(), QStringLiteral("abcdef"));
    EXPECT_EQ(QSet<QString>(second.begin(), second.end()).size(), 10);
    for (const QString& pw : second) {
        EXPECT_EQ(pw.size(), 6);
    }
}

TEST_F(FormUtamaTest, LengthZeroEndsWithTheDuplicateMessage) {
    // With length 0 every password is empty. The run ends with m3(0), adds no item, and writes the
    // reached count, 0, back into txtResult.
    setInputs(QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("10"));
    form->cmdGenerate->click();

    ASSERT_EQ(fake.dialogs.shown.size(), 1u);
    EXPECT_EQ(fake.dialogs.shown[0].text, m3(0));
    EXPECT_EQ(fake.dialogs.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(fake.dialogs.shown[0].icon, Icon::Information);
    EXPECT_EQ(fake.dialogs.shown[0].buttons, toolkit::Buttons::Ok);
    EXPECT_EQ(form->List1->count(), 0);
    EXPECT_EQ(form->txtResult->text(), QStringLiteral("0"));
    expectIdleAfterRun();
}

// Runs the one-character case with method 0 (false) and Brute Force (true).
class SmallSetTest : public FormUtamaTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SmallSetTest, OneItemThenTheDuplicateMessage) {
    // A set of "a" with length 1 allows only one password, so both methods stop at one item with
    // m3(1) and write "1" into txtResult.
    setInputs(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("5"), GetParam());
    form->cmdGenerate->click();

    EXPECT_EQ(items(), QStringList{QStringLiteral("a")});
    ASSERT_EQ(fake.dialogs.shown.size(), 1u);
    EXPECT_EQ(fake.dialogs.shown[0].text, m3(1));
    EXPECT_EQ(form->txtResult->text(), QStringLiteral("1"));
    expectIdleAfterRun();
}

INSTANTIATE_TEST_SUITE_P(BothMethods, SmallSetTest, ::testing::Values(false, true),
                         [](const auto& testInfo) { return testInfo.param ? "BruteForce" : "Stream"; });

TEST_F(FormUtamaTest, CrcSuffixAndDuplicatesOnBarePasswords) {
    setInputs(QStringLiteral("abc"), QStringLiteral("1"), QStringLiteral("3"), true);
    form->chkCRC32->setChecked(true);
    // The five draws give a, a (repeat, skipped), b, a (skipped), c. All five are consumed for
    // three items, so duplicates are found on the bare password before the CRC-32 suffix is added.
    fake.random.queued = {0.0, 0.0, 0.5, 0.0, 0.9};
    form->cmdGenerate->click();

    // CRC-32 of "c" is 06B9DF6F: no leading zero.
    EXPECT_EQ(items(), QStringList({"a (E8B7BE43)", "b (71BEEFF9)", "c (6B9DF6F)"}));
    EXPECT_EQ(fake.random.draws, 5);
}

TEST_F(FormUtamaTest, FractionalMaxResultMakesTwo) {
    // A maximum of "2.5" yields two passwords, counts as reached (no box) and stays as typed.
    setInputs(QStringLiteral("abcdefghij"), QStringLiteral("4"), QStringLiteral("2.5"), true);
    form->cmdGenerate->click();
    EXPECT_EQ(form->List1->count(), 2);
    EXPECT_TRUE(fake.dialogs.shown.empty());
    EXPECT_EQ(form->txtResult->text(), QStringLiteral("2.5"));
    expectIdleAfterRun();
}

TEST_F(FormUtamaTest, StopDuringARunLeavesAtMostOneMore) {
    setInputs(QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789"), QStringLiteral("16"), QStringLiteral("9999"),
              true);
    int atStop = -1;
    bool runningAtStop = false;
    // Clicks Stop from inside the run once 3 items are listed. It first checks that the run shows
    // "Stop" and that the blink timer is going.
    whenListReaches(3, [&] {
        runningAtStop = form->cmdGenerate->text() == QStringLiteral("Stop") && form->Timer2->isEnabled();
        QTest::mouseClick(form->cmdGenerate, Qt::LeftButton);
        atStop = form->List1->count();
    });
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTest::mouseClick(form->cmdGenerate, Qt::LeftButton);

    EXPECT_TRUE(runningAtStop);
    ASSERT_GE(atStop, 3);
    // Only the password already being drawn at the Stop may still be added.
    EXPECT_LE(form->List1->count(), atStop + 1);
    EXPECT_LT(form->List1->count(), 9999);
    expectIdleAfterRun();
    EXPECT_TRUE(fake.dialogs.shown.empty());
}

// A Stop and a new "Generate!" both handled while the stopped run still draws its last password (a quick
// double click): that password belongs to the old run and never joins the new run's list.
TEST_F(FormUtamaTest, NewRunStartedDuringTheStoppedRunsLastPasswordKeepsItsOwnList) {
    setInputs(QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789"), QStringLiteral("99"), QStringLiteral("9999"),
              true);
    QStringList newRun;
    // The Stop must land inside a password. With length 99 each password of this Brute Force run
    // takes 99 draws, so a multiple of 99 means the run is between passwords. For example, after 2
    // passwords there are 198 draws, and the call is deferred to the next yield.
    std::function<void()> stopAndStartAgain = [&] {
        // Only inside a password under way: every password of the old run is 99 draws.
        if (fake.random.draws % 99 == 0) {
            QTimer::singleShot(0, form.get(), stopAndStartAgain);
            return;
        }
        form->cmdGenerate->click(); // Stop
        form->txtResult->setText(QStringLiteral("3"));
        // This click runs a complete new run of 3 inside the old run's yield. When control
        // returns, the old run finishes its last password, which must not reach the new list.
        form->cmdGenerate->click(); // Generate! again, a whole run inside the old one
        newRun = items();
    };
    whenListReaches(2, stopAndStartAgain);
    form->cmdGenerate->click();

    ASSERT_EQ(newRun.size(), 3);
    EXPECT_EQ(items(), newRun);
    expectIdleAfterRun();
}

TEST_F(FormUtamaTest, EnablingRuleAppliesAlsoDuringARun) {
    setInputs(QStringLiteral("abcdefghij"), QStringLiteral("8"), QStringLiteral("9999"), true);
    bool disabledInRun = false;
    bool enabledAgain = false;
    whenListReaches(2, [&] {
        // Unchecking the only set empties and disables its box, so Generate is disabled even while
        // the run shows Stop.
        form->PassCheck->setValue(0, false); // empties and disables its box
        disabledInRun = !form->cmdGenerate->isEnabled();
        form->PassCheck->setValue(1, true);
        // A single blank counts as content, so Generate becomes enabled again, and the click that
        // follows stops the run.
        form->PassText[1]->setText(QStringLiteral(" "));
        enabledAgain = form->cmdGenerate->isEnabled();
        form->cmdGenerate->click();
    });
    form->cmdGenerate->click();

    EXPECT_TRUE(disabledInRun);
    EXPECT_TRUE(enabledAgain);
    EXPECT_TRUE(form->PassText[0]->text().isEmpty());
    EXPECT_FALSE(form->PassText[0]->isEnabled());
    // The run kept the set it started with.
    for (const QString& pw : items()) {
        EXPECT_EQ(pw.size(), 8);
        EXPECT_FALSE(pw.contains(u' '));
    }
    expectIdleAfterRun();
}

TEST_F(FormUtamaTest, EnablingRule) {
    EXPECT_FALSE(form->cmdGenerate->isEnabled());
    // Generate needs at least one checked box with text, even a blank, and a non-empty length.
    form->PassText[0]->setText(QStringLiteral(" "));
    EXPECT_TRUE(form->cmdGenerate->isEnabled()) << "a blank counts";
    form->txtLength->setText(QString());
    EXPECT_FALSE(form->cmdGenerate->isEnabled());
    form->txtLength->setText(QStringLiteral("3"));
    EXPECT_TRUE(form->cmdGenerate->isEnabled());
    form->PassCheck->setValue(0, false);
    EXPECT_TRUE(form->PassText[0]->text().isEmpty());
    EXPECT_FALSE(form->PassText[0]->isEnabled());
    EXPECT_FALSE(form->cmdGenerate->isEnabled());
    form->PassCheck->setValue(3, true);
    EXPECT_TRUE(form->PassText[3]->isEnabled());
    form->PassText[3]->setText(QStringLiteral("7"));
    EXPECT_TRUE(form->cmdGenerate->isEnabled());
}

TEST_F(FormUtamaTest, CheckingABoxFocusesItAndFocusSelectsItsText) {
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Checking a box enables it and gives it focus.
    QTest::mouseClick((*form->PassCheck)[2], Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->PassText[2]->isEnabled());
    EXPECT_TRUE(form->PassText[2]->hasFocus());

    QTest::keyClicks(form->PassText[2], QStringLiteral("xyz"));
    // Focus moves away and back; on return the box's whole text is selected.
    form->PassText[0]->setFocus();
    form->PassText[2]->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->PassText[2]->selectedText(), QStringLiteral("xyz"));

    // Unchecking empties the box as well as disabling it.
    QTest::mouseClick((*form->PassCheck)[2], Qt::LeftButton);
    EXPECT_TRUE(form->PassText[2]->text().isEmpty());
    EXPECT_FALSE(form->PassText[2]->isEnabled());
}

struct FilterCase {
    const char* name;
    // Indexes 0..3 refer to PassText and 4 to txtLength.
    int box; // 0..3 a character box, 4 the length box
    const char* typed;
    const char* kept;
};

// Gives gtest the case name to print, so reports show the case rather than raw bytes.
void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyFilterTest : public FormUtamaTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(KeyFilterTest, DropsSilently) {
    const FilterCase& c = GetParam();
    toolkit::TextBox* box = c.box == 4 ? form->txtLength : form->PassText[c.box];
    // Enables the box under test; txtLength needs no check, so its case re-checks box 0, which is
    // checked by default.
    form->PassCheck->setValue(c.box < 4 ? c.box : 0, true);
    box->clear();
    QTest::keyClicks(box, QLatin1String(c.typed));
    EXPECT_EQ(box->text(), QLatin1String(c.kept));
    // Unlike the key box of the message window, these filters drop characters without beeping.
    EXPECT_EQ(fake.desktop.beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(Boxes, KeyFilterTest,
                         ::testing::Values(FilterCase{"OtherNumerics", 3, "1a 2:;!/Z9", "12:!/9"},
                                           FilterCase{"OtherNumericsMaxLength", 3, "123456789012", "1234567890"},
                                           FilterCase{"Length", 4, "a 1", "1"},
                                           FilterCase{"LengthPunctuation", 4, "-5", "-5"},
                                           FilterCase{"LengthMaxLength", 4, "123", "12"},
                                           FilterCase{"Text1HasNoFilter", 0, "a b;Z", "a b;Z"},
                                           FilterCase{"OtherCharactersHasNoFilter", 2, "x y", "x y"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(FormUtamaTest, BackspacePassesTheFilter) {
    // txtLength starts as "6", and typing appends, so it reads "62".
    QTest::keyClicks(form->txtLength, QStringLiteral("2"));
    EXPECT_EQ(form->txtLength->text(), QStringLiteral("62"));
    QTest::keyClick(form->txtLength, Qt::Key_Backspace);
    EXPECT_EQ(form->txtLength->text(), QStringLiteral("6"));
}

struct RefusedCase {
    const char* name;
    QString chars, length, maxResult;
    bool bruteForce;
    const char* mentions;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedRunTest : public FormUtamaTest, public ::testing::WithParamInterface<RefusedCase> {};

// The item added beforehand shows that a refused run leaves the old list untouched. The test also
// expects no random draws and no change of state: no run ended, so Save stays disabled.
TEST_P(RefusedRunTest, DoesNotStart) {
    const RefusedCase& c = GetParam();
    form->List1->addItem(QStringLiteral("earlier"));
    setInputs(c.chars, c.length, c.maxResult, c.bruteForce);
    ASSERT_TRUE(form->cmdGenerate->isEnabled());
    form->cmdGenerate->click();

    ASSERT_EQ(fake.dialogs.shown.size(), 1u);
    EXPECT_EQ(fake.dialogs.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(fake.dialogs.shown[0].icon, Icon::Information);
    EXPECT_TRUE(fake.dialogs.shown[0].text.contains(QLatin1String(c.mentions)))
        << fake.dialogs.shown[0].text.toStdString();
    EXPECT_EQ(items(), QStringList{QStringLiteral("earlier")});
    EXPECT_EQ(fake.random.draws, 0);
    EXPECT_EQ(form->cmdGenerate->text(), QStringLiteral("Generate!"));
    EXPECT_FALSE(form->Timer2->isEnabled());
    EXPECT_FALSE(form->cmdSave->isEnabled()) << "no run ended";
    EXPECT_EQ(form->txtResult->text(), c.maxResult);
}

INSTANTIATE_TEST_SUITE_P(Inputs, RefusedRunTest,
                         ::testing::Values(RefusedCase{"MaxResultEmpty", "abc", "6", "", false, "Max. Result"},
                                           RefusedCase{"MaxResultZero", "abc", "6", "0", false, "Max. Result"},
                                           RefusedCase{"MaxResultNegative", "abc", "6", "-5", true, "Max. Result"},
                                           RefusedCase{"MaxResultText", "abc", "6", "ten", false, "Max. Result"},
                                           RefusedCase{"LengthFraction", "abc", ".5", "10", true, "Length"},
                                           RefusedCase{"LengthNegative", "abc", "-1", "10", false, "Length"},
                                           RefusedCase{"OnlyBlanks", "   ", "6", "10", false, "no characters"},
                                           RefusedCase{"StreamSetTooLong", QString(255, u'q'), "6", "10", false, "254"},
                                           RefusedCase{"BruteForceSetTooLong", QString(32768, u'q'), "6", "10", true,
                                                       "32767"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(FormUtamaTest, LengthTypedDuringABruteForceRunAppliesAtOnce) {
    setInputs(QStringLiteral("abcdefghij"), QStringLiteral("8"), QStringLiteral("9999"), true);
    // After two 8-character items, the length is set to 3; at 400 items the run is stopped.
    whenListReaches(2, [&] { form->txtLength->setText(QStringLiteral("3")); });
    whenListReaches(400, [&] { form->cmdGenerate->click(); });
    form->cmdGenerate->click();

    const QStringList list = items();
    ASSERT_GE(list.size(), 400);
    EXPECT_EQ(list[0].size(), 8);
    EXPECT_EQ(list[1].size(), 8);
    const qsizetype firstShort = list.indexOf(QRegularExpression(QStringLiteral("^.{3}$")));
    ASSERT_GE(firstShort, 2);
    // Every item before the first short one has 8 characters and every item from it on has 3, so
    // the change takes effect from one password to the next and never goes back.
    for (qsizetype i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].size(), i < firstShort ? 8 : 3) << i;
    }
}

TEST_F(FormUtamaTest, BlinksWhileRunning) {
    // Each direct call toggles lblProses once: the first shows it and the second hides it.
    form->Timer2_Timer();
    EXPECT_FALSE(form->lblProses->isHidden());
    form->Timer2_Timer();
    EXPECT_TRUE(form->lblProses->isHidden());

    setInputs(QStringLiteral("abcdefghij"), QStringLiteral("16"), QStringLiteral("9999"), true);
    int ticks = 0;
    bool shown = false;
    QObject::connect(form->Timer2, &toolkit::Timer::tick, form.get(), [&] {
        ++ticks;
        shown = shown || !form->lblProses->isHidden();
    });
    whenListReaches(2, [&] {
        // Waiting 350 ms inside a run's yield lets the 100 ms timer tick several times before the
        // Stop click.
        QTest::qWait(350);
        form->cmdGenerate->click();
    });
    form->cmdGenerate->click();
    EXPECT_GE(ticks, 2);
    EXPECT_TRUE(shown);
    expectIdleAfterRun();
}

TEST_F(FormUtamaTest, SaveAsOpensTheDialog) {
    form->cmdSave->setEnabled(true);
    form->cmdSave->click();
    EXPECT_EQ(navigator.saveAs, 1);
    EXPECT_EQ(navigator.openFile, 0);
}

TEST_F(FormUtamaTest, SendToNotepadTypesEveryItem) {
    // The items test escaping: "(12)" passes through, "+" is split into its own "{+}", "^" is
    // escaped inside its string, and an empty item gives only {Enter}.
    form->List1->addItems({QStringLiteral("ab (12)"), QStringLiteral("a+b"), QString(), QStringLiteral("x^y")});
    form->cmdSend->setEnabled(true);
    form->cmdSend->click();

    EXPECT_EQ(fake.editor.starts, 1);
    EXPECT_EQ(fake.editor.activated, std::vector<qint64>{4242});
    EXPECT_EQ(fake.editor.keys,
              QStringList({"ab (12)", "{Enter}", "a", "{+}", "b", "{Enter}", "{Enter}", "x{^}y", "{Enter}"}));
    // The row being typed is selected as sending goes on, which leaves the last row current.
    EXPECT_EQ(form->List1->currentRow(), 3);
    EXPECT_EQ(fake.desktop.clipboardClears, 1);
    EXPECT_TRUE(fake.dialogs.shown.empty());
}

TEST_F(FormUtamaTest, SendToNotepadFailsSilently) {
    form->List1->addItem(QStringLiteral("ab"));
    // A failed start and a failed activation each end without keystrokes or a box, but each still
    // clears the clipboard.
    fake.editor.startResult = 0;
    form->cmdSend_Click();
    fake.editor.startResult = 7;
    fake.editor.activateResult = false;
    form->cmdSend_Click();

    EXPECT_EQ(fake.editor.starts, 2);
    EXPECT_EQ(fake.editor.activated, std::vector<qint64>{7});
    EXPECT_TRUE(fake.editor.keys.isEmpty());
    EXPECT_EQ(fake.desktop.clipboardClears, 2);
    EXPECT_TRUE(fake.dialogs.shown.empty());
}

TEST_F(FormUtamaTest, SendToNotepadStopsWhenTheEditorLosesTheFocus) {
    form->List1->addItems({QStringLiteral("ab"), QStringLiteral("cd"), QStringLiteral("ef")});
    // After "ab", "{Enter}", "cd" the focus is gone. Row 1 is current, and only one line arrived
    // whole because "cd" lacks its Enter.
    fake.editor.focusKeptFor = 3;
    form->cmdSend_Click();

    EXPECT_EQ(fake.editor.keys, QStringList({"ab", "{Enter}", "cd"}));
    EXPECT_EQ(form->List1->currentRow(), 1);
    EXPECT_EQ(fake.desktop.clipboardClears, 1);
    EXPECT_EQ(fake.editor.finishes, 1);
    // A partial list must not pass for the whole one: the box counts the lines that arrived whole.
    ASSERT_EQ(fake.dialogs.shown.size(), 1u);
    EXPECT_EQ(fake.dialogs.shown[0].text,
              QStringLiteral("The editor received 1 of 3 lines; another window took the keyboard."));
    EXPECT_EQ(fake.dialogs.shown[0].buttons, toolkit::Buttons::Ok);
    EXPECT_EQ(fake.dialogs.shown[0].icon, toolkit::Icon::Information);
}

TEST_F(FormUtamaTest, SendToNotepadCountsTheLinesThatArrived) {
    // 3,000 passwords, each "xxxxxxx (CRC)" and a Return; the focus goes after some keystrokes.
    QStringList items;
    for (int i = 0; i < 3000; ++i) {
        items << QStringLiteral("p%1 (ABCD)").arg(i, 5, 10, QLatin1Char('0'));
    }
    form->List1->addItems(items);
    // Each item, such as "p00000 (ABCD)", is 13 keystrokes, and its Enter makes 14.
    const qint64 perLine = items[0].size() + 1;
    struct Case {
        qint64 keptFor;  // keystrokes that reach the editor
        const char* box; // nullptr: no box
    };
    const Case cases[] = {
        {0, nullptr}, // nothing typed: quiet, as a failed start
        {5, "The editor received 0 of 3,000 lines; another window took the keyboard."}, // part of the first line
        {perLine * 1649 + 3, "The editor received 1,649 of 3,000 lines; another window took the keyboard."},
        {perLine * 2999, "The editor received 2,999 of 3,000 lines; another window took the keyboard."},
        {perLine * 3000, nullptr}, // the whole list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keptFor);
        fake.dialogs.shown.clear();
        fake.editor.keys.clear();
        fake.editor.keystrokesKeptFor = c.keptFor;
        form->cmdSend_Click();
        if (c.box == nullptr) {
            EXPECT_TRUE(fake.dialogs.shown.empty());
        } else {
            ASSERT_EQ(fake.dialogs.shown.size(), 1u);
            EXPECT_EQ(fake.dialogs.shown[0].text, QString::fromLatin1(c.box));
        }
    }
    // finishes counts 5, one per send, quiet ones included.
    EXPECT_EQ(fake.editor.finishes, 5);
}

TEST_F(FormUtamaTest, WindowGoneDuringARun) {
    // The form is destroyed from inside its own run. The test passes if cmdGenerate_Click returns
    // through the raw pointer without using the freed window.
    setInputs(QStringLiteral("abcdefghij"), QStringLiteral("8"), QStringLiteral("9999"), true);
    FormUtama* raw = form.get();
    whenListReaches(2, [&] { form.reset(); });
    raw->cmdGenerate_Click();
    EXPECT_EQ(form, nullptr);
}

} // namespace

namespace {

// Pixels of the list's viewport that are not its background: the items' text.
int inkIn(QListWidget& list) {
    // Counts the pixels of the viewport grab that differ from the palette's Base colour; an empty
    // list gives 0.
    const QImage image = list.viewport()->grab().toImage();
    const QRgb base = list.viewport()->palette().color(QPalette::Base).rgb();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ink += image.pixel(x, y) != base ? 1 : 0;
        }
    }
    return ink;
}

// The number of items the list held each time its viewport was drawn.
class PaintLog : public QObject {
public:
    // Records the item count each time the viewport gets a paint event. Returning false lets the
    // paint go ahead.
    explicit PaintLog(QListWidget& list) : list_(list) { list.viewport()->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            drawnWith.push_back(list_.count());
        }
        return false;
    }
    std::vector<int> drawnWith;

private:
    QListWidget& list_;
};

// A message box that looks at the list when it goes up.
class LookingDialogs : public toolkit::testing::ScriptedDialogs {
public:
    // Calls look before the scripted answer, so a test can sample the list while the box is up.
    toolkit::Answer msgBox(const QString& text, toolkit::Buttons buttons, toolkit::Icon icon,
                           const QString& title) override {
        if (look) {
            look();
        }
        return ScriptedDialogs::msgBox(text, buttons, icon, title);
    }
    std::function<void()> look;
};

// Builds the form over FakeServices with LookingDialogs in place of the fake dialogs. dialogs and
// services are declared before form, and log after it because it needs form.List1.
class FormUtamaPainting : public ::testing::Test {
protected:
    void SetUp() override {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    toolkit::testing::FakeServices fake;
    LookingDialogs dialogs;
    toolkit::Services services{dialogs,     fake.clock,   fake.random,      fake.settings,
                               fake.editor, fake.desktop, fake.windowShapes};
    FakeNavigator navigator;
    FormUtama form{services, navigator};
    PaintLog log{*form.List1};
};

} // namespace

TEST_F(FormUtamaPainting, TheListIsDrawnWithItsItemsBeforeTheDuplicateMessageGoesUp) {
    // Three characters at length 1 give only three passwords, so a maximum of 50 ends in the
    // duplicate message with 3 items.
    form.PassText[0]->setText(QStringLiteral("abc"));
    form.txtLength->setText(QStringLiteral("1"));
    form.txtResult->setText(QStringLiteral("50"));
    std::vector<int> drawnBeforeBox;
    int inkDuringBox = -1;
    dialogs.look = [&] {
        drawnBeforeBox = log.drawnWith;
        inkDuringBox = inkIn(*form.List1);
    };
    form.cmdGenerate->click();
    ASSERT_EQ(form.List1->count(), 3);
    ASSERT_FALSE(drawnBeforeBox.empty());
    // The last paint before the box must already show all 3 items. The grab must also show at
    // least some text pixels.
    EXPECT_EQ(drawnBeforeBox.back(), 3) << "the screen still shows an older list while the box is up";
    EXPECT_GT(inkDuringBox, 30);
}

TEST_F(FormUtamaPainting, EveryBlinkOfARunDrawsTheListAsItIsThen) {
    form.PassText[0]->setText(QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    form.txtLength->setText(QStringLiteral("12"));
    form.txtResult->setText(QStringLiteral("40"));
    form.OptType->setValue(1, true);
    int countAtBlink = -1;
    std::vector<int> drawnAtBlink;
    QObject::connect(form.List1->model(), &QAbstractItemModel::rowsInserted, &form, [&] {
        // At 20 items the test makes one blink by calling Timer2_Timer directly. It expects that
        // blink to paint the list exactly once, holding 20 items.
        if (countAtBlink < 0 && form.List1->count() == 20) {
            countAtBlink = 20;
            log.drawnWith.clear();
            form.Timer2_Timer(); // the 100 ms tick, as it comes during the run
            drawnAtBlink = log.drawnWith;
        }
    });
    form.cmdGenerate->click();
    ASSERT_EQ(countAtBlink, 20);
    EXPECT_EQ(drawnAtBlink, std::vector<int>{20});
}

TEST_F(FormUtamaPainting, TheListOnScreenShowsItsItemsDuringARun) {
    form.PassText[0]->setText(QStringLiteral("abcdefghijklmnop"));
    form.txtLength->setText(QStringLiteral("40"));
    form.txtResult->setText(QStringLiteral("5000"));
    form.OptType->setValue(1, true);
    // Once the run has gone on for a while, wait for the next time the list is drawn inside one of its yields,
    // then look at what went to the screen.
    int paints = 0;
    struct Counter : QObject {
        int& paints;
        explicit Counter(int& p) : paints(p) {}
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter(paints);
    form.List1->viewport()->installEventFilter(&counter);
    int paintsAtStart = -1;
    int ink = -1;
    QObject::connect(form.List1->model(), &QAbstractItemModel::rowsInserted, &form, [&] {
        // At 50 items the test asks for a repaint, then waits for a later insertion that comes
        // after a paint. It grabs that part of the real window from the screen, counts its text
        // pixels and stops the run.
        if (form.List1->count() == 50) {
            paintsAtStart = paints;
            form.List1->viewport()->update();
        } else if (paintsAtStart >= 0 && ink < 0 && paints > paintsAtStart) {
            const QPoint at = form.List1->viewport()->mapTo(&form, QPoint(0, 0));
            const QImage shown = form.screen()
                                     ->grabWindow(form.winId(), at.x(), at.y(), form.List1->viewport()->width(),
                                                  form.List1->viewport()->height())
                                     .toImage();
            const QRgb base = form.List1->viewport()->palette().color(QPalette::Base).rgb();
            ink = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    ink += shown.pixel(x, y) != base ? 1 : 0;
                }
            }
            form.cmdGenerate->click(); // stop: enough seen
        }
    });
    form.cmdGenerate->click();
    ASSERT_GE(ink, 0) << "the list was not drawn during the run";
    // More than 100 text pixels on screen show that the list was not drawn blank during the run.
    EXPECT_GT(ink, 100) << "the list was drawn blank during the run";
}
