// The text boxes against the clipboard and the characters they carry: a paste of nothing changes nothing, a
// one-line box never takes a line break, the program's own texts come back exact, long runs wrap anywhere.
#include <kavrino/toolkit/controls.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace kavrino::toolkit {
namespace {

// U+00A0, the non-breaking space; the tests check that it is neither lost nor turned into a plain
// space.
const QChar kNbsp(0x00A0);

// What a clipboard may hold that is no text.
struct NoText {
    // Names the case in the SCOPED_TRACE output.
    const char* name;
    // Builds a fresh QMimeData at each call, because the clipboard takes ownership of every object
    // set on it.
    std::function<QMimeData*()> make;
};

// Three kinds of content that a paste must treat as nothing: no formats, only an image, and only a
// list of files.
const NoText kNoTexts[] = {
    {"empty", [] { return new QMimeData; }},
    {"image only",
     [] {
         auto* data = new QMimeData;
         QImage image(4, 4, QImage::Format_RGB32);
         image.fill(Qt::red);
         data->setImageData(image);
         return data;
     }},
    {"file list only",
     [] {
         auto* data = new QMimeData;
         data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")), QUrl::fromLocalFile("/tmp/b.txt")});
         return data;
     }},
};

// From here on the clipboard owns data, so callers never delete it.
void setClipboard(QMimeData* data) {
    QGuiApplication::clipboard()->setMimeData(data);
}

void setClipboardText(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    setClipboard(data);
}

// Picks the context menu's Paste as soon as the menu is open.
void pasteFromContextMenu(QWidget* box) {
    // picked is captured by reference. This holds because the timer fires before this function
    // returns, either inside the menu's loop or in the qWait below.
    bool picked = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        // The Paste entry is found by its object name rather than by its label.
        auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
        ASSERT_NE(paste, nullptr);
        paste->trigger();
        // The menu is closed after the trigger, so no popup is left open for the next paste.
        menu->close();
        picked = true;
    });
    // A scroll area takes the mouse's menu through its viewport.
    auto* area = qobject_cast<QAbstractScrollArea*>(box);
    QWidget* target = area != nullptr ? area->viewport() : box;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(target, &event);
    // The 20 ms give the timer and the paste time to run before picked is checked.
    QTest::qWait(20);
    EXPECT_TRUE(picked);
}

// Every gesture that pastes the clipboard from the keyboard.
void pasteByKeys(QWidget* box) {
    // Both the Ctrl+V and the Shift+Insert gestures are sent, and each must leave the box as the
    // test expects.
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
}

TEST(TextBoxes, APasteOfNothingChangesNoBox) {
    QWidget window;
    TextBox line(&window);
    MultiLineTextBox lines(&window);
    lines.move(0, 40);
    window.show();
    line.setText(QStringLiteral("kept"));
    lines.setText(QStringLiteral("kept\r\ntoo"));
    line.selectAll(); // a paste of nothing does not even remove the selection
    // Each kind of content is tried with both key gestures and the context menu on both boxes.
    // Afterwards the boxes must still hold their text, and the multi-line box must report nothing
    // to paste.
    for (const NoText& clip : kNoTexts) {
        SCOPED_TRACE(clip.name);
        setClipboard(clip.make());
        pasteByKeys(&line);
        pasteByKeys(&lines);
        pasteFromContextMenu(&line);
        pasteFromContextMenu(&lines);
        EXPECT_EQ(line.text(), QStringLiteral("kept"));
        EXPECT_EQ(lines.text(), QStringLiteral("kept\r\ntoo"));
        EXPECT_FALSE(lines.canPaste());
    }
}

TEST(TextBoxes, AOneLineBoxKeepsAPasteUpToItsFirstLineBreak) {
    struct Case {
        QString clip;
        QString held;
    };
    // Every kind of break ends the kept text: CR, LF, CRLF and the Unicode line and paragraph
    // separators. A break at the start keeps nothing.
    const Case cases[] = {
        {QStringLiteral("ab\r\ncd"), QStringLiteral("ab")},
        {QStringLiteral("ab\ncd"), QStringLiteral("ab")},
        {QStringLiteral("ab\rcd"), QStringLiteral("ab")},
        {QStringLiteral("\r\nab"), QString()},
        {QStringLiteral("ab") + QChar(QChar::LineSeparator) + "cd", QStringLiteral("ab")},
        {QStringLiteral("ab") + QChar(QChar::ParagraphSeparator) + "cd", QStringLiteral("ab")},
        // Tab and every other character stay.
        {QStringLiteral("a\tb") + kNbsp + QStringLiteral("€\x01"), QStringLiteral("a\tb") + kNbsp + "€\x01"},
    };
    QWidget window;
    TextBox box(&window);
    window.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip.toStdString());
        // Each case is pasted three ways, with the box emptied and the clipboard set again before
        // each one.
        for (const auto& paste : std::initializer_list<std::function<void()>>{
                 [&] { QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier); },
                 [&] { QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier); },
                 [&] { pasteFromContextMenu(&box); }}) {
            box.setText(QString());
            setClipboardText(c.clip);
            paste();
            EXPECT_EQ(box.text(), c.held);
        }
    }
    // Into the middle of a text, replacing the selection, within the maximum length.
    box.setMaxLength(6);
    box.setText(QStringLiteral("12345"));
    box.setSelection(1, 2);
    setClipboardText(QStringLiteral("abcd\r\nef"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    // Selection (1, 2) covers "23". The paste is cut at the break to "abcd", which would make
    // "1abcd45", seven characters, so the limit of 6 keeps only "abc" and gives "1abc45".
    EXPECT_EQ(box.text(), QStringLiteral("1abc45"));
}

TEST(TextBoxes, ADropIntoAOneLineBoxStopsAtTheFirstLineBreak) {
    QWidget window;
    TextBox box(&window);
    window.show();
    QMimeData data;
    data.setText(QStringLiteral("ab\r\ncd"));
    // A drag-enter comes first, as in a real drag, and then the drop. The drop must be accepted
    // and must insert only the text before the break.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &drop);
    EXPECT_EQ(box.text(), QStringLiteral("ab"));
    EXPECT_TRUE(drop.isAccepted());
}

TEST(TextBoxes, KeyPressSeesACharacterBeyondTheBmpAsOneCharacter) {
    QWidget window;
    TextBox box(&window);
    std::vector<int> seen;
    // The handler records each key code and sets it to 0; the final text shows that a zeroed key
    // inserts nothing.
    QObject::connect(&box, &TextBox::keyPress, [&](int& key) {
        seen.push_back(key);
        key = 0;
    });
    window.show();
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    // The emoji is a surrogate pair, two QChars, yet keyPress fires for it once. The two-letter
    // event fires no keyPress, and its letters still go in.
    QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, emoji, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QStringLiteral("ab"), Qt::NoModifier);
    EXPECT_EQ(seen, std::vector<int>{'?'}) << "one character the code page cannot hold; two letters are no key";
    EXPECT_EQ(box.text(), QStringLiteral("ab"));
}

TEST(TextBoxes, TheProgramsTextComesBackExactUntilTheBoxChanges) {
    QWidget window;
    MultiLineTextBox box(&window);
    window.show();
    // CR, LF, CRLF and a trailing CR make four breaks, so five blocks, the last of them empty.
    const QString given = QStringLiteral("a\rb\nc\r\nd") + kNbsp + QStringLiteral("e\r");
    box.setText(given);
    EXPECT_EQ(box.text(), given);
    EXPECT_EQ(box.blockCount(), 5) << "each break shows as one";
    box.setFocus();
    box.setFocus(); // the focus and the selection change no text
    box.selectAll();
    EXPECT_EQ(box.text(), given);
    box.moveCursor(QTextCursor::End);
    QTest::keyClicks(&box, "f");
    // Once the user types, text() gives every break as CRLF, the lone CRs and the LF included.
    EXPECT_EQ(box.text(), QStringLiteral("a\r\nb\r\nc\r\nd") + kNbsp + QStringLiteral("e\r\nf"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("a\r\nb\r\nc\r\nd") + kNbsp + QStringLiteral("e\r\n"))
        << "an edit that undoes itself is an edit";
    QStringList seenByChange;
    // The handler is connected only now, so the setText calls above are not counted.
    QObject::connect(&box, &MultiLineTextBox::change, [&] { seenByChange << box.text(); });
    box.setText(given);
    EXPECT_EQ(box.text(), given);
    EXPECT_EQ(seenByChange, QStringList{given}) << "one change event, and it sees the new text";
    box.setText(QString());
    EXPECT_TRUE(box.isEmpty());
    // An emptied box reports an empty string, not an empty line.
    EXPECT_EQ(box.text(), QString());
}

TEST(TextBoxes, TypedAndPastedLineBreaksAreCrLf) {
    const QString ls{QChar(QChar::LineSeparator)};
    const QString ps{QChar(QChar::ParagraphSeparator)};
    QWidget window;
    MultiLineTextBox box(&window);
    window.show();
    QTest::keyClicks(&box, "a");
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClicks(&box, "b");
    QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier); // a line separator in Qt
    QTest::keyClicks(&box, QStringLiteral("c") + kNbsp);
    // Return and Shift+Return both come back as CRLF, although Qt stores them differently.
    EXPECT_EQ(box.text(), QStringLiteral("a\r\nb\r\nc") + kNbsp);
    // The clipboard mixes CR, LF, CRLF and the two Unicode separators, and the paste turns each
    // one into CRLF.
    for (const QString& clip : {QStringLiteral("1\r2\n3\r\n4") + ls + "5" + ps + "6"}) {
        box.setText(QString());
        setClipboardText(clip);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box.text(), QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6"));
    }
}

TEST(TextBoxes, ACopyKeepsTheNonBreakingSpace) {
    QWidget window;
    MultiLineTextBox box(&window);
    window.show();
    box.setText(QStringLiteral("x") + kNbsp + QStringLiteral("y\r\nz"));
    box.selectAll();
    box.copy();
    // The copy carries the break as LF, not CRLF.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("x") + kNbsp + QStringLiteral("y\nz"));
}

TEST(TextBoxes, ALongRunWithoutBlanksWrapsAnywhere) {
    // kLongRun + 1 characters with no blank is the shortest run that switches the wrap mode.
    const QString run(MultiLineTextBox::kLongRun + 1, u'x');
    const QString prose = QStringLiteral("Words wrap at their blanks as they always did. ").repeated(20);
    QWidget window;
    MultiLineTextBox box(&window);
    window.show();
    box.setText(prose);
    EXPECT_EQ(box.wordWrapMode(), QTextOption::WordWrap);
    box.setText(prose + run);
    EXPECT_EQ(box.wordWrapMode(), QTextOption::WrapAnywhere);
    // Two runs of exactly kLongRun, split by a space, stay word-wrapped; the size check below
    // counts both runs and the space.
    box.setText(prose + run.left(MultiLineTextBox::kLongRun) + u' ' + run.left(MultiLineTextBox::kLongRun));
    EXPECT_EQ(box.wordWrapMode(), QTextOption::WordWrap) << "a run of exactly the limit is a word";
    EXPECT_EQ(box.text().size(), prose.size() + 2 * MultiLineTextBox::kLongRun + 1) << "the mode changes no text";

    // Typed: the run grows past the limit one key at a time, across what was there.
    box.setText(run.left(MultiLineTextBox::kLongRun));
    box.moveCursor(QTextCursor::Start);
    // Typing one letter at the start makes the run kLongRun + 1, so the mode also switches while
    // the text is being edited.
    QTest::keyClicks(&box, "y");
    EXPECT_EQ(box.wordWrapMode(), QTextOption::WrapAnywhere);
    // Emptied by the user: words again.
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.wordWrapMode(), QTextOption::WordWrap);
    // Pasted.
    setClipboardText(run);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.wordWrapMode(), QTextOption::WrapAnywhere);
    // The paste keeps the run unchanged; only the way it is shown differs.
    EXPECT_EQ(box.text(), run);
}

} // namespace
} // namespace kavrino::toolkit
