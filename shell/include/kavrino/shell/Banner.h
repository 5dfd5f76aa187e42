// The banner at the bottom of every tool window: a line that sweeps to the left, a dot at its end, and the
// banner text sliding in from the right and running out through the dot, driven by the window's own timer.
#pragma once

#include <kavrino/toolkit/controls.h>
#include <kavrino/toolkit/form.h>

#include <QLabel>
#include <QObject>

namespace kavrino::shell {

// The product and the four tools, letter-spaced, in one line.
const QString& bannerText();

class Banner : public QObject {
    Q_OBJECT
public:
    // Creates the banner controls as children of the window, puts the banner text into lblFooter and starts
    // the timer: call it when the window is loaded. Crypto File (tool index 2) names its dot Shape5.
    Banner(toolkit::Form& window, int toolIndex);

    QLabel* lblFooter = nullptr;
    toolkit::Line* Line1 = nullptr;
    toolkit::Shape* dot = nullptr; // Shape4, or Shape5 on Crypto File
    toolkit::Timer* Timer1 = nullptr;

    // One step of the banner.
    void Timer1_Timer();

    static Banner* of(const QWidget& window);

private:
    void setCaption(const QString& caption);
};

} // namespace kavrino::shell
