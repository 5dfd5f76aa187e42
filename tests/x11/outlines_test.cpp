// The outlines, frames and lines of the four tool windows and of Options, as the screen shows them: every side of
// each is there, on whole device pixels. Run at 100 % here, and at 125 %, 150 %, 175 % and 200 % on X servers of
// their own (see CMakeLists.txt), where a side one pixel wide falls between two device rows.
#include <kavrino/shell/Banner.h>
#include <kavrino/shell/Program.h>
#include <kavrino/shell/Wiring.h>
#include <kavrino/toolkit/controls.h>
#include <kavrino/toolkit/testing/doubles.h>

#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace kavrino::shell {
namespace {

// A place whose device pixels are whole at each scale tested, so that a control's place on the screen is known
// exactly.
constexpr QPoint kAt(40, 40);

QImage screenNow() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// A colour changed by the control, not by a blend of a step or two.
bool differs(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) >= 12;
}

// The control's rectangle on the screen's device pixels, halves up as Qt gives widgets their area.
QRect onScreen(const QWidget& control) {
    const qreal ratio = control.devicePixelRatioF();
    const QPointF at = QPointF(control.mapToGlobal(QPoint(0, 0))) * ratio;
    const auto edge = [](qreal v) { return static_cast<int>(std::floor(v + 0.5)); };
    const QPointF end = at + QPointF(control.width(), control.height()) * ratio;
    return {QPoint(edge(at.x()), edge(at.y())), QPoint(edge(end.x()) - 1, edge(end.y()) - 1)};
}

// The screen with and without the control.
struct Pair {
    QImage with;
    QImage without;
    bool changed(int x, int y) const { return differs(with.pixel(x, y), without.pixel(x, y)); }
};

Pair shotsOf(QWidget& control) {
    Pair pair;
    QTest::qWait(150);
    pair.with = screenNow();
    control.hide();
    QTest::qWait(150);
    pair.without = screenNow();
    control.show();
    QTest::qWait(50);
    return pair;
}

// The share of the pixels from `from` to `to` (inclusive, along a row or a column) that the control changed, or
// that show its colour.
double share(const Pair& shots, QPoint from, QPoint to, const QColor& color = QColor()) {
    const QPoint step(from.x() == to.x() ? 0 : 1, from.x() == to.x() ? 1 : 0);
    int changed = 0, all = 0;
    for (QPoint p = from; p.x() <= to.x() && p.y() <= to.y(); p += step) {
        ++all;
        const bool its = color.isValid() ? shots.with.pixel(p) == color.rgb() : shots.changed(p.x(), p.y());
        changed += its ? 1 : 0;
    }
    return all == 0 ? 0.0 : static_cast<double>(changed) / all;
}

// A rectangle outline: its four sides are the edge rows and columns of its device rectangle, each whole.
void expectWholeRectangle(toolkit::Shape& shape) {
    const QRect r = onScreen(shape);
    const Pair shots = shotsOf(shape);
    const QColor c = shape.borderColor();
    EXPECT_EQ(share(shots, {r.left(), r.top()}, {r.right(), r.top()}, c), 1.0) << "top";
    EXPECT_EQ(share(shots, {r.left(), r.bottom()}, {r.right(), r.bottom()}, c), 1.0) << "bottom";
    EXPECT_EQ(share(shots, {r.left(), r.top()}, {r.left(), r.bottom()}, c), 1.0) << "left";
    EXPECT_EQ(share(shots, {r.right(), r.top()}, {r.right(), r.bottom()}, c), 1.0) << "right";
    // Nothing outside it.
    EXPECT_EQ(share(shots, {r.left(), r.top() - 1}, {r.right(), r.top() - 1}), 0.0) << "above";
    EXPECT_EQ(share(shots, {r.left(), r.bottom() + 1}, {r.right(), r.bottom() + 1}), 0.0) << "below";
}

// A frame: the style draws its outline below the caption; each side is a whole row or column of device pixels.
void expectWholeFrame(QGroupBox& frame) {
    const QRect r = onScreen(frame);
    const int margin = static_cast<int>(std::ceil(6 * frame.devicePixelRatioF()));
    const Pair shots = shotsOf(frame);
    const auto rowIsSide = [&](int y) { return share(shots, {r.left() + margin, y}, {r.right() - margin, y}) == 1.0; };
    int top = -1, bottom = -1;
    for (int y = r.top(); y <= r.bottom() && top < 0; ++y) {
        top = rowIsSide(y) ? y : -1;
    }
    for (int y = r.bottom(); y >= r.top() && bottom < 0; --y) {
        bottom = rowIsSide(y) ? y : -1;
    }
    ASSERT_GE(top, 0) << "top";
    ASSERT_GT(bottom, top + margin) << "bottom";
    EXPECT_GE(bottom, r.bottom() - margin) << "the bottom side at the frame's foot";
    const auto columnIsSide = [&](int x) { return share(shots, {x, top + margin}, {x, bottom - margin}) == 1.0; };
    bool left = false, right = false;
    for (int x = r.left(); x <= r.left() + margin; ++x) {
        left = left || columnIsSide(x);
    }
    for (int x = r.right(); x >= r.right() - margin; --x) {
        right = right || columnIsSide(x);
    }
    EXPECT_TRUE(left) << "left";
    EXPECT_TRUE(right) << "right";
}

// A level line: the device rows of its one pixel row, from one end to the other.
void expectWholeLine(toolkit::Line& line) {
    const qreal ratio = line.devicePixelRatioF();
    const QPointF parentAt = QPointF(line.parentWidget()->mapToGlobal(QPoint(0, 0)));
    const auto edge = [&](qreal v) { return static_cast<int>(std::floor(v * ratio + 0.5)); };
    const qreal left = parentAt.x() + std::min(line.x1(), line.x2());
    const qreal right = parentAt.x() + std::max(line.x1(), line.x2()) + 1;
    const qreal y = parentAt.y() + line.y1();
    const Pair shots = shotsOf(line);
    for (int row = edge(y); row < edge(y + 1); ++row) {
        EXPECT_EQ(share(shots, {edge(left), row}, {edge(right) - 1, row}, line.color()), 1.0) << "row " << row;
    }
    EXPECT_EQ(share(shots, {edge(left), edge(y) - 1}, {edge(right) - 1, edge(y) - 1}), 0.0) << "above";
    EXPECT_EQ(share(shots, {edge(left), edge(y + 1)}, {edge(right) - 1, edge(y + 1)}), 0.0) << "below";
}

// Every outline control of the window, shown as it is.
int checkOutlines(QWidget& window) {
    int checked = 0;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&window)) {
            continue;
        }
        SCOPED_TRACE(control->objectName().toStdString());
        if (auto* shape = qobject_cast<toolkit::Shape*>(control);
            shape && shape->kind() == toolkit::Shape::Kind::Rectangle) {
            expectWholeRectangle(*shape);
            ++checked;
        } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
            expectWholeFrame(*frame);
            ++checked;
        } else if (auto* line = qobject_cast<toolkit::Line*>(control); line && line->y1() == line->y2()) {
            expectWholeLine(*line);
            ++checked;
        }
    }
    return checked;
}

TEST(OutlinesOnScreen, EveryOutlineFrameAndLineHasAllItsSides) {
    toolkit::testing::FakeServices fakes;
    Program program(fakes.services());
    ToolPeers peers(program);
    program.setWindows(programWindows(program, peers, fakes.services()));
    program.applySkin(0);
    const char* const names[] = {"FormUtama", "FormMessage", "FormFiles", "FormEncryption"};
    for (int k = 0; k < ToolCount; ++k) {
        SCOPED_TRACE(names[k]);
        toolkit::Form& window = program.toolWindow(k);
        // Still, so that what the screen shows is what the controls say.
        Banner::of(window)->Timer1->setEnabled(false);
        window.move(kAt);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_GE(checkOutlines(window), 1);
        window.hide();
    }
    program.showOptions();
    frmOptions* options = program.loadedOptions();
    ASSERT_NE(options, nullptr);
    options->move(kAt);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
    SCOPED_TRACE("frmOptions");
    EXPECT_EQ(checkOutlines(*options), 5);
}

} // namespace
} // namespace kavrino::shell
