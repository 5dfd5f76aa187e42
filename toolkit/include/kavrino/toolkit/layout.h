// Where a control goes. A place is given in the unit its window was designed in, and the type says which:
// Crypto File and the file dialogs were designed in twips, every other window in pixels.
#pragma once

#include <QRect>
#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace kavrino::toolkit {

// Pixels from the top-left corner of the window or frame that holds the control.
struct Pixels {
    int left;
    int top;
    int width;
    int height;
};

// Twips (1/1440 inch) from the top-left corner of the window or frame that holds the control.
struct Twips {
    int left;
    int top;
    int width;
    int height;
};

// The one conversion from twips: each value divided by the screen's twips per pixel (15 at the 96 dpi that Qt 6
// reports, the screen's scale going into the device pixel ratio instead), rounded half to even.
QRect toPixels(const Twips& place);
inline QRect toPixels(const Pixels& place) {
    return {place.left, place.top, place.width, place.height};
}

// Puts a control at its place, keeping its name.
template <class Place> void place(QWidget* control, const Place& at);

// Names a control and puts it at its place.
template <class Place> void place(QWidget* control, const QString& name, const Place& at);

// A caption, a push button or a frame, named and put at its place.
template <class Place> QLabel* addLabel(QWidget* parent, const QString& name, const QString& caption, const Place& at);
template <class Place>
QPushButton* addButton(QWidget* parent, const QString& name, const QString& caption, const Place& at);
template <class Place>
QGroupBox* addFrame(QWidget* parent, const QString& name, const QString& caption, const Place& at);

} // namespace kavrino::toolkit
