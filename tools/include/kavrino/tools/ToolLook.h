// What the four tool windows share in their looks.
#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace kavrino::toolkit {
class Form;
}

namespace kavrino::tools {

// No frame, 650 x 453, the program's caption for the taskbar, and white captions in an 11-pixel font: the design
// places fit that size, and fontStretch (percent) narrows the usual sans faces where the places are tight.
void setUpToolWindow(toolkit::Form& window, const QString& name, int fontStretch = 100);

// A caption at its place in pixels.
QLabel* addLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                 int height);

// A back colour of the control's own, painted behind it (option buttons and check boxes fill with Button).
void setBackColor(QWidget* control, const QColor& color);

} // namespace kavrino::tools
