#include <kavrino/toolkit/controls.h>
#include <kavrino/toolkit/convert.h>
#include <kavrino/toolkit/layout.h>

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace kavrino::toolkit {

// ---- TextBox

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &TextBox::change);
}

namespace {

bool isLineBreak(QChar c) {
    return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// The character code a key press types, or -1 when it types none (shortcuts, cursor keys). A character
// beyond U+FFFF comes as two UTF-16 units and is one typed character all the same.
int typedCode(const QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return -1;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    const QString text = event->text();
    const bool oneUnit = text.size() == 1 && !text[0].isSurrogate();
    const bool onePair = text.size() == 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate();
    if (!(oneUnit || onePair) || text[0].unicode() < 32) {
        return -1;
    }
    return static_cast<unsigned char>(toAnsi(text).front());
}

} // namespace

QString plainTextOf(const QMimeData* data) {
    if (data == nullptr) {
        return {};
    }
    const QStringList formats = data->formats();
    const bool plain = std::any_of(formats.cbegin(), formats.cend(),
                                   [](const QString& format) { return format.startsWith(u"text/plain"); });
    return plain ? data->text() : QString();
}

QString firstLine(const QString& text) {
    const auto end = std::find_if(text.cbegin(), text.cend(), isLineBreak);
    return text.left(end - text.cbegin());
}

void TextBox::pasteLine(QClipboard::Mode mode) {
    if (isReadOnly()) {
        return;
    }
    const QString line = firstLine(plainTextOf(QGuiApplication::clipboard()->mimeData(mode)));
    if (!line.isEmpty()) {
        insert(line);
    }
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        pasteLine();
        event->accept();
        return;
    }
    const int code = typedCode(event);
    if (code >= 0) {
        int keyAscii = code;
        emit keyPress(keyAscii);
        if (keyAscii == 0) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TextBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit gotFocus();
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
    // The X11 middle click pastes the selection.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() && !isReadOnly()) {
        deselect();
        pasteLine(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // Qt 6.4 names the actions of this menu only by their captions.
    const QString pasteCaption = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* action : menu->actions()) {
        if (action->text().section(u'\t', 0, 0) == pasteCaption) {
            action->setObjectName(QStringLiteral("edit-paste"));
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this] { pasteLine(); });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TextBox::dropEvent(QDropEvent* event) {
    const QString dropped = event->mimeData()->text();
    if (firstLine(dropped).size() == dropped.size()) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData line;
    line.setText(firstLine(dropped));
    QDropEvent cut(event->position(), event->possibleActions(), &line, event->buttons(), event->modifiers(),
                   event->type());
    QLineEdit::dropEvent(&cut);
    event->setDropAction(cut.dropAction());
    event->setAccepted(cut.isAccepted());
}

// ---- MultiLineTextBox

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || isLineBreak(c);
}

// Whether text holds more than kLongRun characters in a row without a blank.
bool hasLongRun(QStringView text) {
    qsizetype run = 0;
    for (const QChar c : text) {
        run = isBlank(c) ? 0 : run + 1;
        if (run > MultiLineTextBox::kLongRun) {
            return true;
        }
    }
    return false;
}

} // namespace

MultiLineTextBox::MultiLineTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WordWrap);
    connect(this, &QPlainTextEdit::textChanged, this, &MultiLineTextBox::change);
    connect(document(), &QTextDocument::contentsChange, this, &MultiLineTextBox::contentsChanged);
}

QString MultiLineTextBox::text() const {
    if (holdsProgramText_) {
        return programText_;
    }
    // The raw text keeps U+00A0, which toPlainText() turns into a blank; blocks are separated by U+2029.
    QString raw = document()->toRawText();
    raw.replace(QChar::LineSeparator, QChar::ParagraphSeparator);
    raw.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return raw;
}

void MultiLineTextBox::setText(const QString& text) {
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(u'\r', u'\n');
    wrapFor(plain);
    // Before the change event, whose handlers may read the text.
    programText_ = text;
    holdsProgramText_ = true;
    settingText_ = true;
    if (!plain.isEmpty() && !document()->isEmpty()) {
        // Emptied first, a long text is replaced in half the time; the change event comes once, for the new text.
        const QSignalBlocker quiet(this);
        clear();
    }
    setPlainText(plain);
    settingText_ = false;
}

bool MultiLineTextBox::isEmpty() const {
    return document()->isEmpty();
}

void MultiLineTextBox::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    emit gotFocus();
}

bool MultiLineTextBox::canInsertFromMimeData(const QMimeData* source) const {
    return !plainTextOf(source).isEmpty();
}

void MultiLineTextBox::insertFromMimeData(const QMimeData* source) {
    // Qt 6.4 reads the first of the source's formats without asking whether there is one (an empty clipboard
    // crashed the program); only its text is ever inserted here anyway.
    QMimeData text;
    text.setText(plainTextOf(source));
    if (text.text().isEmpty()) {
        return;
    }
    if (wordWrapMode() != QTextOption::WrapAnywhere && hasLongRun(text.text())) {
        setWordWrapMode(QTextOption::WrapAnywhere);
    }
    QPlainTextEdit::insertFromMimeData(&text);
}

QMimeData* MultiLineTextBox::createMimeDataFromSelection() const {
    // As the box holds it: Qt's own copy turns U+00A0 into a blank.
    QString selected = textCursor().selectedText();
    selected.replace(QChar::ParagraphSeparator, u'\n');
    selected.replace(QChar::LineSeparator, u'\n');
    auto* mime = new QMimeData;
    mime->setText(selected);
    return mime;
}

void MultiLineTextBox::contentsChanged(int position, int removed, int added) {
    if (settingText_ || (removed == 0 && added == 0)) {
        return;
    }
    holdsProgramText_ = false;
    programText_.clear();
    if (document()->isEmpty()) {
        setWordWrapMode(QTextOption::WordWrap);
        return;
    }
    if (wordWrapMode() == QTextOption::WrapAnywhere || added == 0) {
        return;
    }
    // Only a run through the inserted text can have grown past the limit.
    QTextCursor around(document());
    around.setPosition(std::max(0, position - kLongRun - 1));
    around.setPosition(std::min(document()->characterCount() - 1, position + added + kLongRun + 1),
                       QTextCursor::KeepAnchor);
    if (hasLongRun(around.selectedText())) {
        setWordWrapMode(QTextOption::WrapAnywhere);
    }
}

void MultiLineTextBox::wrapFor(const QString& text) {
    setWordWrapMode(hasLongRun(text) ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
}

// ---- OptionArray

OptionArray::OptionArray(QObject* parent) : QObject(parent), group_(new QButtonGroup(this)) {
    group_->setExclusive(true);
}

template <class Place>
QRadioButton* OptionArray::add(QWidget* parent, const QString& name, const QString& caption, const Place& at) {
    const int index = size();
    auto* button = new QRadioButton(caption, parent);
    place(button, QStringLiteral("%1(%2)").arg(name).arg(index), at);
    group_->addButton(button, index);
    buttons_.push_back(button);
    // A press on the option already selected changes nothing, so it raises nothing.
    connect(button, &QRadioButton::toggled, this, [this, index](bool checked) {
        if (checked && !settingValue_) {
            emit click(index);
        }
    });
    return button;
}

template QRadioButton* OptionArray::add<Pixels>(QWidget*, const QString&, const QString&, const Pixels&);
template QRadioButton* OptionArray::add<Twips>(QWidget*, const QString&, const QString&, const Twips&);

bool OptionArray::value(int index) const {
    return buttons_.at(index)->isChecked();
}

void OptionArray::setValue(int index, bool value) {
    QRadioButton* button = buttons_.at(index);
    if (!value) {
        group_->setExclusive(false);
        button->setChecked(false);
        group_->setExclusive(true);
        return;
    }
    settingValue_ = true;
    button->setChecked(true);
    settingValue_ = false;
    emit click(index);
}

int OptionArray::selected() const {
    return group_->checkedId();
}

// ---- CheckArray

CheckArray::CheckArray(QObject* parent) : QObject(parent) {}

QCheckBox* CheckArray::add(QWidget* parent, const QString& name, const QString& caption) {
    const int index = size();
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(index));
    boxes_.push_back(box);
    connect(box, &QCheckBox::clicked, this, [this, index] { emit click(index); });
    return box;
}

bool CheckArray::value(int index) const {
    return boxes_.at(index)->isChecked();
}

void CheckArray::setValue(int index, bool value) {
    QCheckBox* box = boxes_.at(index);
    if (box->isChecked() == value) {
        return;
    }
    box->setChecked(value);
    emit click(index);
}

// ---- PictureBox

PictureBox::PictureBox(QWidget* parent, int index) : QLabel(parent), index_(index) {
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMove(index_);
    event->accept();
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    // Keep the release for this control even if the press handler hides it.
    grabMouse();
    emit mouseDown(index_, event->button());
    event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    releaseMouse();
    emit mouseUp(index_, event->button());
    event->accept();
}

// ---- Timer

Timer::Timer(QObject* parent, int intervalMs, bool enabled) : QObject(parent) {
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &Timer::tick);
    setEnabled(enabled);
}

void Timer::setInterval(int ms) {
    timer_.setInterval(ms);
    if (enabled_) {
        timer_.start();
    }
}

void Timer::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled && timer_.interval() > 0) {
        timer_.start();
    } else {
        timer_.stop();
    }
}

// ---- Shape

Shape::Shape(QWidget* parent, Kind kind) : QWidget(parent), kind_(kind) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::setBorder(const QColor& color, int width) {
    borderColor_ = color;
    borderWidth_ = width;
    updateMask();
    update();
}

void Shape::setFill(const QColor& color) {
    fill_ = color;
    updateMask();
    update();
}

void Shape::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateMask();
}

void Shape::updateMask() {
    // An outline occupies its sides only, so showing or hiding it repaints those and not all it encloses. The
    // ring is a pixel wider than the sides drawn, whatever fraction of a pixel the device rounding adds.
    const int ring = borderWidth_ + 2;
    if (kind_ != Kind::Rectangle || fill_.isValid() || borderWidth_ <= 0 || width() <= 2 * ring ||
        height() <= 2 * ring) {
        clearMask();
        return;
    }
    setMask(QRegion(rect()).subtracted(QRegion(rect().adjusted(ring, ring, -ring, -ring))));
}

void Shape::setDeviceGeometry(const QRect& deviceRect) {
    const qreal ratio = devicePixelRatioF();
    if (ratio == 1.0) {
        deviceRect_ = QRect();
        setGeometry(deviceRect);
        return;
    }
    const int left = static_cast<int>(std::floor(deviceRect.x() / ratio));
    const int top = static_cast<int>(std::floor(deviceRect.y() / ratio));
    const int right = static_cast<int>(std::ceil((deviceRect.x() + deviceRect.width()) / ratio));
    const int bottom = static_cast<int>(std::ceil((deviceRect.y() + deviceRect.height()) / ratio));
    deviceRect_ = deviceRect;
    placedGeometry_ = QRect(left, top, right - left, bottom - top);
    setGeometry(placedGeometry_);
    update();
}

bool Shape::placedInDevicePixels() const {
    return deviceRect_.isValid() && geometry() == placedGeometry_ && devicePixelRatioF() != 1.0;
}

QRect Shape::deviceGeometry() const {
    if (placedInDevicePixels()) {
        return deviceRect_;
    }
    const qreal ratio = devicePixelRatioF();
    const QRect g = geometry();
    return QRect(static_cast<int>(std::lround(g.x() * ratio)), static_cast<int>(std::lround(g.y() * ratio)),
                 static_cast<int>(std::lround(g.width() * ratio)), static_cast<int>(std::lround(g.height() * ratio)));
}

namespace {

// A logical coordinate on the window's device pixels, halves up: the edge Qt gives a widget's area there, so
// whatever is drawn inside it is never clipped away.
int deviceEdge(qreal logical, qreal ratio) {
    return static_cast<int>(std::floor(logical * ratio + 0.5));
}

// The logical rectangle, in the window's coordinates, on the window's device pixels.
QRect deviceCover(const QRectF& logical, qreal ratio) {
    const int left = deviceEdge(logical.left(), ratio);
    const int top = deviceEdge(logical.top(), ratio);
    return {left, top, deviceEdge(logical.right(), ratio) - left, deviceEdge(logical.bottom(), ratio) - top};
}

// Paints in the window's device pixels from here on: whole device rectangles land on whole device pixels
// whatever fraction of a device pixel the widget starts at.
void paintInDevicePixels(QPainter& painter, const QWidget& widget) {
    const qreal ratio = widget.devicePixelRatioF();
    painter.scale(1.0 / ratio, 1.0 / ratio);
    painter.translate(-QPointF(widget.mapTo(widget.window(), QPoint(0, 0))) * ratio);
}

// The four sides of a rectangle as bands of whole device pixels, drawn inside it.
void fillSides(QPainter& painter, const QRect& box, int band, const QColor& color) {
    const int across = std::min(band, box.height());
    const int down = std::min(band, box.width());
    painter.fillRect(QRect(box.left(), box.top(), box.width(), across), color);
    painter.fillRect(QRect(box.left(), box.bottom() + 1 - across, box.width(), across), color);
    painter.fillRect(QRect(box.left(), box.top(), down, box.height()), color);
    painter.fillRect(QRect(box.right() + 1 - down, box.top(), down, box.height()), color);
}

} // namespace

void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    if (kind_ == Kind::Rectangle) {
        // Sides as bands of whole device pixels: a 1-pixel side at 150 % would straddle two device rows and could
        // be clipped away whole.
        const QPoint inWindow = mapTo(window(), QPoint(0, 0));
        const QPoint parentInWindow = inWindow - pos();
        const QRect box = placedInDevicePixels() ? deviceRect_.translated((QPointF(parentInWindow) * ratio).toPoint())
                                                 : deviceCover(QRectF(QRect(inWindow, size())), ratio);
        paintInDevicePixels(painter, *this);
        if (fill_.isValid()) {
            painter.fillRect(box, fill_);
        }
        if (borderWidth_ > 0) {
            fillSides(painter, box, std::max(1, static_cast<int>(std::lround(borderWidth_ * ratio))), borderColor_);
        }
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, kind_ == Kind::Circle);
    painter.setPen(borderWidth_ > 0 ? QPen(borderColor_, borderWidth_) : QPen(Qt::NoPen));
    painter.setBrush(fill_.isValid() ? QBrush(fill_) : QBrush(Qt::NoBrush));
    const int inset = borderWidth_ / 2;
    const QRect box =
        rect().adjusted(inset, inset, -inset - (borderWidth_ > 0 ? 1 : 0), -inset - (borderWidth_ > 0 ? 1 : 0));
    if (kind_ == Kind::Circle) {
        painter.drawEllipse(box);
    } else {
        painter.drawRect(box);
    }
}

// ---- Line

Line::Line(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Line::setPoints(double x1, double y1, double x2, double y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    const int left = static_cast<int>(std::floor(std::min(x1, x2)));
    const int top = static_cast<int>(std::floor(std::min(y1, y2)));
    const int right = static_cast<int>(std::ceil(std::max(x1, x2)));
    const int bottom = static_cast<int>(std::ceil(std::max(y1, y2)));
    setGeometry(left, top, right - left + 1, bottom - top + 1);
    update();
}

void Line::setColor(const QColor& color) {
    color_ = color;
    update();
}

void Line::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (x1_ == x2_ || y1_ == y2_) {
        // Level or upright: the pixels from one end to the other, on whole device pixels at any scale.
        const QPointF parent = QPointF(mapTo(window(), QPoint(0, 0)) - pos());
        const QRectF pixels = QRectF(QPointF(std::min(x1_, x2_), std::min(y1_, y2_)),
                                     QPointF(std::max(x1_, x2_) + 1, std::max(y1_, y2_) + 1))
                                  .translated(parent);
        const qreal ratio = devicePixelRatioF();
        paintInDevicePixels(painter, *this);
        painter.fillRect(deviceCover(pixels, ratio), color_);
        return;
    }
    painter.setPen(QPen(color_, 1));
    const QPointF origin = pos();
    painter.drawLine(QPointF(x1_, y1_) - origin, QPointF(x2_, y2_) - origin);
}

// ---- Frame

Frame::Frame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

void Frame::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    if (ratio == 1.0) {
        QGroupBox::paintEvent(event);
        return;
    }
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // The style's frame at 100 %, each of its pixels put on whole device pixels: a frame drawn from a picture
    // scaled to 150 % loses its one-pixel sides in the blend.
    QImage frame(size(), QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    {
        QPainter framePainter(&frame);
        QStyleOptionGroupBox frameOnly = option;
        frameOnly.subControls = QStyle::SC_GroupBoxFrame;
        style()->drawComplexControl(QStyle::CC_GroupBox, &frameOnly, &framePainter, this);
    }
    QPainter painter(this);
    paintInDevicePixels(painter, *this);
    // Scaled without smoothing by a factor of 1 or more, every pixel of the picture takes one device pixel or more.
    painter.drawImage(deviceCover(QRectF(QRect(mapTo(window(), QPoint(0, 0)), size())), ratio), frame);
    painter.end();
    QStylePainter labels(this);
    option.subControls &= ~QStyle::SC_GroupBoxFrame;
    labels.drawComplexControl(QStyle::CC_GroupBox, option);
}

} // namespace kavrino::toolkit
