// Every caption of the program's windows shows whole in the place its control has.
#include <kavrino/shell/Wiring.h>

#include <kavrino/toolkit/testing/doubles.h>
#include <kavrino/tools/FormFiles.h>
#include <kavrino/tools/FormMessage.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace kavrino::shell {
namespace {

// Room a push button leaves around its caption: the frame and a little air on each side.
constexpr int kButtonMargin = 4;

// A control inside a container that is hidden for good (a frame nothing shows) never shows its caption.
bool insideHiddenContainer(const QWidget& control, const QWidget& window) {
    // The walk stops at the window, so a window that is not yet shown does not count as a hidden
    // container. isHidden reports a widget's own hidden state, not whether an ancestor is hidden.
    for (const QWidget* parent = control.parentWidget(); parent && parent != &window; parent = parent->parentWidget()) {
        if (parent->isHidden()) {
            return true;
        }
    }
    return false;
}

// A failure names the control as "window/control" by object names.
QString describe(const QWidget& control) {
    return control.window()->objectName() + QStringLiteral("/") + control.objectName();
}

// The captions of one window that do not fit their controls, one after another; empty when all fit. Hidden
// controls count too: they show their captions when their time comes.
std::string cutCaptions(QWidget& window) {
    QStringList cut;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        // Rich text is skipped because measuring its raw text would count the markup as width.
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText || insideHiddenContainer(*label, window)) {
            continue;
        }
        // A wrapped label fits when the height it needs at its current width is within its height.
        // An unwrapped label fits when its text advance is within the contents rectangle, which
        // excludes the frame and margins.
        const bool fits = label->wordWrap()
                              ? label->heightForWidth(label->width()) <= label->height()
                              : label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width();
        if (!fits) {
            cut << describe(*label) + QStringLiteral(" \"") + label->text() + u'"';
        }
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty() || insideHiddenContainer(*button, window)) {
            continue;
        }
        // Ampersands marking shortcut keys are not drawn, so they are removed before measuring.
        const QString text = QString(button->text()).remove(u'&');
        int need = button->fontMetrics().horizontalAdvance(text);
        // Radio and check buttons add their indicator width and label spacing, and push buttons
        // add the margin on both sides. For example, a push-button caption 60 px wide needs 68 px.
        // Any other button kind is measured by its text alone.
        if (qobject_cast<QRadioButton*>(button)) {
            need += button->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
                    button->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
        } else if (qobject_cast<QCheckBox*>(button)) {
            need += button->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                    button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
        } else if (qobject_cast<QPushButton*>(button)) {
            need += 2 * kButtonMargin;
        }
        if (need > button->width()) {
            cut << describe(*button) + QStringLiteral(" \"") + button->text() + u'"';
        }
    }
    // A group box title is checked against the frame's whole width only.
    for (QGroupBox* frame : window.findChildren<QGroupBox*>()) {
        if (!insideHiddenContainer(*frame, window) &&
            frame->fontMetrics().horizontalAdvance(frame->title()) > frame->width()) {
            cut << describe(*frame) + QStringLiteral(" \"") + frame->title() + u'"';
        }
    }
    // Joining with "; " makes a failed EXPECT_EQ list every cut caption of the window at once.
    return cut.join(QStringLiteral("; ")).toStdString();
}

class CaptionsTest : public ::testing::Test {
protected:
    // The windows are built from the program, its peers and the fake services before start. The
    // wait of up to 5000 ms lets the start splash unload, so measurements run on the windows as
    // they are after startup.
    void SetUp() override {
        program.setWindows(programWindows(program, peers, fakes.services()));
        program.start();
        ASSERT_TRUE(QTest::qWaitFor([this] { return program.loadedStartSplash() == nullptr; }, 5000));
    }

    // Member order sets construction order: the fakes exist before the program that takes their
    // services, and the program exists before the peers built on it.
    toolkit::testing::FakeServices fakes;
    Program program{fakes.services()};
    ToolPeers peers{program};
};

TEST_F(CaptionsTest, EveryToolWindowShowsItsCaptionsWhole) {
    // The tool index goes into the failure message, so one failing window does not hide the
    // others.
    for (int k = 0; k < ToolCount; ++k) {
        EXPECT_EQ(cutCaptions(program.toolWindow(k)), "") << "tool " << k;
    }
}

TEST_F(CaptionsTest, CryptoMessageInDecryptModeShowsItsCaptionsWhole) {
    // The cast relies on tool window 1 being a FormMessage. Selecting option 1 of optJenis, the
    // decrypt mode in the test name, changes the shown captions, so they are measured again.
    auto& message = static_cast<tools::FormMessage&>(program.toolWindow(1));
    message.optJenis->setValue(1, true);
    EXPECT_EQ(cutCaptions(message), "");
}

TEST_F(CaptionsTest, CryptoFileRunStatusShowsItsWidestTextsWhole) {
    auto& files = static_cast<tools::FormFiles&>(program.toolWindow(2));
    // The texts named in the test as widest are set before measuring, so the check covers the run
    // status at its widest rather than its starting text.
    files.lblPersen->setText(QStringLiteral("100%"));
    files.lblWaktu->setText(QStringLiteral("88:88:88"));
    EXPECT_EQ(cutCaptions(files), "");
}

TEST_F(CaptionsTest, OptionsShowsItsCaptionsWhole) {
    // Options and the file dialogs exist only once shown, so each loaded pointer is asserted
    // non-null before it is dereferenced.
    program.showOptions();
    ASSERT_NE(program.loadedOptions(), nullptr);
    EXPECT_EQ(cutCaptions(*program.loadedOptions()), "");
}

TEST_F(CaptionsTest, TheFileDialogsShowTheirCaptionsWhole) {
    program.showSaveAs();
    ASSERT_NE(program.loadedSaveAs(), nullptr);
    EXPECT_EQ(cutCaptions(*program.loadedSaveAs()), "");
    program.showOpenFile();
    ASSERT_NE(program.loadedOpenFile(), nullptr);
    EXPECT_EQ(cutCaptions(*program.loadedOpenFile()), "");
}

} // namespace
} // namespace kavrino::shell
