#include <kavrino/toolkit/form.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace kavrino::toolkit {

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) {
    setMouseTracking(true);
}

void Form::setBorderless(bool borderless) {
    setWindowFlag(Qt::FramelessWindowHint, borderless);
}

void Form::setInnerSize(int width, int height) {
    setFixedSize(width, height);
}

void Form::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void Form::centreOnScreen() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void Form::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void Form::mouseMoveEvent(QMouseEvent* event) {
    // A control that leaves the move to its parent (a check box, an option button) is not the background;
    // shapes and lines let the pointer through and are.
    if (childAt(event->position().toPoint()) == nullptr) {
        emit backgroundMouseMove();
    }
    event->accept();
}

} // namespace kavrino::toolkit
