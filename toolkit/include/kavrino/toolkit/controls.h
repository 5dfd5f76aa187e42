// Controls with the events the windows rely on, over Qt widgets. Buttons, labels, frames and list boxes are
// plain QPushButton, QLabel, QGroupBox and QListWidget.
#pragma once

#include <QCheckBox>
#include <QClipboard>
#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

#include <vector>

class QButtonGroup;
class QMimeData;

namespace kavrino::toolkit {

// A one-line text box. change() follows every change of the text, the program's own included. keyPress()
// sees each typed character (Backspace 8, Enter 13, others their Windows-1252 code, 63 for one it cannot
// hold, a character beyond U+FFFF included; not shortcuts or cursor keys) before the box does; a handler that
// sets the code to 0 swallows the key. A paste or a drop keeps its text up to the first line break, and a
// paste of nothing changes nothing.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    // What every paste into the box does: the text of the clipboard (or the X11 selection) up to its first
    // line break replaces the selection; an empty one changes nothing.
    void pasteLine(QClipboard::Mode mode = QClipboard::Clipboard);

signals:
    void change();
    void gotFocus();
    void keyPress(int& keyAscii);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// The text up to its first line break (CR, LF, U+2028, U+2029).
QString firstLine(const QString& text);
// The plain text a clipboard, selection or drop offers; "" for none, for a picture and for a file list alone
// (which Qt would otherwise paste as its URLs).
QString plainTextOf(const QMimeData* data);

// A multi-line text box with a vertical scroll bar. Its text carries line breaks as CR LF, except that a text
// the program put in with setText() comes back from text() exactly as given (lone CR and LF included) until
// the box's content changes otherwise. A line holding a run of more than kLongRun characters without a blank
// (cipher text) makes the box wrap anywhere instead of at words: Qt's word wrapping of one long word takes
// time quadratic in its length.
class MultiLineTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kLongRun = 64;

    explicit MultiLineTextBox(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    // Cheaper than text().isEmpty() on a large text.
    bool isEmpty() const;

signals:
    void change();
    void gotFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    void contentsChanged(int position, int removed, int added);
    void wrapFor(const QString& text);

    QString programText_;
    bool holdsProgramText_ = true; // an empty box holds the program's empty text
    bool settingText_ = false;
};

// An indexed array of option buttons, one group: selecting one clears the others. A user's click on an
// option that was not selected raises click(index); setValue(index, true) selects it and always raises it.
class OptionArray : public QObject {
    Q_OBJECT
public:
    explicit OptionArray(QObject* parent = nullptr);

    // Adds the next member (index size()), named "name(index)", at its place in parent (Pixels or Twips, as
    // in layout.h).
    template <class Place>
    QRadioButton* add(QWidget* parent, const QString& name, const QString& caption, const Place& at);
    QRadioButton* operator[](int index) const { return buttons_.at(index); }
    int size() const { return static_cast<int>(buttons_.size()); }
    bool value(int index) const;
    void setValue(int index, bool value);
    // The selected index, -1 when none.
    int selected() const;

signals:
    void click(int index);

private:
    std::vector<QRadioButton*> buttons_;
    QButtonGroup* group_;
    bool settingValue_ = false;
};

// An indexed array of check boxes; click(index) follows a user's toggle and setValue().
class CheckArray : public QObject {
    Q_OBJECT
public:
    explicit CheckArray(QObject* parent = nullptr);

    QCheckBox* add(QWidget* parent, const QString& name, const QString& caption);
    QCheckBox* operator[](int index) const { return boxes_.at(index); }
    int size() const { return static_cast<int>(boxes_.size()); }
    bool value(int index) const;
    void setValue(int index, bool value);

signals:
    void click(int index);

private:
    std::vector<QCheckBox*> boxes_;
};

// A picture box without a border that shows one image and reports the pointer. The release of a button goes
// to the picture box that got the press, even when the press handler hid it.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr, int index = 0);
    int index() const { return index_; }

signals:
    void mouseMove(int index);
    void mouseDown(int index, Qt::MouseButton button);
    void mouseUp(int index, Qt::MouseButton button);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int index_;
};

// A timer with an interval and an enabled flag; it ticks whether its window is shown or hidden. Enabling it
// starts a fresh interval.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr, int intervalMs = 0, bool enabled = false);

    int interval() const { return timer_.interval(); }
    void setInterval(int ms);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

signals:
    void tick();

private:
    QTimer timer_;
    bool enabled_ = false;
};

// A rectangle or circle, outlined and/or filled; it never takes the pointer. At a device pixel ratio other than 1
// a rectangle is drawn on whole device pixels, with all four sides whole.
class Shape : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Rectangle, Circle };
    explicit Shape(QWidget* parent = nullptr, Kind kind = Kind::Rectangle);

    Kind kind() const { return kind_; }
    void setBorder(const QColor& color, int width); // width 0: no outline
    QColor borderColor() const { return borderColor_; }
    void setFill(const QColor& color); // invalid colour: not filled

    // Places the shape by its rectangle in the device pixels of its window, so that on a screen of a device pixel
    // ratio other than 1 a rectangle's edges fall on the screen's own pixels (the widget covers it in logical
    // pixels). At ratio 1 this is setGeometry.
    void setDeviceGeometry(const QRect& deviceRect);
    // The rectangle last placed so, or the geometry in device pixels when the shape has been moved otherwise.
    QRect deviceGeometry() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool placedInDevicePixels() const;
    void updateMask();

    const Kind kind_;
    QColor borderColor_ = Qt::black;
    int borderWidth_ = 1;
    QColor fill_;
    QRect deviceRect_;
    QRect placedGeometry_; // the logical geometry that deviceRect_ was placed with
};

// A straight line between two points in its parent's pixels; a level or upright one covers the pixels from one
// end to the other on whole device pixels at any scale.
class Line : public QWidget {
    Q_OBJECT
public:
    explicit Line(QWidget* parent = nullptr);

    void setPoints(double x1, double y1, double x2, double y2);
    double x1() const { return x1_; }
    double y1() const { return y1_; }
    double x2() const { return x2_; }
    double y2() const { return y2_; }
    void setX2(double x2) { setPoints(x1_, y1_, x2, y2_); }
    void setColor(const QColor& color);
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    QColor color_ = Qt::black;
};

// A frame with a caption, as the style draws it; at a device pixel ratio other than 1 its outline is the style's
// outline at 100 % with each pixel on whole device pixels, so no side is lost between two device rows.
class Frame : public QGroupBox {
    Q_OBJECT
public:
    explicit Frame(const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kavrino::toolkit
