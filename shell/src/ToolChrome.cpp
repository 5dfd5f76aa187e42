/*
 * Draws a tool window's own tab strip and title buttons, and routes their clicks to ChromeActions.
 * Each of the four tabs has a raised picture at Picture1[t] and a normal one at Picture1[t + 4],
 * and each button has a hover picture at [0] and a normal one at [1]. Mouse moves swap which
 * picture of a pair shows, and a move over the bare window restores the rest state. ToolChrome is
 * a QObject child of the window, found through of, and its event filter turns every close of the
 * window into closeTool.
 */
#include <kavrino/shell/ToolChrome.h>

#include <kavrino/toolkit/pictures.h>

#include <QEvent>
#include <QPixmap>

namespace kavrino::shell {

namespace {

toolkit::PictureBox* makePicture(toolkit::Form& window, const QString& name, int index, QRect place,
                                 const QString& image) {
    auto* box = new toolkit::PictureBox(&window, index);
    toolkit::place(box, QStringLiteral("%1(%2)").arg(name).arg(index), place.x(), place.y(), place.width(),
                   place.height());
    box->setPixmap(toolkit::pictureFor(image, window));
    return box;
}

} // namespace

ToolChrome::ToolChrome(toolkit::Form& window, int toolIndex, ChromeActions& actions)
    : QObject(&window), window_(window), toolIndex_(toolIndex), actions_(actions) {
    setObjectName(QStringLiteral("ToolChrome"));
    for (int t = 0; t < ToolCount; ++t) {
        // Tabs sit 102 pixels apart from x 234, so tool 2's pair is at 438; the normal picture
        // sits 3 pixels below the raised one.
        const int left = 234 + 102 * t;
        Picture1[t] = makePicture(window, QStringLiteral("Picture1"), t, QRect(left, 96, 100, 25),
                                  QStringLiteral(":/chrome/tab%1_high.png").arg(t));
        Picture1[t + 4] = makePicture(window, QStringLiteral("Picture1"), t + 4, QRect(left, 99, 100, 25),
                                      QStringLiteral(":/chrome/tab%1_normal.png").arg(t));
    }
    pctOptions[0] = makePicture(window, QStringLiteral("pctOptions"), 0, QRect(578, 69, 19, 19),
                                QStringLiteral(":/chrome/options_hover.png"));
    pctOptions[1] = makePicture(window, QStringLiteral("pctOptions"), 1, QRect(578, 72, 19, 17),
                                QStringLiteral(":/chrome/options_normal.png"));
    pctMinim[0] = makePicture(window, QStringLiteral("pctMinim"), 0, QRect(600, 69, 19, 19),
                              QStringLiteral(":/chrome/minimise_hover.png"));
    pctMinim[1] = makePicture(window, QStringLiteral("pctMinim"), 1, QRect(600, 72, 17, 17),
                              QStringLiteral(":/chrome/minimise_normal.png"));
    pctClose[0] = makePicture(window, QStringLiteral("pctClose"), 0, QRect(621, 69, 19, 19),
                              QStringLiteral(":/chrome/close_hover.png"));
    pctClose[1] = makePicture(window, QStringLiteral("pctClose"), 1, QRect(621, 72, 17, 17),
                              QStringLiteral(":/chrome/close_normal.png"));

    for (toolkit::PictureBox* tab : Picture1) {
        connect(tab, &toolkit::PictureBox::mouseMove, this, &ToolChrome::Picture1_MouseMove);
        // A press only draws the tab pressed; switching waits for the release.
        connect(tab, &toolkit::PictureBox::mouseDown, this,
                [this](int index, Qt::MouseButton) { Picture1_MouseDown(index); });
        connect(tab, &toolkit::PictureBox::mouseUp, this,
                [this](int index, Qt::MouseButton) { Picture1_MouseUp(index); });
    }
    for (toolkit::PictureBox* box : pctOptions) {
        connect(box, &toolkit::PictureBox::mouseMove, this, &ToolChrome::pctOptions_MouseMove);
        connect(box, &toolkit::PictureBox::mouseUp, this, &ToolChrome::pctOptions_MouseUp);
    }
    for (toolkit::PictureBox* box : pctMinim) {
        connect(box, &toolkit::PictureBox::mouseMove, this, &ToolChrome::pctMinim_MouseMove);
        connect(box, &toolkit::PictureBox::mouseUp, this, &ToolChrome::pctMinim_MouseUp);
    }
    for (toolkit::PictureBox* box : pctClose) {
        connect(box, &toolkit::PictureBox::mouseMove, this, &ToolChrome::pctClose_MouseMove);
        connect(box, &toolkit::PictureBox::mouseUp, this, &ToolChrome::pctClose_MouseUp);
    }
    connect(&window, &toolkit::Form::backgroundMouseMove, this, &ToolChrome::Form_MouseMove);
    window.installEventFilter(this);

    // Sets the rest state at once, so from the start only the current tool's tab is raised.
    Form_MouseMove();
}

ToolChrome* ToolChrome::of(const QWidget& window) {
    return window.findChild<ToolChrome*>(QStringLiteral("ToolChrome"), Qt::FindDirectChildrenOnly);
}

bool ToolChrome::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Close) {
        // Closed any other way, the hidden process would run on with no window to end it from.
        event->ignore();
        // The event is ignored and stopped here, leaving the closing to closeTool.
        actions_.closeTool(toolIndex_);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ToolChrome::Form_MouseMove() {
    for (int i = 0; i <= 3; ++i) {
        Picture1[i]->setVisible(i == toolIndex_);
    }
    for (int i = 4; i <= 7; ++i) {
        Picture1[i]->setVisible(i != toolIndex_ + 4);
    }
    pctClose[0]->hide();
    pctClose[1]->show();
    pctMinim[0]->hide();
    pctMinim[1]->show();
    pctOptions[0]->hide();
    pctOptions[1]->show();
}

void ToolChrome::Picture1_MouseMove(int index) {
    // Over a normal tab, index 4 to 7, every tab is first lowered and then the hovered one raised:
    // for index 6, Picture1[2] shows instead of Picture1[6]. Over a raised tab, index 0 to 3, that
    // tab stays and the rest are lowered.
    for (int i = 0; i <= 3; ++i) {
        if (i == index) {
            Picture1[index + 4]->hide();
        } else {
            Picture1[i + 4]->show();
            Picture1[i]->hide();
        }
    }
    for (int i = 4; i <= 7; ++i) {
        if (i == index) {
            Picture1[index - 4]->show();
            Picture1[index]->hide();
        }
    }
}

void ToolChrome::Picture1_MouseDown(int index) {
    // Only a raised tab is drawn pressed, by showing its normal picture again.
    if (index < 4) {
        Picture1[index + 4]->show();
        Picture1[index]->hide();
    }
}

void ToolChrome::Picture1_MouseUp(int index) {
    // A release over the current tool's tab, or over a normal picture with index 4 to 7, does
    // nothing.
    if (index < 0 || index > 3 || index == toolIndex_) {
        return;
    }
    actions_.showTool(index);
    // Hiding sends no close event, so this window stays loaded and the filter does not fire.
    window_.hide();
}

void ToolChrome::pctOptions_MouseMove() {
    pctOptions[0]->show();
    pctOptions[1]->hide();
}

void ToolChrome::pctMinim_MouseMove() {
    pctMinim[0]->show();
    pctMinim[1]->hide();
}

void ToolChrome::pctClose_MouseMove() {
    pctClose[0]->show();
    pctClose[1]->hide();
}

void ToolChrome::pctOptions_MouseUp() {
    actions_.showOptions();
}

void ToolChrome::pctMinim_MouseUp() {
    // Program::showModeless restores a minimised window when the tool is shown again.
    window_.showMinimized();
}

void ToolChrome::pctClose_MouseUp() {
    actions_.closeTool(toolIndex_);
}

} // namespace kavrino::shell
