#include <kavrino/toolkit/platform/x11_window_shapes.h>

#include <QWidget>

#include <gtest/gtest.h>

namespace kavrino::toolkit {
namespace {

TEST(X11WindowShapes, OffX11TheWindowKeepsItsQtMaskAlone) {
    // These tests run offscreen: there is no X11 window to cut, and no native window is made for it.
    QWidget window;
    window.resize(20, 20);
    X11WindowShapes shapes;
    EXPECT_FALSE(shapes.setDeviceShape(window, QRegion(0, 0, 5, 5)));
    EXPECT_FALSE(window.testAttribute(Qt::WA_WState_Created));
}

} // namespace
} // namespace kavrino::toolkit
