// Every Windows-1252 byte through every multi-line box of the tool windows: typed, pasted or put there by the
// program, the engine receives exactly the bytes given (a typed or pasted line break as CR LF).
#include <kavrino/engine/cinderfall.h>
#include <kavrino/engine/cipher.h>
#include <kavrino/engine/md5.h>
#include <kavrino/engine/standard.h>
#include <kavrino/toolkit/convert.h>
#include <kavrino/toolkit/testing/doubles.h>
#include <kavrino/tools/FormEncryption.h>
#include <kavrino/tools/FormMessage.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "../support/fake_navigator.h"

#include <string>

namespace kavrino::tools {
namespace {

using testsupport::FakeNavigator;
using toolkit::fromAnsi;

enum class Route { Typed, Pasted, Set };

const char* name(Route route) {
    return route == Route::Typed ? "typed" : route == Route::Pasted ? "pasted" : "set by the program";
}

// Whether a user can type the character at all: a keyboard types no control character but tab and Return.
bool typable(unsigned char byte) {
    // The byte is converted from Windows-1252 first, so a byte above 0x7F counts as typable when
    // the character it converts to is printable.
    return byte == '\t' || byte == '\r' || byte == '\n' ||
           fromAnsi(std::string(1, static_cast<char>(byte)))[0].isPrint();
}

// Puts text into the box the way the route says; a line break typed is Return.
void put(toolkit::MultiLineTextBox* box, const QString& text, Route route) {
    // The box is emptied first on the Pasted and Typed routes, so the bytes the engine gets are
    // only the ones this call puts in.
    switch (route) {
    case Route::Set:
        box->setText(text);
        return;
    case Route::Pasted: {
        box->setText(QString());
        // The clipboard takes ownership of the QMimeData, so it is not deleted here.
        auto* data = new QMimeData;
        data->setText(text);
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        return;
    }
    case Route::Typed:
        box->setText(QString());
        // Each CR and each LF becomes its own Return press, so a lone CR or LF byte arrives as one
        // typed line break.
        for (const QChar c : text) {
            if (c == u'\r' || c == u'\n') {
                QTest::keyClick(box, Qt::Key_Return);
            } else if (c == u'\t') {
                QTest::keyClick(box, Qt::Key_Tab);
            } else {
                // The character travels only in the event's text, with no key code, so characters
                // that have no key on the keyboard can still be typed.
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
        return;
    }
}

// "x", the byte, "y": the bytes the engine must receive. The program's own text comes back as it was; a user's
// line break, typed or pasted, is CR LF.
std::string expectedBytes(unsigned char byte, Route route) {
    // For byte 10, typed or pasted gives "x\r\ny" and set gives "x\ny"; for byte 65, every route
    // gives "xAy".
    const bool lineBreak = byte == '\r' || byte == '\n';
    return std::string("x") + (lineBreak && route != Route::Set ? std::string("\r\n") : std::string(1, char(byte))) +
           "y";
}

// The raw text put into the box; the byte between "x" and "y" makes leading and trailing
// characters visible.
std::string given(unsigned char byte) {
    return std::string("x") + static_cast<char>(byte) + "y";
}

// The fakes supply every service a form needs; nav is passed only to FormMessage.
class TextBytes : public ::testing::Test {
protected:
    toolkit::testing::FakeServices fakes;
    FakeNavigator nav;
};

TEST_F(TextBytes, EncryptionDigestsEveryByteOfItsBox) {
    FormEncryption form(fakes.services());
    form.show();
    // Option 3 is the setting whose result the test compares with MD5String.
    form.OptType->setValue(3, true);
    for (const Route route : {Route::Typed, Route::Pasted, Route::Set}) {
        // Byte 0 is left out: every loop here starts at 1.
        for (int b = 1; b <= 255; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            // Pasted and Set cover all 255 bytes; Typed covers only the bytes a key can produce.
            if (route == Route::Typed && !typable(byte)) {
                continue;
            }
            SCOPED_TRACE(std::string(name(route)) + " byte " + std::to_string(b));
            put(form.txtPlain, fromAnsi(given(byte)), route);
            QTest::mouseClick(form.cmdGenerate, Qt::LeftButton);
            // A byte lost or changed between the box and the engine shows up as a digest that does
            // not match.
            EXPECT_EQ(form.txtResult->text().toStdString(), engine::MD5String(expectedBytes(byte, route)));
        }
    }
}

TEST_F(TextBytes, ANonBreakingSpaceIsDigestedAsItself) {
    FormEncryption form(fakes.services());
    form.show();
    struct Case {
        int option;
        const char* text;
        const char* digest;
    };
    // The commented digests for the text with a plain space differ from the expected ones, so a
    // no-break space that turned into a space would fail.
    const Case cases[] = {
        {3, "x\xA0y", "59ACF3CE950C9DBA9CF8D54B46A84D6B"}, // "x y" gives C8D1AE9296335B1CFC3D0D1B47B664A7
        {0,
         "a\xA0"
         "b",
         "37A8"}, // "a b" gives F7C9
    };
    for (const Case& c : cases) {
        for (const Route route : {Route::Typed, Route::Pasted, Route::Set}) {
            SCOPED_TRACE(std::string(c.digest) + " " + name(route));
            // The option is set on every pass because the cases use different options (3 and 0).
            form.OptType->setValue(c.option, true);
            put(form.txtPlain, fromAnsi(c.text), route);
            QTest::mouseClick(form.cmdGenerate, Qt::LeftButton);
            EXPECT_EQ(form.txtResult->text(), QLatin1String(c.digest));
        }
    }
}

TEST_F(TextBytes, CryptoMessageEncryptsEveryByteOfItsInput) {
    FormMessage form(fakes.services(), nav);
    form.show();
    for (const Route route : {Route::Typed, Route::Pasted, Route::Set}) {
        for (int b = 1; b <= 255; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            if (route == Route::Typed && !typable(byte)) {
                continue;
            }
            SCOPED_TRACE(std::string(name(route)) + " byte " + std::to_string(b));
            put(form.txtPlain, fromAnsi(given(byte)), route);
            QTest::mouseClick(form.cmdEncrypt, Qt::LeftButton);
            // The expected text runs the same engine call on the expected bytes, converted back
            // from Windows-1252 for comparison.
            EXPECT_EQ(form.txtResult->text(), fromAnsi(engine::EncryptToStandard(expectedBytes(byte, route), "", "0")));
        }
    }
}

TEST_F(TextBytes, CryptoMessageShowsEveryDecryptedByteAsItIs) {
    FormMessage form(fakes.services(), nav);
    form.show();
    // Choosing the second option of optJenis makes cmdEncrypt turn a cipher back into its bytes,
    // as the assertion below requires.
    QTest::mouseClick((*form.optJenis)[1], Qt::LeftButton);
    for (const int format : {0, 1}) {
        form.OptType->setValue(format, true);
        for (int b = 1; b <= 255; ++b) {
            SCOPED_TRACE("format " + std::to_string(format) + " byte " + std::to_string(b));
            const std::string bytes = given(static_cast<unsigned char>(b));
            // Format 0 builds the cipher with EncryptToStandard; format 1 builds it with
            // CinderfallEncode over EncryptMessage.
            const std::string cipher = format == 0
                                           ? engine::EncryptToStandard(bytes, "", "0")
                                           : engine::CinderfallEncode(engine::EncryptMessage(bytes, "", 0, "0"));
            put(form.txtPlain, fromAnsi(cipher), Route::Pasted);
            QTest::mouseClick(form.cmdEncrypt, Qt::LeftButton);
            // The decrypted text is converted back to bytes and must equal the given bytes, a CR
            // or LF included, with no CR LF expansion.
            EXPECT_EQ(toolkit::toAnsi(form.txtResult->text()), bytes);
        }
    }
}

} // namespace
} // namespace kavrino::tools
