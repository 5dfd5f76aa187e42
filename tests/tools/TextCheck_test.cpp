// Texts outside Windows-1252 in the four tool windows: refused with the box and the character named, before
// anything is drawn, encrypted, digested or run; texts inside it work as they always did.
#include <kavrino/engine/cipher.h>
#include <kavrino/engine/crc.h>
#include <kavrino/engine/filecrypt.h>
#include <kavrino/toolkit/convert.h>
#include <kavrino/toolkit/form.h>
#include <kavrino/toolkit/testing/doubles.h>
#include <kavrino/tools/FormEncryption.h>
#include <kavrino/tools/FormFiles.h>
#include <kavrino/tools/FormMessage.h>
#include <kavrino/tools/FormUtama.h>
#include <kavrino/tools/Links.h>
#include <kavrino/tools/frmBrowse2.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "../support/fake_navigator.h"
#include "QtPrinters.h"

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace kavrino::tools {
namespace {

using testsupport::FakeNavigator;
using toolkit::Icon;

// Builds the exact text a refused window must show, so the tests compare whole messages; for
// example refusal("П", "U+041F", "Text 1") reads: The character "П" (U+041F) in the box "Text 1"
// cannot be used, followed by the fixed sentence on Windows-1252.
QString refusal(const QString& shown, const QString& code, const QString& box) {
    return QStringLiteral("The character \"") + shown + QStringLiteral("\" (") + code +
           QStringLiteral(") in the box \"") + box +
           QStringLiteral("\" cannot be used. Only the characters of Windows-1252 (Western European letters, digits "
                          "and signs) are allowed.");
}

// What a window looks like to the user: every control's kind, name, state and text, and its timers.
QStringList snapshot(const QWidget& form) {
    QStringList out;
    // findChildren searches recursively, so controls inside group boxes and timers owned by the
    // form are listed too; the order follows the object tree, so two snapshots of an unchanged
    // window compare equal line for line.
    for (const QObject* o : form.findChildren<QObject*>()) {
        QString line = QString::fromLatin1(o->metaObject()->className()) + u' ' + o->objectName();
        if (const auto* w = qobject_cast<const QWidget*>(o)) {
            // isHidden reports the widget's own hide flag, so the line does not change with the
            // visibility of the window around it.
            line += QStringLiteral(" hidden=%1 enabled=%2").arg(w->isHidden()).arg(w->isEnabled());
        }
        // The branches are exclusive: each object adds one kind of content, that is typed text, a
        // button caption with its check state, label text, every list row joined by '|', or a
        // timer's on flag.
        if (const auto* e = qobject_cast<const QLineEdit*>(o)) {
            line += u' ' + e->text();
        } else if (const auto* p = qobject_cast<const QPlainTextEdit*>(o)) {
            line += u' ' + p->toPlainText();
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(o)) {
            line += u' ' + b->text() + QStringLiteral(" checked=%1").arg(b->isChecked());
        } else if (const auto* l = qobject_cast<const QLabel*>(o)) {
            line += u' ' + l->text();
        } else if (const auto* list = qobject_cast<const QListWidget*>(o)) {
            for (int i = 0; i < list->count(); ++i) {
                line += u'|' + list->item(i)->text();
            }
        } else if (const auto* t = qobject_cast<const toolkit::Timer*>(o)) {
            // A timer switched on by a refused Generate would change this flag and so the
            // snapshot.
            line += QStringLiteral(" on=%1").arg(t->isEnabled());
        }
        out << line;
    }
    return out;
}

// A text box of a window as the user knows it: its caption and a way to put text into it (as a paste does;
// the key filters of some boxes see typed characters only).
struct Box {
    QString caption;
    // The setter captures the Window that made it, so a Box is only usable while that Window
    // lives.
    std::function<void(const QString&)> set;
};

// One tool window with its boxes filled with Windows-1252 text, ready for "Generate!".
class Window {
public:
    virtual ~Window() = default;
    virtual QWidget& form() = 0;
    // RefusedText asks a fresh window for the box at each index, so every call for one kind of
    // window must give the same boxes in the same order.
    virtual std::vector<Box> boxes() = 0;
    // Clicks the button that starts the window's run, as the user would.
    virtual void generate() = 0;
    // The run with the accepted texts gives what the engine gives for their Windows-1252 bytes.
    virtual void expectAcceptedRun() = 0;
    // Whatever lies outside the window that a run would have touched.
    virtual void expectNothingRan() {}
};

// Texts of Windows-1252 only, with its letters and signs beyond ASCII, a tab and a line break.
const QString kAcceptedText = QStringLiteral("é€ß… Grüße\t«Œ»\r\nzwei");
// Sender and recipient names for Crypto Message; kTo is also its keyword. Both hold letters beyond
// ASCII that Windows-1252 has.
const QString kFrom = QStringLiteral("Grüße");
const QString kTo = QStringLiteral("Zoë€");

class PasswordGenerator final : public Window {
public:
    // Only PassCheck entries 1 to 3 are set here; entry 0 keeps whatever the form starts with.
    explicit PasswordGenerator(toolkit::testing::FakeServices& fakes) : fakes_(fakes), form_(fakes.services(), nav_) {
        for (int i = 1; i < 4; ++i) {
            form_.PassCheck->setValue(i, true);
        }
        // These four boxes hold the characters the passwords may draw from; expectAcceptedRun
        // checks every password character against their union.
        form_.PassText[0]->setText(QStringLiteral("é€ß…"));
        form_.PassText[1]->setText(QStringLiteral("Zoë"));
        form_.PassText[2]->setText(QStringLiteral("¿¡Œ"));
        form_.PassText[3]->setText(QStringLiteral("12"));
        form_.chkCRC32->setChecked(true);
        // A stale row. The accepted run passes only if Generate leaves exactly ten rows of its
        // own, since "earlie" is not made of the set's characters. A refused run must leave this
        // row in the snapshot.
        form_.List1->addItem(QStringLiteral("earlier"));
        form_.show();
    }
    QWidget& form() override { return form_; }
    std::vector<Box> boxes() override {
        // The captions are the labels the user sees; the refusal message names the box by them.
        const char* captions[] = {"Text 1", "Text 2", "Other characters", "Other Numerics"};
        std::vector<Box> out;
        out.reserve(4);
        for (int i = 0; i < 4; ++i) {
            out.push_back(
                {QString::fromLatin1(captions[i]), [this, i](const QString& t) { form_.PassText[i]->setText(t); }});
        }
        return out;
    }
    void generate() override { QTest::mouseClick(form_.cmdGenerate, Qt::LeftButton); }
    // Ten rows of six characters come from the form's own count and length, which this window
    // leaves as they are. Each row is the password, a space and its CRC-32 in parentheses, taken
    // over the password's Windows-1252 bytes: for "Zoë€12" that is the CRC of six bytes, not of a
    // UTF-8 or UTF-16 form.
    void expectAcceptedRun() override {
        const QString set = QStringLiteral("é€ß…Zoë¿¡Œ12");
        ASSERT_EQ(form_.List1->count(), 10);
        for (int i = 0; i < form_.List1->count(); ++i) {
            const QString item = form_.List1->item(i)->text();
            const QString pw = item.left(6);
            for (const QChar c : pw) {
                EXPECT_TRUE(set.contains(c)) << item.toStdString();
            }
            EXPECT_EQ(item, pw + QStringLiteral(" (") +
                                QString::fromStdString(engine::CRC32String(toolkit::toAnsi(pw))) + u')');
        }
    }
    // No random draws means generation never began.
    void expectNothingRan() override { EXPECT_EQ(fakes_.random.draws, 0); }

    toolkit::testing::FakeServices& fakes_;
    // Declared before form_, so it is built before the form that is given it.
    FakeNavigator nav_;
    FormUtama form_;
};

class CryptoMessage final : public Window {
public:
    // In decrypt mode the second option of optJenis is clicked before the boxes are filled.
    // txtPlain then receives the ciphertext from standardCipher, so a good decrypt must give back
    // the header followed by kAcceptedText.
    CryptoMessage(toolkit::testing::FakeServices& fakes, bool decrypt)
        : decrypt_(decrypt), settings_(fakes.settings), form_(fakes.services(), nav_) {
        form_.show();
        if (decrypt_) {
            QTest::mouseClick((*form_.optJenis)[1], Qt::LeftButton);
            form_.txtKeyword->setText(kTo);
            form_.txtPlain->setText(standardCipher());
        } else {
            form_.txtPrivatkey->setText(kFrom);
            form_.txtKeyword->setText(kTo);
            form_.txtPlain->setText(kAcceptedText);
        }
    }
    // Built from the From and To names; the cipher covers it followed by the plaintext.
    static QString header() { return messageHeader(kFrom, kTo); }
    // What the engine makes of the accepted texts' bytes, in the "Standard" format.
    static QString standardCipher() {
        // Encrypts the Windows-1252 bytes of header plus text, with kTo's bytes as key. It then
        // turns the resulting bytes back into a QString with the same code page, so the result can
        // be put into a text box and compared with one.
        return toolkit::fromAnsi(
            engine::EncryptToStandard(toolkit::toAnsi(header() + kAcceptedText), toolkit::toAnsi(kTo), "0"));
    }
    QWidget& form() override { return form_; }
    std::vector<Box> boxes() override {
        const auto key = [this](const QString& t) { form_.txtKeyword->setText(t); };
        const auto plain = [this](const QString& t) { form_.txtPlain->setText(t); };
        // The group key is typed in Options and stored; the cipher takes it too.
        const Box groupKey{QStringLiteral("Public/Group Key (Options)"), [this](const QString& t) {
                               // Written under section CM, key PK, of the fake settings. A bad
                               // character here must be refused like one in a visible box, and
                               // named by this caption.
                               settings_.write(QStringLiteral("CM"), QStringLiteral("PK"), t);
                           }};
        // Decrypt has no From box: the key box is captioned as the reader's name and txtPlain as
        // the ciphertext. The group key comes last in both modes.
        if (decrypt_) {
            return {{QStringLiteral("Your Name/Key :"), key}, {QStringLiteral("Ciphertext :"), plain}, groupKey};
        }
        return {{QStringLiteral("From :"), [this](const QString& t) { form_.txtPrivatkey->setText(t); }},
                {QStringLiteral("To :"), key},
                {QStringLiteral("Plaintext :"), plain},
                groupKey};
    }
    void generate() override { QTest::mouseClick(form_.cmdEncrypt, Qt::LeftButton); }
    void expectAcceptedRun() override {
        // An enabled cmdSave is part of a completed run; a refused run must leave the button's
        // state as the snapshot shows it.
        EXPECT_EQ(form_.txtResult->text(), decrypt_ ? header() + kAcceptedText : standardCipher());
        EXPECT_TRUE(form_.cmdSave->isEnabled());
    }

    bool decrypt_;
    toolkit::testing::MemorySettings& settings_;
    FakeNavigator nav_;
    FormMessage form_;
};

class Encryption final : public Window {
public:
    // The stale result "earlier" must survive a refused run and be replaced by an accepted one.
    explicit Encryption(toolkit::testing::FakeServices& fakes) : form_(fakes.services()) {
        form_.show();
        form_.txtPlain->setText(kAcceptedText);
        form_.txtResult->setText(QStringLiteral("earlier"));
    }
    QWidget& form() override { return form_; }
    std::vector<Box> boxes() override {
        return {{QStringLiteral("Plaintext :"), [this](const QString& t) { form_.txtPlain->setText(t); }}};
    }
    void generate() override { QTest::mouseClick(form_.cmdGenerate, Qt::LeftButton); }
    void expectAcceptedRun() override {
        // The result is the CRC-16 text of the plaintext's Windows-1252 bytes, tab and CR LF
        // included.
        EXPECT_EQ(form_.txtResult->text(), QString::fromStdString(engine::CRC16String(toolkit::toAnsi(kAcceptedText))));
    }

    FormEncryption form_;
};

// A file run that is ready to go: the input exists, the output folder is picked, no questions at the end.
class CryptoFile final : public Window {
public:
    // Writes a small input with bytes outside ASCII, then computes the expected output with the
    // engine directly. That output goes beside the input and is deleted once read, so out/ starts
    // empty and the folder holds only data.bin and out/.
    explicit CryptoFile(toolkit::testing::FakeServices& fakes) : form_(fakes.services(), nav_) {
        QDir(dir_.path()).mkdir(QStringLiteral("out"));
        const QString input = dir_.filePath(QStringLiteral("data.bin"));
        QFile in(input);
        EXPECT_TRUE(in.open(QIODevice::WriteOnly));
        in.write("Some bytes \x01\x80\xFF of a file");
        in.close();
        // What the engine makes of the file with the keyword's Windows-1252 bytes.
        class Quiet final : public engine::CryptFileObserver {
            void showBar(bool) override {}
            void setBarWidth(int) override {}
            void setPercentText(const std::string&) override {}
            void yield() override {}
            // Every callback is a no-op and running() always answers true, so the engine call here
            // needs no window.
            bool running() override { return true; }
        } quiet;
        const QString expected = dir_.filePath(QStringLiteral("expected.bin"));
        EXPECT_TRUE(engine::CryptFile(QFile::encodeName(input).toStdString(), QFile::encodeName(expected).toStdString(),
                                      toolkit::toAnsi(kKeyword), true, quiet));
        expected_ = read(expected);
        QFile::remove(expected);

        // Stored before the form is shown. expectAcceptedRun expects data.bin gone after a run,
        // and expectNothingRan expects it still there.
        fakes.settings.write(QStringLiteral("CF"), QStringLiteral("ROF"), QStringLiteral("1"));
        fakes.settings.write(QStringLiteral("CF"), QStringLiteral("AOF"), QStringLiteral("0"));
        form_.show();
        form_.txtInput->setText(input);
        // The fake folder dialog answers from this queue, so the answer must be queued before
        // cmdOutput is clicked.
        fakes.dialogs.folders.push_back(dir_.filePath(QStringLiteral("out")));
        QTest::mouseClick(form_.cmdOutput, Qt::LeftButton);
        form_.txtKeyword->setText(kKeyword);
    }
    QWidget& form() override { return form_; }
    std::vector<Box> boxes() override {
        return {{QStringLiteral("Keyword :"), [this](const QString& t) { form_.txtKeyword->setText(t); }}};
    }
    void generate() override { QTest::mouseClick(form_.cmdGenerate, Qt::LeftButton); }
    void expectAcceptedRun() override {
        // The output is named after the input with the prefix enc- and lands in out/.
        EXPECT_EQ(read(dir_.filePath(QStringLiteral("out/enc-data.bin"))), expected_);
        EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("data.bin")))); // removed, as the setting says
    }
    // Hidden entries are counted too, so even a partly written file left in out/ fails the check.
    void expectNothingRan() override {
        EXPECT_TRUE(
            QDir(dir_.filePath(QStringLiteral("out"))).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("data.bin"))));
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        // A missing file reads as "<missing>" rather than as empty bytes, so it never equals real
        // output.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Declared first among the members; only the constructor body uses it, after every member is
    // built.
    const QString kKeyword = QStringLiteral("é€ß…Zoë");
    QTemporaryDir dir_;
    QByteArray expected_;
    FakeNavigator nav_;
    FormFiles form_;
};

enum class Tool { PasswordGenerator, CryptoMessageEncrypt, CryptoMessageDecrypt, Encryption, CryptoFile };

// Gives the part of each parameterized test's name that tells which tool it is.
const char* toolName(Tool tool) {
    switch (tool) {
    case Tool::PasswordGenerator:
        return "PasswordGenerator";
    case Tool::CryptoMessageEncrypt:
        return "CryptoMessageEncrypt";
    case Tool::CryptoMessageDecrypt:
        return "CryptoMessageDecrypt";
    case Tool::Encryption:
        return "Encryption";
    case Tool::CryptoFile:
        return "CryptoFile";
    }
    return "";
}

// Each call builds a new window on the given fakes; the caller owns it.
std::unique_ptr<Window> open(Tool tool, toolkit::testing::FakeServices& fakes) {
    switch (tool) {
    case Tool::PasswordGenerator:
        return std::make_unique<PasswordGenerator>(fakes);
    case Tool::CryptoMessageEncrypt:
        return std::make_unique<CryptoMessage>(fakes, false);
    case Tool::CryptoMessageDecrypt:
        return std::make_unique<CryptoMessage>(fakes, true);
    case Tool::Encryption:
        return std::make_unique<Encryption>(fakes);
    case Tool::CryptoFile:
        return std::make_unique<CryptoFile>(fakes);
    }
    return nullptr;
}

// Every Tool value once; both suites below run once per entry.
const Tool kTools[] = {Tool::PasswordGenerator, Tool::CryptoMessageEncrypt, Tool::CryptoMessageDecrypt,
                       Tool::Encryption, Tool::CryptoFile};

class AcceptedText : public ::testing::TestWithParam<Tool> {};

TEST_P(AcceptedText, WorksAsBefore) {
    toolkit::testing::FakeServices fakes;
    const std::unique_ptr<Window> window = open(GetParam(), fakes);
    window->generate();
    // gtest evaluates the streamed text only when the check fails, so front() is read only when
    // some box was shown.
    EXPECT_TRUE(fakes.dialogs.shown.empty()) << fakes.dialogs.shown.front().text.toStdString();
    window->expectAcceptedRun();
}

INSTANTIATE_TEST_SUITE_P(Windows, AcceptedText, ::testing::ValuesIn(kTools),
                         [](const auto& testInfo) { return std::string(toolName(testInfo.param)); });

struct BadText {
    const char* name;
    QString text;  // the characters before the first bad one are all Windows-1252
    QString shown; // the first bad character as the message shows it
    // The code point written as U+ and at least four upper-case hex digits, such as U+041F or
    // U+1F600.
    const char* code;
};

// Lets gtest print a BadText by its name in test output.
void PrintTo(const BadText& bad, std::ostream* os) {
    *os << bad.name;
}

// Texts may start with accepted characters, such as é or a€, so the check must name the first bad
// character, not the first one beyond ASCII. A lone UTF-16 half is shown as U+FFFD, while its code
// gives the half's own value, as in U+D83D.
const BadText kBadTexts[] = {
    {"Cyrillic", QStringLiteral("éПривет"), QStringLiteral("П"), "U+041F"},
    {"Greek", QStringLiteral("a€Ωmega"), QStringLiteral("Ω"), "U+03A9"},
    {"Cjk", QStringLiteral("日本"), QStringLiteral("日"), "U+65E5"},
    // One character, not its two UTF-16 halves, and reported before a later Cyrillic one.
    {"Emoji", QStringLiteral("ok😀Ж"), QStringLiteral("😀"), "U+1F600"},
    {"LoneHighHalf", QStringLiteral("x") + QChar(0xD83D) + QStringLiteral("y"), QString(QChar(0xFFFD)), "U+D83D"},
    {"LoneLowHalf", QString(QChar(0xDE00)) + QStringLiteral("é"), QString(QChar(0xFFFD)), "U+DE00"},
};

class RefusedText : public ::testing::TestWithParam<std::tuple<Tool, BadText>> {};

TEST_P(RefusedText, NamesTheBoxAndChangesNothing) {
    // The probe window is opened only to count its boxes and is dropped right away.
    const auto& [tool, bad] = GetParam();
    toolkit::testing::FakeServices probe;
    const std::size_t boxCount = open(tool, probe)->boxes().size();
    for (std::size_t i = 0; i < boxCount; ++i) {
        // A fresh FakeServices and window for each box, so boxes shown and settings written for
        // one box, such as the stored group key, cannot reach the next.
        toolkit::testing::FakeServices fakes;
        const std::unique_ptr<Window> window = open(tool, fakes);
        const Box box = window->boxes()[i];
        SCOPED_TRACE(box.caption.toStdString());
        box.set(bad.text);
        // Taken after the bad text is in place, so the comparison covers only what Generate did.
        const QStringList before = snapshot(window->form());
        window->generate();

        // Exactly one box, the refusal: no question or result box follows it.
        ASSERT_EQ(fakes.dialogs.shown.size(), 1u);
        EXPECT_EQ(fakes.dialogs.shown[0].text, refusal(bad.shown, QLatin1String(bad.code), box.caption));
        EXPECT_EQ(fakes.dialogs.shown[0].title, QStringLiteral("Error"));
        EXPECT_EQ(fakes.dialogs.shown[0].icon, Icon::Information);
        EXPECT_EQ(fakes.dialogs.shown[0].buttons, toolkit::Buttons::Ok);
        EXPECT_EQ(snapshot(window->form()), before);
        // Checks what the run would have touched outside the window, such as random draws or
        // files.
        window->expectNothingRan();
    }
}

// 5 tools times 6 bad texts gives 30 tests named like CryptoFile_Emoji, each looping over all
// boxes of its window.
INSTANTIATE_TEST_SUITE_P(Windows, RefusedText,
                         ::testing::Combine(::testing::ValuesIn(kTools), ::testing::ValuesIn(kBadTexts)),
                         [](const auto& testInfo) {
                             return std::string(toolName(std::get<0>(testInfo.param))) + '_' +
                                    std::get<1>(testInfo.param).name;
                         });

// Plaintext is filled first, but To comes before Plaintext in the window. So the message names Ω
// in "To :", and the CJK text is never mentioned.
TEST(RefusedText, TheFirstBoxInTheWindowsOrderIsNamed) {
    toolkit::testing::FakeServices fakes;
    CryptoMessage window(fakes, false);
    window.form_.txtPlain->setText(QStringLiteral("日本"));
    window.form_.txtKeyword->setText(QStringLiteral("Ωmega"));
    window.generate();
    ASSERT_EQ(fakes.dialogs.shown.size(), 1u);
    EXPECT_EQ(fakes.dialogs.shown[0].text,
              refusal(QStringLiteral("Ω"), QStringLiteral("U+03A9"), QStringLiteral("To :")));
}

// Only a start is checked: "Stop" still stops a run whatever the boxes hold by then.
TEST(RefusedText, StopIsNeverRefused) {
    toolkit::testing::FakeServices fakes;
    PasswordGenerator window(fakes);
    // Asks for 9999 passwords, so the run is still going when the third row arrives.
    window.form_.txtResult->setText(QStringLiteral("9999"));
    window.form_.OptType->setValue(1, true);
    bool stopped = false;
    // Once the list has three rows, a bad character goes into Text 2 and a click on the same
    // button is queued. The click can only arrive while the run lets events through, and it must
    // stop the run, not be refused. The flag keeps later rows from queuing more clicks.
    QObject::connect(window.form_.List1->model(), &QAbstractItemModel::rowsInserted, &window.form_, [&] {
        if (!stopped && window.form_.List1->count() >= 3) {
            stopped = true;
            window.form_.PassText[1]->setText(QStringLiteral("Жx"));
            QTimer::singleShot(0, &window.form_, [&] { QTest::mouseClick(window.form_.cmdGenerate, Qt::LeftButton); });
        }
    });
    window.generate();
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(fakes.dialogs.shown.empty());
    // Fewer than 9999 rows shows the run ended early; the caption back at Generate! shows it ended
    // as a stop.
    EXPECT_LT(window.form_.List1->count(), 9999);
    EXPECT_EQ(window.form_.cmdGenerate->text(), QStringLiteral("Generate!"));
}

// Save As writes the Password Generator's list as Windows-1252 lines.
class SaveAsPeers : public DialogPeers {
public:
    // Answers as if the Password Generator were visible, so Save As writes this list. The message
    // and Crypto File calls give or take nothing.
    explicit SaveAsPeers(QListWidget& list) : list_(list) {}
    bool passwordGeneratorVisible() override { return true; }
    QListWidget& passwordList() override { return list_; }
    QString messageResult() override { return {}; }
    void setCryptoFileInput(const QString&) override {}

private:
    QListWidget& list_;
};

// Makes a folder the process's current folder while it lives.
class CurrentFolder {
public:
    // The old folder is read before the switch and put back by the destructor; copying is deleted
    // so it is put back only once.
    explicit CurrentFolder(const QString& path) : old_(QDir::currentPath()) { QDir::setCurrent(path); }
    ~CurrentFolder() { QDir::setCurrent(old_); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    QString old_;
};

class AcceptedSet : public ::testing::TestWithParam<const char*> {};

TEST_P(AcceptedSet, ListCrcAndSavedFileAgree) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const CurrentFolder current(dir.path()); // Save As opens at the current folder
    // currentPath reports the folder with links resolved, so the temporary path is compared in
    // canonical form.
    ASSERT_EQ(QDir::currentPath(), QDir(dir.path()).canonicalPath());

    const QString set = QString::fromUtf8(GetParam());
    toolkit::testing::FakeServices fakes;
    FakeNavigator nav;
    FormUtama form(fakes.services(), nav);
    form.PassText[0]->setText(set);
    form.txtLength->setText(QStringLiteral("3"));
    form.txtResult->setText(QStringLiteral("20"));
    form.OptType->setValue(1, true);
    form.chkCRC32->setChecked(true);
    QTest::mouseClick(form.cmdGenerate, Qt::LeftButton);
    EXPECT_TRUE(fakes.dialogs.shown.empty());
    ASSERT_EQ(form.List1->count(), 20);

    SaveAsPeers peers(*form.List1);
    BrowseState state;
    bool unloaded = false;
    toolkit::FormInstance<frmBrowse2> saveAs([&] {
        return std::make_unique<frmBrowse2>(fakes.services(), peers, state, [&] {
            unloaded = true;
            saveAs.unload();
        });
    });
    saveAs.get().show();
    // With the empty temporary folder current, Save As proposes pass01.txt, which is read below.
    QTest::mouseClick(saveAs.get().OKButton, Qt::LeftButton);
    EXPECT_TRUE(unloaded);
    QFile saved(QStringLiteral("pass01.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = saved.readAll().split('\n');
    // Delivers pending deferred deletions now, so anything posted for deletion during the save
    // goes while fakes, peers and state still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Twenty lines each ending in CR LF split on LF into twenty parts plus one empty part.
    ASSERT_EQ(lines.size(), 21); // the last line ends too
    QSet<QByteArray> distinct;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(lines[i].endsWith('\r'));
        const QByteArray line = lines[i].chopped(1);
        // The last " (" is taken because the CRC suffix ends the line.
        const qsizetype open = line.lastIndexOf(" (");
        ASSERT_GT(open, 0) << line.toStdString();
        const QByteArray password = line.left(open);
        distinct.insert(password);
        // The suffix is the CRC-32 of the very bytes saved; the list shows those bytes' characters.
        EXPECT_EQ(line.mid(open), " (" + QByteArray::fromStdString(engine::CRC32String(password.toStdString())) + ')');
        EXPECT_EQ(toolkit::fromAnsi(line.toStdString()), form.List1->item(i)->text());
        for (const char byte : password) {
            // Windows-1252 gives one byte per character, so each byte decodes alone to a character
            // that must be in the set.
            EXPECT_TRUE(set.contains(toolkit::fromAnsi(std::string(1, byte)))) << line.toStdString();
        }
    }
    // Twenty different passwords out of 6^3 = 216 possible for the six-character sets, and out of
    // 4^3 = 64 for the last set.
    EXPECT_EQ(distinct.size(), 20);
}

// Plain ASCII, Western letters, signs that Windows-1252 keeps at 0x80 to 0x9F together with ÿ, and
// a mix of both; the tests are named Set0 to Set3.
INSTANTIATE_TEST_SUITE_P(Sets, AcceptedSet, ::testing::Values("abcdef", "éàüçßñ", "€…‰Œ™ÿ", "é€ß…"),
                         [](const auto& testInfo) { return "Set" + std::to_string(testInfo.index); });

} // namespace
} // namespace kavrino::tools
