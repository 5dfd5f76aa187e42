/*
 * Places Qt widgets by rectangles given either in pixels or in twips, turning twips into pixels
 * through the primary screen's scale. Each add helper creates a child of the parent, which then
 * owns it under Qt's parent rules, sets its object name and sets its geometry through place. The
 * templates are instantiated at the end of the file for Pixels and Twips only, so any other unit
 * fails to link.
 */
#include <kavrino/toolkit/controls.h>
#include <kavrino/toolkit/layout.h>
#include <kavrino/toolkit/screen.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace kavrino::toolkit {

QRect toPixels(const Twips& place) {
    // Each field is rounded on its own. At 15 twips per pixel, a left of 22 and a width of 22 each
    // give 1 pixel, so the right edge lands at pixel 2 and not at the 3 that 44 twips would give.
    return {twipsToPixelsX(place.left), twipsToPixelsY(place.top), twipsToPixelsX(place.width),
            twipsToPixelsY(place.height)};
}

template <class Place> void place(QWidget* control, const Place& at) {
    control->setGeometry(toPixels(at));
}

template <class Place> void place(QWidget* control, const QString& name, const Place& at) {
    control->setObjectName(name);
    place(control, at);
}

template <class Place> QLabel* addLabel(QWidget* parent, const QString& name, const QString& caption, const Place& at) {
    auto* label = new QLabel(caption, parent);
    place(label, name, at);
    return label;
}

template <class Place>
QPushButton* addButton(QWidget* parent, const QString& name, const QString& caption, const Place& at) {
    auto* button = new QPushButton(caption, parent);
    place(button, name, at);
    return button;
}

template <class Place>
QGroupBox* addFrame(QWidget* parent, const QString& name, const QString& caption, const Place& at) {
    // Frame is created but returned as a QGroupBox, so callers reach it only through that
    // interface.
    auto* frame = new Frame(caption, parent);
    place(frame, name, at);
    return frame;
}

// These are explicit instantiations. The template bodies exist only in this file, so each unit
// that callers use must be listed here.
#define KAVRINO_LAYOUT_FOR(Unit)                                                                                       \
    template void place<Unit>(QWidget*, const Unit&);                                                                  \
    template void place<Unit>(QWidget*, const QString&, const Unit&);                                                  \
    template QLabel* addLabel<Unit>(QWidget*, const QString&, const QString&, const Unit&);                            \
    template QPushButton* addButton<Unit>(QWidget*, const QString&, const QString&, const Unit&);                      \
    template QGroupBox* addFrame<Unit>(QWidget*, const QString&, const QString&, const Unit&);
KAVRINO_LAYOUT_FOR(Pixels)
KAVRINO_LAYOUT_FOR(Twips)
#undef KAVRINO_LAYOUT_FOR

} // namespace kavrino::toolkit
