#include <kavrino/tools/ToolLook.h>

#include <kavrino/toolkit/controls.h>
#include <kavrino/toolkit/form.h>

#include <QLabel>
#include <QPalette>

namespace kavrino::tools {

void setUpToolWindow(toolkit::Form& window, const QString& name, int fontStretch) {
    window.setObjectName(name);
    window.setWindowTitle(QStringLiteral("Kavrino 1.0"));
    window.setBorderless(true);
    window.setInnerSize(650, 453);
    QFont captions = window.font();
    captions.setPixelSize(11);
    captions.setStretch(fontStretch);
    window.setFont(captions);
    // Captions are drawn straight onto the skin pictures, which are dark.
    QPalette palette = window.palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    window.setPalette(palette);
}

QLabel* addLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                 int height) {
    auto* label = new QLabel(caption, parent);
    toolkit::place(label, name, left, top, width, height);
    return label;
}

void setBackColor(QWidget* control, const QColor& color) {
    control->setBackgroundRole(QPalette::Window);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Button, color);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

} // namespace kavrino::tools
