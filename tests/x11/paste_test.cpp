// Pastes on a real X server: after a real "Send to Notepad" the clipboard has no owner, and another program may
// offer only a picture or a file list; a paste of any of them changes no box and the program lives on. What the
// clipboard offers as text still pastes, up to the first line break in a one-line box.
#include "hand_off_support.h"

#include <kavrino/toolkit/platform/qt_desktop.h>
#include <kavrino/toolkit/testing/doubles.h>
#include <kavrino/tools/FormEncryption.h>
#include <kavrino/tools/FormMessage.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <signal.h>

#include <memory>

namespace {

using namespace kavrino;

class XPaste : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        qputenv("KAVRINO_EDITOR", QStringLiteral("\"%1\" \"%2\"")
                                      .arg(QStringLiteral(KAVRINO_TEST_EDITOR), dir.filePath(QStringLiteral("typed")))
                                      .toLocal8Bit());
        message = std::make_unique<tools::FormMessage>(services(), navigator);
        encryption = std::make_unique<tools::FormEncryption>(services());
        message->move(0, 0);
        encryption->move(0, 460);
        message->show();
        encryption->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(message.get()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(encryption.get()));
    }
    void TearDown() override {
        // Taking the clipboard and the selection back ends the xclips that served them.
        QGuiApplication::clipboard()->setText(QStringLiteral("done"));
        QGuiApplication::clipboard()->setText(QStringLiteral("done"), QClipboard::Selection);
        QTest::qWait(100);
        message.reset();
        encryption.reset();
        for (const qint64 pid : editor.started) {
            ::kill(static_cast<pid_t>(pid), SIGTERM);
        }
        qunsetenv("KAVRINO_EDITOR");
    }
    toolkit::Services services() {
        return {fakes.dialogs, fakes.clock, fakes.random, fakes.settings, editor, desktop, fakes.windowShapes};
    }

    // The boxes of both windows with a text in each, and a way to read them back.
    std::vector<QWidget*> filledBoxes() {
        message->txtPrivatkey->setText(QStringLiteral("Ann"));
        message->txtKeyword->setText(QStringLiteral("Bob"));
        message->txtPlain->setText(QStringLiteral("plain\r\ntext"));
        message->txtResult->setEnabled(true);
        encryption->txtPlain->setText(QStringLiteral("digest me"));
        encryption->txtResult->setText(QStringLiteral("ABCD"));
        return {message->txtPrivatkey, message->txtKeyword,  message->txtPlain,
                message->txtResult,    encryption->txtPlain, encryption->txtResult};
    }
    static QString textOf(QWidget* box) {
        if (auto* line = qobject_cast<toolkit::TextBox*>(box)) {
            return line->text();
        }
        return qobject_cast<toolkit::MultiLineTextBox*>(box)->text();
    }
    // Ctrl+V, Shift+Insert and a middle click (the X11 selection), each into every box; the boxes keep their
    // texts.
    void pasteEverywhereChangesNothing() {
        for (QWidget* box : filledBoxes()) {
            SCOPED_TRACE(box->objectName().toStdString());
            const QString before = textOf(box);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
            auto* area = qobject_cast<QAbstractScrollArea*>(box);
            QWidget* target = area != nullptr ? area->viewport() : box;
            QTest::mouseClick(target, Qt::MiddleButton, {}, QPoint(5, 5));
            EXPECT_EQ(textOf(box), before);
        }
    }
    // Lets another program (xclip) own the clipboard and the selection with one type of data only, which Qt
    // knows as format.
    static void offerFromXclip(const QString& type, const QString& file, const QString& format) {
        for (const char* selection : {"clipboard", "primary"}) {
            // xclip stays in the background while it serves: it must not hold the test's output open.
            QProcess xclip;
            xclip.setStandardInputFile(QProcess::nullDevice());
            xclip.setStandardOutputFile(QProcess::nullDevice());
            xclip.setStandardErrorFile(QProcess::nullDevice());
            xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QString::fromLatin1(selection),
                                                  QStringLiteral("-t"), type, QStringLiteral("-i"), file});
            ASSERT_TRUE(xclip.waitForFinished(5000));
            ASSERT_EQ(xclip.exitCode(), 0);
        }
        for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return QGuiApplication::clipboard()->mimeData(mode)->formats().contains(format); }, 5000));
        }
    }

    QTemporaryDir dir;
    toolkit::testing::FakeServices fakes;
    handofftest::RecordingEditor editor;
    testsupport::FakeNavigator navigator;
    toolkit::QtDesktop desktop;
    std::unique_ptr<tools::FormMessage> message;
    std::unique_ptr<tools::FormEncryption> encryption;
};

TEST_F(XPaste, AfterARealSendToNotepadAPasteChangesNoBox) {
    message->txtPrivatkey->setText(QStringLiteral("Ann"));
    message->txtKeyword->setText(QStringLiteral("Bob"));
    message->txtPlain->setText(QStringLiteral("hello"));
    QTest::mouseClick(message->cmdEncrypt, Qt::LeftButton);
    QGuiApplication::clipboard()->setText(QStringLiteral("something copied"));
    QGuiApplication::clipboard()->setText(QStringLiteral("something selected"), QClipboard::Selection);
    QTest::mouseClick(message->cmdSend, Qt::LeftButton);
    ASSERT_EQ(editor.starts, 1);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->formats().isEmpty()) << "the hand-off cleared it";
    QGuiApplication::clipboard()->clear(QClipboard::Selection);
    pasteEverywhereChangesNothing();
}

TEST_F(XPaste, APictureOrAFileListOfAnotherProgramPastesNothing) {
    const QString picture = dir.filePath(QStringLiteral("p.png"));
    QImage(4, 4, QImage::Format_RGB32).save(picture);
    const QString list = dir.filePath(QStringLiteral("list"));
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("file:///tmp/a.txt\r\nfile:///tmp/b.txt\r\n");
    file.close();
    for (const auto& [type, path] :
         {std::pair{QStringLiteral("image/png"), picture}, std::pair{QStringLiteral("text/uri-list"), list}}) {
        SCOPED_TRACE(type.toStdString());
        offerFromXclip(type, path, type);
        EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("text/plain")));
        pasteEverywhereChangesNothing();
    }
}

TEST_F(XPaste, TextOfAnotherProgramPastesUpToTheFirstLineBreakInAOneLineBox) {
    const QString path = dir.filePath(QStringLiteral("text"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("ab\r\ncd");
    file.close();
    offerFromXclip(QStringLiteral("UTF8_STRING"), path, QStringLiteral("text/plain"));
    message->txtKeyword->clear();
    QTest::keyClick(message->txtKeyword, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(message->txtKeyword->text(), QStringLiteral("ab"));
    message->txtPrivatkey->clear();
    QTest::mouseClick(message->txtPrivatkey, Qt::MiddleButton, {}, QPoint(5, 5));
    EXPECT_EQ(message->txtPrivatkey->text(), QStringLiteral("ab"));
    encryption->txtPlain->setText(QString());
    QTest::keyClick(encryption->txtPlain, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(encryption->txtPlain->text(), QStringLiteral("ab\r\ncd"));
}

} // namespace
