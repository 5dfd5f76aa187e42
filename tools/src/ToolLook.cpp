/*
 * Gives tool windows a shared look: a borderless frame with a fixed 650 by 453 inner size, titled
 * with the app title and version, with an 11-pixel caption font at the given stretch and white
 * window text. setBackColor paints a single control with one color.
 */
#include <kavrino/tools/ToolLook.h>

#include <kavrino/toolkit/form.h>
#include <kavrino/toolkit/services.h>

#include <QPalette>

namespace kavrino::tools {

void setToolFrame(toolkit::Form& window) {
    window.setBorderless(true);
    window.setInnerSize(650, 453);
    window.setWindowTitle(toolkit::appTitleAndVersion());
}

void setUpToolWindow(toolkit::Form& window, const QString& name, int fontStretch) {
    window.setObjectName(name);
    setToolFrame(window);
    QFont captions = window.font();
    captions.setPixelSize(11);
    captions.setStretch(fontStretch);
    window.setFont(captions);
    // Captions are drawn straight onto the skin pictures, which are dark.
    QPalette palette = window.palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    window.setPalette(palette);
}

void setBackColor(QWidget* control, const QColor& color) {
    control->setBackgroundRole(QPalette::Window);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Button, color);
    control->setPalette(palette);
    // Without auto-fill, the Window color set in the palette would not be painted behind the
    // control.
    control->setAutoFillBackground(true);
}

} // namespace kavrino::tools
