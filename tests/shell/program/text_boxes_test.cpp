// The text boxes of the whole program, its windows and dialogs: a paste of nothing changes no box, a one-line
// box never takes a line break, a decrypted text reaches the box, the saved file and the editor exactly, and a
// character beyond U+FFFF meets the key filters as one character.
#include <kavrino/shell/Program.h>
#include <kavrino/shell/Wiring.h>
#include <kavrino/shell/frmOptions.h>

#include <kavrino/engine/cinderfall.h>
#include <kavrino/engine/cipher.h>
#include <kavrino/engine/standard.h>
#include <kavrino/toolkit/controls.h>
#include <kavrino/toolkit/convert.h>
#include <kavrino/toolkit/testing/doubles.h>
#include <kavrino/tools/FormEncryption.h>
#include <kavrino/tools/FormFiles.h>
#include <kavrino/tools/FormMessage.h>
#include <kavrino/tools/FormUtama.h>
#include <kavrino/tools/frmBrowse2.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kavrino::shell {
namespace {

// The program with its real windows and scripted services, started as main() starts it, in a folder of its
// own (Save As proposes its names there).
class ProgramTextBoxes : public ::testing::Test {
protected:
    // The current folder moves into the temporary one so saved files land there, and TearDown
    // restores it. The wait lets the start splash finish, up to 5000 ms, before a test touches the
    // tools.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        oldCurrent = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        program.setWindows(programWindows(program, peers, fakes.services()));
        program.start();
        ASSERT_TRUE(QTest::qWaitFor([this] { return program.loadedStartSplash() == nullptr; }, 5000));
    }
    void TearDown() override { QDir::setCurrent(oldCurrent); }

    // The cast is unchecked: callers must name the type that index k holds, here FormUtama for 0
    // and FormMessage for 1.
    template <class W> W& tool(int k) { return static_cast<W&>(program.toolWindow(k)); }

    // Every window a box can be in: the four tools, Options and both file dialogs.
    std::vector<QWidget*> everyWindow() {
        std::vector<QWidget*> windows;
        // The three extra slots are for Options, Save As and Open.
        windows.reserve(ToolCount + 3);
        for (int k = 0; k < ToolCount; ++k) {
            windows.push_back(&program.toolWindow(k));
        }
        // Showing each dialog loads it, so the loaded* getters below are not null.
        program.showOptions();
        program.showSaveAs();
        program.showOpenFile();
        windows.push_back(program.loadedOptions());
        windows.push_back(program.loadedSaveAs());
        windows.push_back(program.loadedOpenFile());
        return windows;
    }
    // A box the user can reach: shown and enabled (some are enabled only after a first run).
    static void reach(QWidget* box) {
        box->window()->show();
        box->show();
        box->setEnabled(true);
    }

    // Accepts the name Save As proposes and returns the bytes written. When the dialog or file is
    // absent, a marker string is returned so a failed comparison shows why.
    QByteArray saveMessage() {
        program.showSaveAs();
        auto* saveAs = qobject_cast<tools::frmBrowse2*>(program.loadedSaveAs());
        if (saveAs == nullptr) {
            return "<no Save As>";
        }
        const QString path = saveAs->txtKata->text();
        QTest::mouseClick(saveAs->OKButton, Qt::LeftButton);
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir folder;
    QString oldCurrent;
    toolkit::testing::FakeServices fakes;
    // Member order matters: fakes, then program, then peers, which are built on program.
    Program program{fakes.services()};
    ToolPeers peers{program};
};

// The clipboard takes ownership of the QMimeData passed to setMimeData.
void setClipboardText(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
}

TEST_F(ProgramTextBoxes, APasteOfNothingChangesNoBoxOfAnyWindow) {
    // Three clipboard contents that carry no text: empty data, an image only, and a local file URL
    // only.
    const std::function<QMimeData*()> noText[] = {
        [] { return new QMimeData; },
        [] {
            auto* data = new QMimeData;
            data->setImageData(QImage(2, 2, QImage::Format_RGB32));
            return data;
        },
        [] {
            auto* data = new QMimeData;
            data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
            return data;
        },
    };
    int boxes = 0;
    for (QWidget* window : everyWindow()) {
        for (QWidget* box : window->findChildren<QWidget*>()) {
            auto* line = qobject_cast<toolkit::TextBox*>(box);
            auto* lines = qobject_cast<toolkit::MultiLineTextBox*>(box);
            if (line == nullptr && lines == nullptr) {
                continue;
            }
            ++boxes;
            SCOPED_TRACE((window->objectName() + u' ' + box->objectName()).toStdString());
            reach(box);
            const auto text = [&] { return line != nullptr ? line->text() : lines->text(); };
            const QString before = text();
            for (const auto& make : noText) {
                QGuiApplication::clipboard()->setMimeData(make());
                // Both usual paste shortcuts are tried on each box.
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
                EXPECT_EQ(text(), before);
            }
        }
    }
    // The count is a lower bound, so adding boxes keeps the test valid.
    EXPECT_GE(boxes, 14) << "the boxes of all seven windows were found";
}

TEST_F(ProgramTextBoxes, EveryOneLineBoxKeepsAPasteUpToItsFirstLineBreak) {
    struct Case {
        QString clip;
        QString held;
    };
    // Both CRLF and LF end the kept part; a leading break leaves the box empty.
    const Case cases[] = {{"ab\r\ncd", "ab"}, {"ab\ncd", "ab"}, {"\r\nab", ""}};
    for (QWidget* window : everyWindow()) {
        for (auto* box : window->findChildren<toolkit::TextBox*>()) {
            SCOPED_TRACE((window->objectName() + u' ' + box->objectName()).toStdString());
            reach(box);
            for (const Case& c : cases) {
                // Emptied first, so the result reflects only the paste.
                box->setText(QString());
                setClipboardText(c.clip);
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                EXPECT_EQ(box->text(), c.held) << c.clip.toStdString();
            }
        }
    }
}

TEST_F(ProgramTextBoxes, ThePasswordListAndItsSavedFileAgreeAfterAPastedLineBreak) {
    auto& generator = tool<tools::FormUtama>(0);
    generator.PassText[0]->setText(QString());
    setClipboardText(QStringLiteral("abcdefgh\r\nXYZ"));
    QTest::keyClick(generator.PassText[0], Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(generator.PassText[0]->text(), QStringLiteral("abcdefgh"));
    QTest::mouseClick(generator.cmdGenerate, Qt::LeftButton);
    // The button text returning to "Generate!" marks the end of the run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return generator.cmdGenerate->text() == QStringLiteral("Generate!"); }));
    ASSERT_EQ(generator.List1->count(), 10);

    program.showSaveAs();
    auto* saveAs = qobject_cast<tools::frmBrowse2*>(program.loadedSaveAs());
    ASSERT_NE(saveAs, nullptr);
    const QString path = saveAs->txtKata->text();
    QTest::mouseClick(saveAs->OKButton, Qt::LeftButton);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    // The file ends with a line feed, so splitting yields one empty part beyond the list's lines.
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), generator.List1->count() + 1);
    for (int i = 0; i < generator.List1->count(); ++i) {
        // Each saved line is the list item in Latin-1 followed by CR, with no stray CR inside.
        EXPECT_EQ(lines[i], generator.List1->item(i)->text().toLatin1() + '\r');
        EXPECT_FALSE(lines[i].chopped(1).contains('\r'));
    }
    EXPECT_TRUE(lines.back().isEmpty());
}

TEST_F(ProgramTextBoxes, ADecryptedTextReachesTheBoxTheSavedFileAndTheEditorExactly) {
    // The literal is split so that "e" is not read as another hex digit of \xA0. The bytes contain
    // a lone CR, a lone LF, a CRLF and a non-ASCII byte.
    const std::string bytes = "a\rb\nc\r\nd\xA0"
                              "e";
    const QString text = toolkit::fromAnsi(bytes);
    auto& message = tool<tools::FormMessage>(1);
    program.showTool(1);
    program.toolWindow(0).hide(); // Save As writes the message while the generator is hidden
    // Under the second optJenis choice, cmdEncrypt turns the pasted cipher back into text in
    // txtResult, as the expectations below check.
    QTest::mouseClick((*message.optJenis)[1], Qt::LeftButton);
    for (const int format : {0, 1}) {
        SCOPED_TRACE(format == 0 ? "Standard" : "Cinderfall");
        message.OptType->setValue(format, true);
        const std::string cipher = format == 0 ? engine::EncryptToStandard(bytes, "", "0")
                                               : engine::CinderfallEncode(engine::EncryptMessage(bytes, "", 0, "0"));
        setClipboardText(toolkit::fromAnsi(cipher));
        message.txtPlain->setText(QString());
        QTest::keyClick(message.txtPlain, Qt::Key_V, Qt::ControlModifier);
        QTest::mouseClick(message.cmdEncrypt, Qt::LeftButton);

        EXPECT_EQ(message.txtResult->text(), text);
        // CR, LF and CRLF each count as one break, so "a", "b", "c" and "d\xA0e" make four blocks.
        EXPECT_EQ(message.txtResult->blockCount(), 4) << "each break shows as one";
        EXPECT_EQ(saveMessage(), QByteArray::fromStdString(bytes) + "\r\n") << "lines end with CR LF";
        // Removes the file written, so the second format's save starts without it.
        QFile::remove(QStringLiteral("crpmsg01.txt"));

        fakes.editor.keys.clear();
        QTest::mouseClick(message.cmdSend, Qt::LeftButton);
        EXPECT_EQ(fakes.editor.keys.join(QString()), text);
    }
}

TEST_F(ProgramTextBoxes, ACharacterBeyondTheBmpIsOneTypedCharacterForTheKeyFilters) {
    // One code point stored as a surrogate pair, so the QString has length 2.
    const QString emoji = QString::fromUcs4(U"\U0001F511");
    auto& generator = tool<tools::FormUtama>(0);
    auto& message = tool<tools::FormMessage>(1);
    generator.PassCheck->setValue(3, true);
    struct Case {
        const char* box;
        std::function<void()> ready;
        toolkit::TextBox* target;
        int beeps; // "To :" beeps at what it does not list; the generator's boxes discard in silence
    };
    const Case cases[] = {
        {"To :", [&] { QTest::mouseClick((*message.optJenis)[0], Qt::LeftButton); }, message.txtKeyword, 1},
        {"Your Name/Key :", [&] { QTest::mouseClick((*message.optJenis)[1], Qt::LeftButton); }, message.txtKeyword, 1},
        {"Length", [] {}, generator.txtLength, 0},
        {"Other Numerics", [] {}, generator.PassText[3], 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        c.ready();
        c.target->setText(QStringLiteral("1"));
        // A caret at the end of "1" means an accepted key would be appended.
        c.target->end(false);
        const int beepsBefore = fakes.desktop.beeps;
        // Both UTF-16 units arrive in one key event; the box must stay "1", and the number of
        // beeps must be counted once per event, not once per unit.
        QTest::sendKeyEvent(QTest::Click, c.target, Qt::Key_unknown, emoji, Qt::NoModifier);
        EXPECT_EQ(c.target->text(), QStringLiteral("1"));
        EXPECT_EQ(fakes.desktop.beeps - beepsBefore, c.beeps);
    }
}

} // namespace
} // namespace kavrino::shell
