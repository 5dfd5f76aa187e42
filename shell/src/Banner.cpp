/*
 * Animates a footer on a tool window: a white line retracts to the left, then a dot and a
 * letter-spaced caption appear, and the caption slides left and is eaten from its front. A Banner
 * is a QObject child of the window, found again by its object name through of, and a 100 ms Timer
 * drives every step in Timer1_Timer.
 */
#include <kavrino/shell/Banner.h>

#include <kavrino/toolkit/layout.h>
#include <kavrino/toolkit/services.h>

#include <QPalette>

namespace kavrino::shell {

namespace {

// One space between any two characters, so a space inside the entry becomes three.
QString letterSpaced(const QString& entry) {
    QString spaced;
    // An empty entry stays empty; "AB" becomes "A B".
    for (qsizetype i = 0; i < entry.size(); ++i) {
        if (i > 0) {
            spaced += u' ';
        }
        spaced += entry[i];
    }
    return spaced;
}

QString buildBannerText() {
    struct Entry {
        QString text;
        // Plain spaces added after the spaced entry, forming the gap before the next one.
        int spacesAfter;
    };
    const Entry entries[] = {
        {toolkit::appTitleAndVersion(), 21},          {QStringLiteral("\u00BBPassword Generator"), 21},
        {QStringLiteral("\u00BBCrypto Message"), 20}, {QStringLiteral("\u00BBCrypto File"), 16},
        {QStringLiteral("\u00BBEncryption"), 17},     {QStringLiteral("\u00A9 2026 Kavrino"), 26},
        {QStringLiteral("www.kavrino.org"), 0},
    };
    QString text;
    for (const Entry& entry : entries) {
        text += letterSpaced(entry.text);
        text += QString(entry.spacesAfter, u' ');
    }
    return text;
}

constexpr int kLabelLeft = 640;
constexpr int kLabelTop = 395;
constexpr int kEdge = 200;

} // namespace

const QString& bannerText() {
    // Built on first use and then shared by every Banner.
    static const QString text = buildBannerText();
    return text;
}

Banner::Banner(toolkit::Form& window, int toolIndex) : QObject(&window) {
    setObjectName(QStringLiteral("Banner"));

    lblFooter = new QLabel(toolkit::appTitleAndVersion() + u' ', &window);
    lblFooter->setObjectName(QStringLiteral("lblFooter"));
    lblFooter->setTextFormat(Qt::PlainText);
    QPalette palette = lblFooter->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    lblFooter->setPalette(palette);
    lblFooter->setAutoFillBackground(false);
    lblFooter->move(kLabelLeft, kLabelTop);
    lblFooter->adjustSize();
    lblFooter->hide();

    Line1 = new toolkit::Line(&window);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setColor(Qt::white);
    // x2 starts at 640 and loses 20 a tick, so after 22 ticks it reaches 200 and the caption
    // shows.
    Line1->setPoints(648, 392, 640, 392);

    dot = new toolkit::Shape(&window, toolkit::Shape::Kind::Circle);
    toolkit::place(dot, toolIndex == 2 ? QStringLiteral("Shape5") : QStringLiteral("Shape4"),
                   toolkit::Pixels{198, 388, 10, 10});
    dot->setFill(Qt::white);
    dot->setBorder(Qt::white, 0);
    dot->hide();

    Timer1 = new toolkit::Timer(this, 100, false);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &toolkit::Timer::tick, this, &Banner::Timer1_Timer);

    setCaption(bannerText());
    Timer1->setEnabled(true);
}

Banner* Banner::of(const QWidget& window) {
    return window.findChild<Banner*>(QStringLiteral("Banner"), Qt::FindDirectChildrenOnly);
}

void Banner::setCaption(const QString& caption) {
    lblFooter->setText(caption);
    lblFooter->adjustSize();
}

void Banner::Timer1_Timer() {
    if (Line1->x2() > kEdge) {
        Line1->setX2(Line1->x2() - 20);
    } else {
        if (lblFooter->isHidden()) {
            lblFooter->show();
            dot->show();
        }
        if (lblFooter->x() > kEdge) {
            lblFooter->move(lblFooter->x() - 3, kLabelTop);
        } else {
            // From 640 the caption moves 3 pixels a tick down to 199, then stays there, losing its
            // first character each tick.
            setCaption(lblFooter->text().mid(1));
        }
    }
    // An emptied caption restarts the loop at 640; Line1 is not reset, so it retracts only once.
    if (lblFooter->text().isEmpty()) {
        setCaption(bannerText());
        lblFooter->move(kLabelLeft, kLabelTop);
    }
}

} // namespace kavrino::shell
