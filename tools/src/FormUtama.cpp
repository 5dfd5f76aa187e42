#include <kavrino/tools/FormUtama.h>
#include <kavrino/tools/ToolLook.h>

#include <kavrino/engine/crc.h>
#include <kavrino/toolkit/convert.h>
#include <kavrino/toolkit/events.h>
#include <kavrino/toolkit/handoff.h>
#include <kavrino/toolkit/keys.h>
#include <kavrino/toolkit/layout.h>
#include <kavrino/tools/Links.h>
#include <kavrino/tools/Passwords.h>
#include <kavrino/tools/TextCheck.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <optional>

namespace kavrino::tools {

namespace {

using toolkit::Pixels;

const QString kGenerate = QStringLiteral("Generate!");
const QString kStop = QStringLiteral("Stop");
constexpr int kMaxDuplicates = 20000;
// A yield runs whatever came in since the last one. Within a millisecond of the last one nothing a user
// could notice has come in, so a run skips it: a long run then costs little more than its drawing.
constexpr qint64 kYieldSliceNs = 1'000'000;

constexpr int kLastNumericKey = ':';
constexpr int kBlank = ' ';

bool numericKeyDropped(int keyAscii) {
    return keyAscii > kLastNumericKey || keyAscii == kBlank;
}

} // namespace

FormUtama::FormUtama(toolkit::Services services, Navigator& navigator, QWidget* parent)
    : toolkit::Form(parent), services_(services), navigator_(navigator) {
    setUpToolWindow(*this, QStringLiteral("FormUtama"));

    // Left column: the character sets and the run's inputs; right column: the output.
    PassLabel[0] = toolkit::addLabel(this, QStringLiteral("PassLabel(0)"), QStringLiteral("Combination"),
                                     Pixels{242, 128, 200, 16});
    PassCheck = new toolkit::CheckArray(this);
    const QString checkCaptions[4] = {QStringLiteral("Text 1"), QStringLiteral("Text 2"),
                                      QStringLiteral("Other characters"), QStringLiteral("Other Numerics")};
    for (int i = 0; i < 4; ++i) {
        const int top = 146 + 26 * i;
        QCheckBox* check = PassCheck->add(this, QStringLiteral("PassCheck"), checkCaptions[i]);
        toolkit::place(check, Pixels{242, top, 124, 22});
        PassText[i] = new toolkit::TextBox(this);
        toolkit::place(PassText[i], QStringLiteral("PassText(%1)").arg(i), Pixels{368, top, 84, 22});
        PassText[i]->setEnabled(i == 0);
    }
    PassCheck->setValue(0, true);
    PassText[3]->setMaxLength(10);
    setBackColor((*PassCheck)[1], QColor(0x40, 0, 0));
    setBackColor((*PassCheck)[2], QColor(0x40, 0, 0));

    PassLabel[1] =
        toolkit::addLabel(this, QStringLiteral("PassLabel(1)"), QStringLiteral("Method :"), Pixels{242, 254, 50, 20});
    OptType = new toolkit::OptionArray(this);
    OptType->add(this, QStringLiteral("OptType"), QStringLiteral("Stream"), Pixels{294, 254, 62, 20});
    OptType->add(this, QStringLiteral("OptType"), QStringLiteral("Brute Force"), Pixels{358, 254, 94, 20});
    OptType->setValue(0, true);
    setBackColor((*OptType)[1], QColor(0x80, 0, 0));

    chkCRC32 = new QCheckBox(QStringLiteral("Encrypt by CRC-32"), this);
    toolkit::place(chkCRC32, QStringLiteral("chkCRC32"), Pixels{242, 278, 208, 20});

    lblLength =
        toolkit::addLabel(this, QStringLiteral("lblLength"), QStringLiteral("Length"), Pixels{242, 304, 72, 20});
    txtLength = new toolkit::TextBox(this);
    toolkit::place(txtLength, QStringLiteral("txtLength"), Pixels{316, 303, 30, 22});
    txtLength->setMaxLength(2);
    txtLength->setText(QStringLiteral("6"));
    lblCharacters = toolkit::addLabel(this, QStringLiteral("lblCharacters"), QStringLiteral("Characters"),
                                      Pixels{352, 304, 96, 20});

    lblMaxResult = toolkit::addLabel(this, QStringLiteral("lblMaxResult"), QStringLiteral("Max. Result"),
                                     Pixels{242, 330, 72, 20});
    txtResult = new toolkit::TextBox(this);
    toolkit::place(txtResult, QStringLiteral("txtResult"), Pixels{316, 329, 46, 22});
    txtResult->setMaxLength(4);
    txtResult->setText(QStringLiteral("10"));

    cmdGenerate = toolkit::addButton(this, QStringLiteral("cmdGenerate"), kGenerate, Pixels{242, 356, 100, 26});
    cmdGenerate->setEnabled(false);
    lblProses = toolkit::addLabel(this, QStringLiteral("lblProses"), QStringLiteral("Please Wait.."),
                                  Pixels{350, 360, 100, 18});
    lblProses->hide();

    lblOutput =
        toolkit::addLabel(this, QStringLiteral("lblOutput"), QStringLiteral("Output :"), Pixels{462, 128, 174, 16});
    List1 = new QListWidget(this);
    toolkit::place(List1, QStringLiteral("List1"), Pixels{462, 146, 174, 204});
    List1->setUniformItemSizes(true);
    cmdSend = toolkit::addButton(this, QStringLiteral("cmdSend"), QStringLiteral("Send to Notepad"),
                                 Pixels{462, 356, 108, 26});
    cmdSend->setEnabled(false);
    cmdSave = toolkit::addButton(this, QStringLiteral("cmdSave"), QStringLiteral("Save As"), Pixels{574, 356, 62, 26});
    cmdSave->setEnabled(false);

    Timer2 = new toolkit::Timer(this, 100, false);

    connect(cmdGenerate, &QPushButton::clicked, this, &FormUtama::cmdGenerate_Click);
    connect(PassCheck, &toolkit::CheckArray::click, this, &FormUtama::PassCheck_Click);
    for (int i = 0; i < 4; ++i) {
        connect(PassText[i], &toolkit::TextBox::change, this, [this, i] { PassText_Change(i); });
        connect(PassText[i], &toolkit::TextBox::gotFocus, this, [this, i] { PassText_GotFocus(i); });
        connect(PassText[i], &toolkit::TextBox::keyPress, this, [this, i](int& key) { PassText_KeyPress(i, key); });
    }
    connect(txtLength, &toolkit::TextBox::change, this, &FormUtama::txtLength_Change);
    connect(txtLength, &toolkit::TextBox::keyPress, this, &FormUtama::txtLength_KeyPress);
    connect(Timer2, &toolkit::Timer::tick, this, &FormUtama::Timer2_Timer);
    connect(cmdSave, &QPushButton::clicked, this, &FormUtama::cmdSave_Click);
    connect(cmdSend, &QPushButton::clicked, this, &FormUtama::cmdSend_Click);
    connect(List1->model(), &QAbstractItemModel::rowsInserted, this, [this] { listGrew_ = true; });
}

void FormUtama::cmdGenerate_Click() {
    const QPointer<FormUtama> alive(this);
    // Everything of a run is local to its click: a Stop click runs inside the yields of the run it stops.
    const double maxResult = toolkit::leadingValue(txtResult->text());
    const QString chars =
        characterSet({PassText[0]->text(), PassText[1]->text(), PassText[2]->text(), PassText[3]->text()});

    if (cmdGenerate->text() == kGenerate) {
        const PassMethod method = OptType->value(0) ? PassMethod::Stream : PassMethod::BruteForce;
        std::optional<QString> refusal = refuseNonAnsi({{(*PassCheck)[0]->text(), PassText[0]->text()},
                                                        {(*PassCheck)[1]->text(), PassText[1]->text()},
                                                        {(*PassCheck)[2]->text(), PassText[2]->text()},
                                                        {(*PassCheck)[3]->text(), PassText[3]->text()}});
        if (!refusal) {
            refusal = refuseRun(txtResult->text(), txtLength->text(), chars, method);
        }
        if (refusal) {
            services_.dialogs.msgBox(*refusal, toolkit::Buttons::Ok, toolkit::Icon::Information,
                                     QStringLiteral("Error"));
            return;
        }
        cmdGenerate->setText(kStop);
        List1->clear();
        ++runsStarted_;
    } else {
        cmdGenerate->setText(kGenerate);
    }
    Timer2->setEnabled(true);

    // A new run may start inside this one's yields once it was stopped; the list is then that run's.
    const unsigned run = runsStarted_;
    SeenPasswords seen(slotCount(maxResult));
    int dups = 0;
    long long i = 1;
    while (static_cast<double>(i) <= maxResult) {
        yieldTurn();
        if (!alive) {
            return;
        }
        if (cmdGenerate->text() == kGenerate) {
            break;
        }
        const QString pw = drawPassword(chars);
        if (!alive) {
            return;
        }
        if (runsStarted_ != run) {
            break;
        }
        const bool duplicate = seen.matches(pw);
        if (duplicate) {
            if (++dups > kMaxDuplicates) {
                Timer2->setEnabled(false);
                lblProses->hide();
                const QString n = QString::number(List1->count());
                services_.dialogs.msgBox(QStringLiteral("Max. Result on currently methode only can be reached ") + n +
                                             QStringLiteral(" passwords.\rPlease switch the methode to 'Brute "
                                                            "Force' in order to get more result."),
                                         toolkit::Buttons::Ok, toolkit::Icon::Information, QStringLiteral("Error"));
                if (!alive) {
                    return;
                }
                txtResult->setText(n);
                break;
            }
        } else {
            seen.add(pw);
            if (chkCRC32->isChecked()) {
                const std::string crc = engine::CRC32String(toolkit::toAnsi(pw));
                List1->addItem(pw + QStringLiteral(" (") +
                               QString::fromLatin1(crc.data(), static_cast<qsizetype>(crc.size())) + u')');
            } else {
                List1->addItem(pw);
            }
        }
        if (static_cast<double>(List1->count()) == maxResult) {
            break;
        }
        if (!duplicate) {
            ++i;
        }
    }
    endRun();
}

QString FormUtama::drawPassword(const QString& chars) {
    const QPointer<FormUtama> alive(this);
    const YieldFn yield = [this, alive] {
        if (alive) {
            yieldTurn();
        }
    };
    if (OptType->value(0)) {
        return StreamPassword(chars, wholeLength(toolkit::leadingValue(txtLength->text())), services_.random, yield);
    }
    // Read before every character: a length typed during the run applies at once.
    const auto length = [this, alive, read = std::optional<QString>(), value = 0.0]() mutable {
        if (!alive) {
            return 0.0;
        }
        // The text is compared every time; it is parsed only when it changed.
        if (QString now = txtLength->text(); !read || now != *read) {
            value = toolkit::leadingValue(now);
            read = std::move(now);
        }
        return value;
    };
    return BruteForcePassword(chars, length, services_.random, yield);
}

void FormUtama::yieldTurn() {
    // The clock itself is read only every few calls.
    if (sinceYield_.isValid() && (++yieldCalls_ % 8 != 0 || sinceYield_.nsecsElapsed() < kYieldSliceNs)) {
        return;
    }
    sinceYield_.start();
    // A list that gains rows forgets where its rows lie until a timer lays it out again, and a paint that comes
    // first draws it blank. Rows come in between any two yields of a run, so without this the list stayed
    // blank for the whole run: lay it out before the paints of the yield come.
    if (listGrew_ && List1->isVisible()) {
        listGrew_ = false;
        List1->doItemsLayout();
    }
    // Nothing of this window is touched after the yield: it may have gone in there.
    toolkit::yieldEvents();
}

void FormUtama::endRun() {
    cmdGenerate->setText(kGenerate);
    cmdSave->setEnabled(true);
    cmdSend->setEnabled(true);
    Timer2->setEnabled(false);
    lblProses->hide();
}

void FormUtama::PassCheck_Click(int index) {
    toolkit::TextBox* box = PassText[index];
    if (PassCheck->value(index)) {
        box->setEnabled(true);
        box->setFocus();
    } else {
        box->setText(QString());
        box->setEnabled(false);
    }
}

void FormUtama::PassText_Change(int) {
    applyEnablingRule();
}

void FormUtama::txtLength_Change() {
    applyEnablingRule();
}

void FormUtama::applyEnablingRule() {
    bool anyCharacters = false;
    for (const toolkit::TextBox* box : PassText) {
        anyCharacters = anyCharacters || !box->text().isEmpty();
    }
    cmdGenerate->setEnabled(anyCharacters && !txtLength->text().isEmpty());
}

void FormUtama::PassText_GotFocus(int index) {
    toolkit::sendKeys(PassText[index], QStringLiteral("{Home}+{End}"));
}

// "Other Numerics" and the length box: digits, ":", the marks "!" to "/" and control keys pass; blanks,
// letters and the rest are dropped silently.
void FormUtama::PassText_KeyPress(int index, int& keyAscii) {
    if (index == 3 && numericKeyDropped(keyAscii)) {
        keyAscii = 0;
    }
}

void FormUtama::txtLength_KeyPress(int& keyAscii) {
    if (numericKeyDropped(keyAscii)) {
        keyAscii = 0;
    }
}

void FormUtama::Timer2_Timer() {
    lblProses->setVisible(lblProses->isHidden());
    // The blink ticks every 100 ms of a run: the list shows what the run has found so far.
    showListNow();
}

// The list laid out and drawn as it is now, for a user who waits for it.
void FormUtama::showListNow() {
    listGrew_ = false;
    List1->doItemsLayout();
    List1->viewport()->repaint();
}

void FormUtama::cmdSave_Click() {
    navigator_.showSaveAs();
}

void FormUtama::cmdSend_Click() {
    // When the editor cannot be started or reached, only the clipboard is cleared, without a word.
    const int count = List1->count();
    const toolkit::HandOff handOff = toolkit::sendToEditor(services_.editor, services_.desktop, count, [this](int i) {
        const QListWidgetItem* item = List1->item(i);
        if (!item) {
            return QStringList();
        }
        List1->setCurrentRow(i);
        return toolkit::literalKeystrokes(item->text()) << QStringLiteral("{Enter}");
    });
    // A list cut short once typing began would pass for the whole one.
    if (handOff.typed.sent > 0 && handOff.piecesSent < count) {
        toolkit::reportCutShort(services_.dialogs, handOff.piecesSent, count, toolkit::HandOffUnit::Lines);
    }
}

} // namespace kavrino::tools
