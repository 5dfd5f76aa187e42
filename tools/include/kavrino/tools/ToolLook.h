// What the four tool windows share in their looks.
#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace kavrino::toolkit {
class Form;
}

namespace kavrino::tools {

// The frame every tool window has: no border, 650 x 453 (the size of the skin pictures) and the program's caption
// for the taskbar.
void setToolFrame(toolkit::Form& window);

// The tool frame, and white captions in an 11-pixel font: the design places fit that size, and fontStretch
// (percent) narrows the usual sans faces where the places are tight.
void setUpToolWindow(toolkit::Form& window, const QString& name, int fontStretch = 100);

// A back colour of the control's own, painted behind it (option buttons and check boxes fill with Button).
void setBackColor(QWidget* control, const QColor& color);

} // namespace kavrino::tools
