// The Crypto Message window, driven as a user would, with scripted boxes and a fake editor.
#include <kavrino/engine/cinderfall.h>
#include <kavrino/engine/cipher.h>
#include <kavrino/engine/standard.h>
#include <kavrino/toolkit/convert.h>
#include <kavrino/toolkit/testing/doubles.h>
#include <kavrino/tools/FormMessage.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "../support/fake_navigator.h"

namespace {

using namespace kavrino;
using testsupport::FakeNavigator;
using toolkit::Icon;

// Expected text when only one of the From and To boxes is filled; the \r is part of the string the
// dialog must show.
const QString kM1 =
    QStringLiteral("Sorry you have to fill textbox both 'from' and 'to'.\rOr leave empty both of them.");
// Expected text of the box shown when decryption is tried with the wrong name or key.
const QString kM2 = QStringLiteral("Wrong PrivateKey/PublicKey, please check out Your Key.");
// Expected content of txtResult after a failed key check; decrypt() compares its return value with
// this.
const QString kFailure = QStringLiteral("This message requires appropriate key to read!!");

// Each test gets a fresh, shown and active form built over FakeServices and FakeNavigator. The
// fakes record dialogs, beeps, editor keystrokes and Save As calls, and tests read those records
// after acting.
class FormMessageTest : public ::testing::Test {
protected:
    // The window must be active before any test checks QApplication::focusWidget(). The ASSERT
    // stops the test here if activation never comes.
    void SetUp() override {
        form = std::make_unique<tools::FormMessage>(fakes.services(), navigator);
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Sends one key event per character so the box's key filter sees each one. ASCII characters go
    // through keyClick, which takes a char. Any other character, such as the é in a name, is sent
    // as Key_unknown with the character as its text.
    void typeInto(QWidget* box, const QString& text) {
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(box, c.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
    }

    // Fills the boxes as the user would and presses "Generate!".
    void generate(int mode, int format, const QString& from, const QString& to, const QString& text) {
        // Index 0 of optJenis is Encrypt and 1 is Decrypt; index 0 of OptType is Standard and 1 is
        // Cinderfall, as DesignState checks.
        click((*form->optJenis)[mode]);
        click((*form->OptType)[format]);
        // Handles the events raised by the two clicks before the boxes are filled.
        // ModeSwitchAndBack shows that a switch to Decrypt empties txtPlain and txtResult.
        QApplication::processEvents();
        // In Decrypt mode txtPrivatkey is hidden, so only the To box is filled. The key therefore
        // goes into txtKeyword for both modes.
        if (mode == 0) {
            form->txtPrivatkey->clear();
            typeInto(form->txtPrivatkey, from);
        }
        // Boxes keep their text between calls (ModeSwitchAndBack sees "Ann" survive), and typing
        // appends, so each box is cleared first. Both name boxes hold at most 15 characters.
        form->txtKeyword->clear();
        typeInto(form->txtKeyword, to);
        // The input is set rather than typed so that texts of thousands of characters stay fast.
        // cmdEncrypt follows this box's text (GenerateFollowsTheInput), so the click below only
        // acts when the text is not empty.
        form->txtPlain->setText(text);
        click(form->cmdEncrypt);
    }

    QString encrypt(int format, const QString& from, const QString& to, const QString& text) {
        generate(0, format, from, to, text);
        return form->txtResult->text();
    }

    // The from argument is ignored in mode 1; the name or key goes into txtKeyword.
    QString decrypt(int format, const QString& key, const QString& cipher) {
        generate(1, format, QString(), key, cipher);
        return form->txtResult->text();
    }

    // Declared before form, so the fakes are built first and destroyed after the form that refers
    // to them.
    toolkit::testing::FakeServices fakes;
    FakeNavigator navigator;
    std::unique_ptr<tools::FormMessage> form;
};

TEST_F(FormMessageTest, DesignState) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kavrino 1.0"));
    EXPECT_EQ(form->size(), QSize(650, 453));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);

    EXPECT_EQ(form->Frame1->title(), QStringLiteral("Action "));
    EXPECT_EQ(form->Frame2->title(), QStringLiteral("Format "));
    EXPECT_EQ((*form->optJenis)[0]->text(), QStringLiteral("Encrypt"));
    EXPECT_EQ((*form->optJenis)[1]->text(), QStringLiteral("Decrypt"));
    EXPECT_EQ((*form->OptType)[0]->text(), QStringLiteral("Standard"));
    EXPECT_EQ((*form->OptType)[1]->text(), QStringLiteral("Cinderfall"));
    // Encrypt and Standard are the selected options at start.
    EXPECT_TRUE(form->optJenis->value(0));
    EXPECT_TRUE(form->OptType->value(0));
    EXPECT_EQ((*form->optJenis)[1]->parentWidget(), form->Frame1);
    EXPECT_EQ((*form->OptType)[1]->parentWidget(), form->Frame2);

    const QString captions[] = {QStringLiteral("Plaintext :"), QStringLiteral("From :"), QStringLiteral("Output :"),
                                QStringLiteral("To :")};
    // Each label's objectName carries its index in the form "PassLabel(i)".
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(form->PassLabel[i]->text(), captions[i]);
        EXPECT_EQ(form->PassLabel[i]->objectName(), QStringLiteral("PassLabel(%1)").arg(i));
    }
    EXPECT_EQ(form->PassLabel[1]->x(), 237);
    EXPECT_EQ(form->PassLabel[3]->x(), 417);
    EXPECT_EQ(form->PassLabel[3]->y(), form->txtPrivatkey->y());
    EXPECT_EQ(form->txtPrivatkey->geometry().left(), 270);
    EXPECT_EQ(form->txtPrivatkey->width(), 110);
    EXPECT_EQ(form->txtKeyword->geometry().left(), 441);
    EXPECT_EQ(form->txtKeyword->width(), 110);
    EXPECT_EQ(form->txtKeyword->y(), form->txtPrivatkey->y());
    // Both name boxes stop at 15 characters, so a longer name typed with typeInto is cut.
    EXPECT_EQ(form->txtPrivatkey->maxLength(), 15);
    EXPECT_EQ(form->txtKeyword->maxLength(), 15);

    EXPECT_EQ(form->cmdEncrypt->text(), QStringLiteral("Generate!"));
    EXPECT_EQ(form->cmdSend->text(), QStringLiteral("Send to Notepad"));
    EXPECT_EQ(form->cmdSave->text(), QStringLiteral("Save As"));
    EXPECT_FALSE(form->cmdEncrypt->isEnabled());
    EXPECT_FALSE(form->cmdSend->isEnabled());
    EXPECT_FALSE(form->cmdSave->isEnabled());
    EXPECT_FALSE(form->txtResult->isEnabled());
    EXPECT_TRUE(form->txtPlain->text().isEmpty());
    // The first focus goes to the From box, which needs the active window set up in SetUp.
    EXPECT_EQ(QApplication::focusWidget(), form->txtPrivatkey);

    // Tab order: From, To, the input, the result.
    QWidget* const order[] = {form->txtPrivatkey, form->txtKeyword, form->txtPlain, form->txtResult};
    // txtResult is enabled only while the tab chain is walked, and is disabled again afterwards so
    // the form keeps its design state.
    form->txtResult->setEnabled(true);
    // Checks three pairs of neighbours. Each walk skips chain members that take no Tab focus or
    // are hidden, such as labels, until it reaches the next control that does.
    for (int i = 0; i + 1 < 4; ++i) {
        QWidget* next = order[i]->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible()) {
            next = next->nextInFocusChain();
        }
        EXPECT_EQ(next, order[i + 1]) << i;
    }
    form->txtResult->setEnabled(false);

    // Every control lies inside the body, clear of the tabs above and the banner below.
    for (QWidget* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect r = w->geometry();
        EXPECT_GE(r.top(), 125) << w->objectName().toStdString();
        EXPECT_LE(r.bottom(), 385) << w->objectName().toStdString();
        EXPECT_GE(r.left(), 235) << w->objectName().toStdString();
        EXPECT_LE(r.right(), 640) << w->objectName().toStdString();
    }
}

// The header is "From := Ann;" (12) + CRLF (2) + "To := Bob;" (10) + CRLF CRLF (4) = 28
// characters, and adding "Hi" gives 30.
TEST(MessageHeader, IsExact) {
    const QString header = tools::messageHeader(QStringLiteral("Ann"), QStringLiteral("Bob"));
    EXPECT_EQ(header, QStringLiteral("From := Ann;\r\nTo := Bob;\r\n\r\n"));
    EXPECT_EQ((header + QStringLiteral("Hi")).size(), 30);
}

TEST_F(FormMessageTest, EncryptThenDecryptInBothFormats) {
    struct Case {
        int format;
        QString from, to, text;
    };
    // The cases cover empty names, CRLF with symbols, non-ASCII text and a non-ASCII-free key, and
    // one-letter names, in both formats.
    const Case cases[] = {
        {0, "", "", "Hello, world"},
        {1, "", "", "Hello, world"},
        {0, "Ann", "Bob", "Two\r\nlines + symbols ^%~{}"},
        {1, "Ann", "Bob", "Two\r\nlines + symbols ^%~{}"},
        {0, "alice", "Zed9", QStringLiteral("Grüße: é Ä €")},
        {1, "x", "y", "abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " format " + std::to_string(c.format));
        const QString cipher = encrypt(c.format, c.from, c.to, c.text);
        ASSERT_FALSE(cipher.isEmpty());
        const QString plain = decrypt(c.format, c.to, cipher);
        // When a sender name was given, the decrypted text starts with the header; with no names
        // it is the text alone.
        EXPECT_EQ(plain, c.from.isEmpty() ? c.text : tools::messageHeader(c.from, c.to) + c.text);
    }
    // No round trip, including those decrypted with an empty key, may raise a dialog.
    EXPECT_TRUE(fakes.dialogs.shown.empty());
}

// Standard output must be the Base64 of the bytes of the hex string from EncryptMessage, and
// Cinderfall output the CinderfallEncode of that same hex. Only the final encoding differs between
// the formats. "0" is the group key value that GroupKeyIsReadForEveryCall treats as none.
TEST_F(FormMessageTest, ResultsAreInTheChosenFormat) {
    const QString standard = encrypt(0, "Ann", "Bob", "Hello");
    const std::string cipher =
        engine::EncryptMessage(toolkit::toAnsi(tools::messageHeader("Ann", "Bob") + "Hello"), "Bob", 0, "0");
    EXPECT_EQ(standard, toolkit::fromAnsi(engine::Base64Encode(engine::HexToBytes(cipher))));
    const QString letters = encrypt(1, "Ann", "Bob", "Hello");
    EXPECT_EQ(letters, toolkit::fromAnsi(engine::CinderfallEncode(cipher)));
}

// With either name missing, the form shows kM1 and produces no result. Send, Save and the result
// box stay disabled.
TEST_F(FormMessageTest, BothNamesOrNeither) {
    for (const auto& [from, to] : {std::pair<QString, QString>{"Ann", ""}, {"", "Bob"}}) {
        fakes.dialogs.shown.clear();
        generate(0, 0, from, to, "text");
        ASSERT_EQ(fakes.dialogs.shown.size(), 1u);
        EXPECT_EQ(fakes.dialogs.shown[0].text, kM1);
        EXPECT_EQ(fakes.dialogs.shown[0].title, QStringLiteral("Information"));
        EXPECT_EQ(fakes.dialogs.shown[0].icon, Icon::Information);
        EXPECT_EQ(fakes.dialogs.shown[0].buttons, toolkit::Buttons::Ok);
        EXPECT_TRUE(form->txtResult->text().isEmpty());
        EXPECT_FALSE(form->cmdSend->isEnabled());
        EXPECT_FALSE(form->cmdSave->isEnabled());
        EXPECT_FALSE(form->txtResult->isEnabled());
    }
}

// The keys differ from "Bob" by case, by a missing letter and by extra letters. Each one must
// fail, so the name check matches exactly and is case-sensitive.
TEST_F(FormMessageTest, WrongKeyShowsM2AndHidesTheText) {
    for (const int format : {0, 1}) {
        const QString cipher = encrypt(format, "Ann", "Bob", "secret");
        for (const QString& key :
             {QStringLiteral("bob"), QStringLiteral("Bo"), QStringLiteral("BOB"), QStringLiteral("Bobby")}) {
            SCOPED_TRACE(key.toStdString());
            fakes.dialogs.shown.clear();
            EXPECT_EQ(decrypt(format, key, cipher), kFailure);
            ASSERT_EQ(fakes.dialogs.shown.size(), 1u);
            EXPECT_EQ(fakes.dialogs.shown[0].text, kM2);
            EXPECT_EQ(fakes.dialogs.shown[0].title, QStringLiteral("Wrong Key"));
            EXPECT_EQ(fakes.dialogs.shown[0].icon, Icon::Critical);
            // After the failure box, focus returns to the key box so the user can retype. The
            // result box stays enabled because it shows kFailure.
            EXPECT_EQ(QApplication::focusWidget(), form->txtKeyword);
            EXPECT_TRUE(form->cmdSend->isEnabled());
            EXPECT_TRUE(form->cmdSave->isEnabled());
            EXPECT_TRUE(form->txtResult->isEnabled());
        }
    }
}

TEST_F(FormMessageTest, EmptyKeyNeverChecks) {
    // Ann's message to Bob read with no key: no box, and what the cipher gives is shown, wrong as it is.
    const QString cipher = encrypt(0, "Ann", "Bob", "secret");
    // The exact ciphertext is pinned, so any change in the encryption output shows up here first.
    ASSERT_EQ(cipher, QStringLiteral("a3uSdAHp0Ubbc3JOeqBQLAHp0UbbE3pWUGhQL5MbK9wAA6Nv"));
    // With an empty key no check is made, and the form shows whatever the cipher decrypts to.
    const QString plain = decrypt(0, QString(), cipher);
    EXPECT_TRUE(fakes.dialogs.shown.empty());
    // The decrypted text is compared as the hex of its ANSI bytes because it need not be readable
    // text.
    EXPECT_EQ(QByteArray::fromStdString(toolkit::toAnsi(plain)).toHex(),
              QByteArray("6f6dd8713d20be396e3bdf6d546f93093d20be39623bdc6c0d0a93096372ed66fb77"));
    // A message without names, read with no key, is its text: there is no name to find in it.
    EXPECT_EQ(decrypt(0, QString(), encrypt(0, "", "", "secret")), QStringLiteral("secret"));
    // Garbage in decrypts to something, with no box.
    EXPECT_NE(decrypt(1, QString(), QStringLiteral("not a cipher at all")), kFailure);
    EXPECT_NE(decrypt(0, QString(), QStringLiteral("!!")), kFailure);
    EXPECT_TRUE(fakes.dialogs.shown.empty());
}

// The group key in settings ("CM", "PK") is read on each encrypt and decrypt. A message made under
// "team" fails with the right name once the setting reads "0", and reads again when it is back to
// "team".
TEST_F(FormMessageTest, GroupKeyIsReadForEveryCall) {
    fakes.settings.write("CM", "PK", "team");
    const QString cipher = encrypt(0, "Ann", "Bob", "secret");
    fakes.settings.write("CM", "PK", "0");
    EXPECT_EQ(decrypt(0, "Bob", cipher), kFailure);
    fakes.settings.write("CM", "PK", "team");
    EXPECT_EQ(decrypt(0, "Bob", cipher), tools::messageHeader("Ann", "Bob") + "secret");
    // With no setting the default "0" means no group key.
    fakes.settings.values.clear();
    const QString plainCipher = encrypt(0, "", "", "x");
    EXPECT_EQ(plainCipher,
              toolkit::fromAnsi(engine::Base64Encode(engine::HexToBytes(engine::EncryptMessage("x", "", 0, "0")))));
}

TEST_F(FormMessageTest, KeyFilter) {
    form->txtKeyword->setFocus();
    // Of "aZ.9 _x", the '.', ' ' and '_' are refused with one beep each, so 4 letters and digits
    // remain and 3 beeps are counted.
    QTest::keyClicks(form->txtKeyword, "aZ.9 _x");
    EXPECT_EQ(form->txtKeyword->text(), QStringLiteral("aZ9x"));
    EXPECT_EQ(fakes.desktop.beeps, 3);
    // Backspace passes the filter without a beep.
    QTest::keyClick(form->txtKeyword, Qt::Key_Backspace);
    EXPECT_EQ(form->txtKeyword->text(), QStringLiteral("aZ9"));
    // Return and é are both refused, which raises the beep count from 3 to 5.
    QTest::keyClick(form->txtKeyword, Qt::Key_Return);
    QTest::sendKeyEvent(QTest::Click, form->txtKeyword, Qt::Key_unknown, QStringLiteral("é"), Qt::NoModifier);
    EXPECT_EQ(form->txtKeyword->text(), QStringLiteral("aZ9"));
    EXPECT_EQ(fakes.desktop.beeps, 5);
    // The sender box has no filter.
    QTest::keyClicks(form->txtPrivatkey, "a. b");
    EXPECT_EQ(form->txtPrivatkey->text(), QStringLiteral("a. b"));
    EXPECT_EQ(fakes.desktop.beeps, 5);
}

TEST_F(FormMessageTest, ModeSwitchAndBack) {
    encrypt(0, "Ann", "Bob", "secret");
    ASSERT_TRUE(form->cmdSend->isEnabled());

    // Switching to Decrypt empties both text boxes, which disables Generate. Send and Save stay
    // enabled from the earlier result. The To label becomes "Your Name/Key :" and moves left from
    // x 417 to 356.
    click((*form->optJenis)[1]);
    EXPECT_TRUE(form->txtPlain->text().isEmpty());
    EXPECT_TRUE(form->txtResult->text().isEmpty());
    EXPECT_FALSE(form->cmdEncrypt->isEnabled());
    EXPECT_TRUE(form->cmdSend->isEnabled());
    EXPECT_TRUE(form->cmdSave->isEnabled());
    EXPECT_TRUE(form->txtResult->isEnabled());
    EXPECT_EQ(form->PassLabel[0]->text(), QStringLiteral("Ciphertext :"));
    EXPECT_FALSE(form->PassLabel[1]->isVisible());
    EXPECT_EQ(form->PassLabel[3]->text(), QStringLiteral("Your Name/Key :"));
    EXPECT_EQ(form->PassLabel[3]->x(), 356);
    EXPECT_FALSE(form->txtPrivatkey->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form->txtKeyword);

    // Switching back restores the captions and position, shows the From box with the earlier "Ann"
    // still in it, and puts focus there.
    click((*form->optJenis)[0]);
    EXPECT_EQ(form->PassLabel[0]->text(), QStringLiteral("Plaintext :"));
    EXPECT_TRUE(form->PassLabel[1]->isVisible());
    EXPECT_EQ(form->PassLabel[3]->text(), QStringLiteral("To :"));
    EXPECT_EQ(form->PassLabel[3]->x(), 417);
    EXPECT_TRUE(form->txtPrivatkey->isVisible());
    EXPECT_EQ(form->txtPrivatkey->text(), QStringLiteral("Ann"));
    EXPECT_EQ(QApplication::focusWidget(), form->txtPrivatkey);
    EXPECT_TRUE(form->cmdSend->isEnabled());
    EXPECT_TRUE(form->cmdSave->isEnabled());
}

TEST_F(FormMessageTest, FormatSwitchFocusesTheInputAndConvertsNothing) {
    const QString cipher = encrypt(0, "", "", "abc");
    form->txtPlain->setText("kept");
    // Changing the format only moves focus to the input. Neither box is converted: the Standard
    // result stays as it was.
    click((*form->OptType)[1]);
    EXPECT_EQ(QApplication::focusWidget(), form->txtPlain);
    EXPECT_EQ(form->txtPlain->text(), QStringLiteral("kept"));
    EXPECT_EQ(form->txtResult->text(), cipher);
}

TEST_F(FormMessageTest, GenerateFollowsTheInput) {
    form->txtPlain->setFocus();
    // Generate is enabled while the input holds text and disabled once it is empty again.
    QTest::keyClicks(form->txtPlain, "ab");
    EXPECT_TRUE(form->cmdEncrypt->isEnabled());
    QTest::keyClick(form->txtPlain, Qt::Key_Backspace);
    QTest::keyClick(form->txtPlain, Qt::Key_Backspace);
    EXPECT_FALSE(form->cmdEncrypt->isEnabled());
}

TEST_F(FormMessageTest, FocusSelectsTheCaretLine) {
    form->txtPlain->setText("first line\r\nsecond");
    // Focus moves away and back so the form's focus-in handling runs. The caret's line is then
    // expected to be selected without its line break.
    form->txtKeyword->setFocus();
    form->txtPlain->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(form->txtPlain->textCursor().selectedText(), QStringLiteral("first line"));
}

TEST_F(FormMessageTest, SaveAsOpensTheDialog) {
    encrypt(0, "", "", "abc");
    click(form->cmdSave);
    EXPECT_EQ(navigator.saveAs, 1);
}

TEST_F(FormMessageTest, SendToEditor) {
    // A Standard result with a "+" goes character by character.
    QString result;
    // Tries up to 200 To names until the Standard (Base64) result contains a '+', because only
    // such a result exercises the escaping.
    for (int i = 0; i < 200 && !result.contains(u'+'); ++i) {
        result = encrypt(0, "Ann", QStringLiteral("Key%1").arg(i), QStringLiteral("text"));
    }
    ASSERT_TRUE(result.contains(u'+'));
    click(form->cmdSend);
    EXPECT_EQ(fakes.editor.starts, 1);
    // activate receives the value returned by start. The 7 case in the next test shows this, so
    // 4242 is the fake's default.
    EXPECT_EQ(fakes.editor.activated, std::vector<qint64>{4242});
    for (const QString& keys : fakes.editor.keys) {
        // Each '+' must go as its own "{+}" string and every other character as a one-character
        // string. Putting "{+}" back to "+" and joining the strings must rebuild the result
        // exactly.
        EXPECT_TRUE(keys == QStringLiteral("{+}") || (keys.size() == 1 && keys != QStringLiteral("+")))
            << keys.toStdString();
    }
    EXPECT_EQ(fakes.editor.keys.size(), result.size());
    EXPECT_EQ(fakes.editor.keys.join(QString()).replace("{+}", "+"), result);
    // The clipboard is cleared once for each send.
    EXPECT_EQ(fakes.desktop.clipboardClears, 1);

    // A Cinderfall result holds letters only: one string.
    fakes.editor.keys.clear();
    result = encrypt(1, "Ann", "Bob", "a + b");
    click(form->cmdSend);
    // A Cinderfall result goes to the editor as one string, even though the plaintext contains
    // '+'.
    EXPECT_EQ(fakes.editor.keys, QStringList{result});
    EXPECT_EQ(fakes.desktop.clipboardClears, 2);
}

TEST_F(FormMessageTest, SendEndsQuietlyWhenTheEditorFails) {
    encrypt(0, "", "", "abc");
    // When start returns 0, activate is never called and no keys are sent. The clipboard is still
    // cleared and no box appears.
    fakes.editor.startResult = 0;
    click(form->cmdSend);
    EXPECT_TRUE(fakes.editor.activated.empty());
    EXPECT_TRUE(fakes.editor.keys.isEmpty());
    EXPECT_EQ(fakes.desktop.clipboardClears, 1);

    // When activation fails, nothing is typed either, and the send still ends quietly.
    fakes.editor.startResult = 7;
    fakes.editor.activateResult = false;
    click(form->cmdSend);
    EXPECT_EQ(fakes.editor.activated, std::vector<qint64>{7});
    EXPECT_TRUE(fakes.editor.keys.isEmpty());
    EXPECT_EQ(fakes.desktop.clipboardClears, 2);
    EXPECT_TRUE(fakes.dialogs.shown.empty());

    // The editor's window loses the focus after five keystroke strings: nothing more is sent.
    QString result;
    for (int i = 0; i < 200 && !result.contains(u'+'); ++i) {
        result = encrypt(0, "Ann", QStringLiteral("Key%1").arg(i), QStringLiteral("text"));
    }
    ASSERT_TRUE(result.contains(u'+'));
    // No keystroke string gets through, so nothing is typed and no box appears. finishes counts 3,
    // one for each of the three sends, failures included.
    fakes.editor.activateResult = true;
    fakes.editor.focusKeptFor = 0;
    click(form->cmdSend);
    EXPECT_TRUE(fakes.editor.keys.isEmpty());
    EXPECT_EQ(fakes.desktop.clipboardClears, 3);
    EXPECT_TRUE(fakes.dialogs.shown.empty());
    EXPECT_EQ(fakes.editor.finishes, 3);
}

TEST_F(FormMessageTest, SendCutShortSaysHowManyCharactersArrived) {
    // The editor's window loses the focus after five keystroke strings: nothing more is sent, and the box counts
    // the characters that arrived.
    QString result;
    for (int i = 0; i < 200 && !result.contains(u'+'); ++i) {
        result = encrypt(0, "Ann", QStringLiteral("Key%1").arg(i), QStringLiteral("text"));
    }
    ASSERT_TRUE(result.contains(u'+'));
    // Five one-character strings arrive, "{+}" counting as one character, and the box then reports
    // 5 of the result's length.
    fakes.editor.focusKeptFor = 5;
    click(form->cmdSend);
    EXPECT_EQ(fakes.editor.keys.size(), 5);
    EXPECT_EQ(fakes.editor.keys.join(QString()).replace("{+}", "+"), result.left(5));
    ASSERT_EQ(fakes.dialogs.shown.size(), 1u);
    EXPECT_EQ(
        fakes.dialogs.shown[0].text,
        QStringLiteral("The editor received 5 of %1 characters; another window took the keyboard.").arg(result.size()));

    // A decrypted message goes as one string, cut within it; a line break is one character, as in the editor.
    fakes.dialogs.shown.clear();
    fakes.editor.focusKeptFor = -1;
    // The decrypted text goes as one string, so the cut falls at character 1234 inside it, and the
    // count is shown with an English thousands separator.
    fakes.editor.keystrokesKeptFor = 1234;
    const QString line = QStringLiteral("All work and no play makes a dull day.");
    QString text;
    // Each line is 38 characters plus CRLF, or 40, so 50 lines make exactly 2000.
    while (text.size() < 2000) {
        text += line + QStringLiteral("\r\n");
    }
    result = encrypt(0, "Ann", "Bob", text);
    decrypt(0, "Bob", result);
    const QString plain = form->txtResult->text();
    ASSERT_TRUE(plain.endsWith(text));
    click(form->cmdSend);
    ASSERT_EQ(fakes.dialogs.shown.size(), 1u);
    // The total counts each CRLF as one character. The plain text is the 28-character header plus
    // 2000, or 2028 characters, with 3 + 50 = 53 CRLFs, so the total is 1975, shown as "1,975".
    EXPECT_EQ(fakes.dialogs.shown[0].text,
              QStringLiteral("The editor received 1,234 of %1 characters; another window took the keyboard.")
                  .arg(QLocale(QLocale::English).toString(plain.size() - plain.count(QStringLiteral("\r\n")))));

    // Every character arrived: no box.
    fakes.dialogs.shown.clear();
    // Judging by this case, -1 lifts the limit; the whole text arrives and no box is shown.
    fakes.editor.keystrokesKeptFor = -1;
    click(form->cmdSend);
    EXPECT_TRUE(fakes.dialogs.shown.empty());
}

} // namespace
