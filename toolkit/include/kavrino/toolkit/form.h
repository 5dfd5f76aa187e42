// A window of the program, and the one-instance-per-window rule (loaded hidden on first use, unloaded on request).
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

namespace kavrino::toolkit {

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    // No frame and no title bar.
    void setBorderless(bool borderless);
    // A fixed inner size in pixels; controls are placed in pixels from the top-left corner.
    void setInnerSize(int width, int height);
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }
    void centreOnScreen();

    // Run by FormInstance: once right after creation, and right before the window goes away.
    virtual void formLoad() {}
    virtual void formUnload() {}

signals:
    // The pointer moved over the window background (not over a control).
    void backgroundMouseMove();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
};

// The single global instance of one window class. get() loads it (hidden) on first use; unload() runs its
// unload event and lets it go, so that the next get() loads a fresh one.
template <class W> class FormInstance {
public:
    using Factory = std::function<std::unique_ptr<W>()>;

    explicit FormInstance(Factory factory) : factory_(std::move(factory)) {}
    ~FormInstance() { delete window_.data(); }
    FormInstance(const FormInstance&) = delete;
    FormInstance& operator=(const FormInstance&) = delete;

    W& get() {
        if (!window_) {
            window_ = factory_().release();
            window_->formLoad();
        }
        return *window_;
    }
    W* loaded() const { return window_.data(); }
    bool isLoaded() const { return !window_.isNull(); }

    void unload() {
        if (!window_) {
            return;
        }
        W* window = window_.data();
        window_.clear();
        window->formUnload();
        window->hide();
        // The unload may come from one of the window's own handlers: delete it once they have returned.
        window->deleteLater();
    }

private:
    Factory factory_;
    QPointer<W> window_;
};

} // namespace kavrino::toolkit
