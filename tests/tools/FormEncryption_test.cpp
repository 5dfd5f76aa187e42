/*
 * Drives the FormEncryption form through its widgets, with a fake services bundle behind it. It
 * checks the initial design, where the focus lands, the digest each hash option gives, how line
 * breaks enter the digest, when the result changes and what a click with no option selected does.
 * Each test builds a fresh form, so no test sees another's state. Digests are compared as the
 * uppercase hex text that the result box shows.
 */
#include <kavrino/tools/FormEncryption.h>

#include <kavrino/toolkit/testing/doubles.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <memory>

using namespace kavrino;
using kavrino::tools::FormEncryption;

namespace {

class FormEncryptionTest : public ::testing::Test {
protected:
    toolkit::testing::FakeServices fake;
    // fake is declared before form, so it is built first and destroyed after the form that uses
    // its services.
    std::unique_ptr<FormEncryption> form = std::make_unique<FormEncryption>(fake.services());
};

TEST_F(FormEncryptionTest, DesignState) {
    EXPECT_EQ(form->size(), QSize(650, 453));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kavrino 1.0"));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Type : "));
    // Option i carries label i, and only option 0 starts selected.
    const char* types[] = {"CRC-16", "CRC-24", "CRC-32", "MD5"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ((*form->OptType)[i]->text(), QLatin1String(types[i]));
        EXPECT_EQ(form->OptType->value(i), i == 0);
    }
    EXPECT_EQ(form->PassLabel[0]->text(), QStringLiteral("Plaintext :"));
    EXPECT_EQ(form->PassLabel[2]->text(), QStringLiteral("Result :"));
    EXPECT_TRUE(form->txtPlain->text().isEmpty());
    EXPECT_TRUE(form->txtResult->text().isEmpty());
    EXPECT_TRUE(form->txtResult->isEnabled());
    EXPECT_EQ(form->cmdGenerate->text(), QStringLiteral("Generate!"));
    EXPECT_FALSE(form->cmdGenerate->isEnabled());
    EXPECT_EQ(form->Label3->text(), QStringLiteral("Note : "));
    EXPECT_EQ(form->Label4->text(),
              QStringLiteral("Current encryption produces fix-length hash that infeasible to decrypt. "));
    const QRect body(235, 125, 406, 261); // between the tab strip and the banner
    // Only direct children are checked, and each must lie wholly inside the body rectangle.
    for (QWidget* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        EXPECT_TRUE(body.contains(w->geometry())) << w->objectName().toStdString();
    }
}

TEST_F(FormEncryptionTest, TextBoxHasTheFocusWhenShown) {
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_TRUE(form->txtPlain->hasFocus());
}

struct DigestCase {
    int option;
    const char* expected;
};

// gtest calls this to name a failing parameter by its option number instead of printing its raw
// bytes.
void PrintTo(const DigestCase& c, std::ostream* os) {
    *os << "option " << c.option;
}

class DigestTest : public FormEncryptionTest, public ::testing::WithParamInterface<DigestCase> {};

TEST_P(DigestTest, EachOptionGivesItsDigest) {
    // The typing enables Generate, which the assertions below require before the click.
    QTest::keyClicks(form->txtPlain, QStringLiteral("abc"));
    // The option is chosen by a real mouse click on its radio button rather than by setValue.
    QTest::mouseClick((*form->OptType)[GetParam().option], Qt::LeftButton);
    ASSERT_TRUE(form->OptType->value(GetParam().option));
    ASSERT_TRUE(form->cmdGenerate->isEnabled());
    form->cmdGenerate->click();
    EXPECT_EQ(form->txtResult->text(), QLatin1String(GetParam().expected));
    form->cmdGenerate->click();
    EXPECT_EQ(form->txtResult->text(), QLatin1String(GetParam().expected)) << "the same at every click";
}

// The expected digests of "abc" have 4, 6, 8 and 32 hex digits, matching 16, 24, 32 and 128 bits.
INSTANTIATE_TEST_SUITE_P(Options, DigestTest,
                         ::testing::Values(DigestCase{0, "9738"}, DigestCase{1, "BA1C7B"}, DigestCase{2, "352441C2"},
                                           DigestCase{3, "900150983CD24FB0D6963F7D28E17F72"}));

TEST_F(FormEncryptionTest, LinesAreDigestedWithCarriageReturnAndLineFeed) {
    QTest::keyClicks(form->txtPlain, QStringLiteral("a"));
    // Return in the text box inserts a CRLF, so the digests cover the four bytes a, CR, LF, b.
    QTest::keyClick(form->txtPlain, Qt::Key_Return);
    QTest::keyClicks(form->txtPlain, QStringLiteral("b"));
    form->OptType->setValue(3, true);
    form->cmdGenerate->click();
    EXPECT_EQ(form->txtResult->text(), QStringLiteral("65D5F03C46E62E3F2BABBE712D2CE464")); // MD5 of "a\r\nb"
    form->OptType->setValue(2, true);
    form->cmdGenerate->click();
    // Choosing option 2 and clicking again computes a new digest from the same text.
    EXPECT_EQ(form->txtResult->text(), QStringLiteral("F35534D7"));
}

TEST_F(FormEncryptionTest, ResultStaysUntilTheNextClick) {
    // With no option touched, option 0 is in force and gives the same digest as in DigestTest.
    form->txtPlain->setText(QStringLiteral("abc"));
    form->cmdGenerate->click();
    EXPECT_EQ(form->txtResult->text(), QStringLiteral("9738"));

    form->OptType->setValue(3, true);
    QTest::keyClicks(form->txtPlain, QStringLiteral("d"));
    EXPECT_EQ(form->txtResult->text(), QStringLiteral("9738")) << "no recompute on edit or option";

    form->txtPlain->setText(QString());
    EXPECT_FALSE(form->cmdGenerate->isEnabled());
    EXPECT_EQ(form->txtResult->text(), QStringLiteral("9738"));
    // Emptying the text disables Generate but leaves the old result, and no step along the way
    // opens a dialog.
    EXPECT_TRUE(fake.dialogs.shown.empty());
}

TEST_F(FormEncryptionTest, NoOptionSelectedChangesNothing) {
    form->txtPlain->setText(QStringLiteral("abc"));
    form->txtResult->setText(QStringLiteral("mine"));
    form->OptType->setValue(0, false);
    // Deselecting the only selected option leaves none, which selected() reports as -1.
    ASSERT_EQ(form->OptType->selected(), -1);
    form->cmdGenerate->click();
    EXPECT_EQ(form->txtResult->text(), QStringLiteral("mine"));
}

} // namespace
