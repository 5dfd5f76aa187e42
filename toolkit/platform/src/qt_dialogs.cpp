#include <kavrino/toolkit/platform/qt_dialogs.h>

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>
#include <cstdio>

namespace kavrino::toolkit {

namespace {

QString titleOr(const QString& title) {
    return title.isEmpty() ? appTitle() : title;
}

QMessageBox::Icon qtIcon(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A message's line breaks as the box shows them: CR LF, and a lone CR too, break the line.
QString shownLines(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// A message box beside its owner window rather than over it, so that what the message speaks of (a list of
// passwords, a file name) stays in sight while the box is up: below the owner where the screen has room,
// else above it; on a screen too small for either, where the toolkit puts it.
class BesideOwnerBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event); // gives the box its final size
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        if (!owner || !owner->isVisible() || !owner->screen()) {
            return;
        }
        const QRect area = owner->screen()->availableGeometry();
        const QRect beside = owner->frameGeometry();
        // The title bar a window manager may add lies outside the box's own size.
        const int height = frameGeometry().height() + (frameGeometry().height() == this->height() ? 32 : 0);
        const int left = std::clamp(beside.center().x() - frameGeometry().width() / 2, area.left(),
                                    std::max(area.left(), area.right() + 1 - frameGeometry().width()));
        if (beside.bottom() + 1 + height <= area.bottom() + 1) {
            move(left, beside.bottom() + 1);
        } else if (beside.top() - height >= area.top()) {
            move(left, beside.top() - height);
        }
    }
};

} // namespace

Answer QtDialogs::msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title) {
    if (withoutBoxes_) {
        const QString line = titleOr(title) + QStringLiteral(": ") + shownLines(text) + u'\n';
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
    BesideOwnerBox box(qtIcon(icon), titleOr(title), shownLines(text), QMessageBox::NoButton,
                       QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    if (buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    const int result = box.exec();
    if (buttons == Buttons::YesNo) {
        return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    return Answer::Ok;
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    if (withoutBoxes_) {
        return {};
    }
    bool ok = false;
    const QString answer = QInputDialog::getText(QApplication::activeWindow(), titleOr(title), prompt,
                                                 QLineEdit::Normal, defaultText, &ok);
    return ok ? answer : QString();
}

QString QtDialogs::pickFolder(QWidget* owner, const QString& title) {
    if (withoutBoxes_) {
        return {};
    }
    return QFileDialog::getExistingDirectory(owner, titleOr(title), QString(), QFileDialog::ShowDirsOnly);
}

} // namespace kavrino::toolkit
