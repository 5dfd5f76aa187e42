/*
 * A window that encrypts a typed message, or decrypts one, with a recipient key and the group key
 * read from settings, in either the Standard or the Cinderfall format. Its controls are created in
 * the constructor and start in Encrypt and Standard. The Action options rename the captions and
 * show or hide the From box. The Generate click checks the inputs and passes to encrypt or
 * decrypt, which write the output box. Send and Save stay disabled until the first Generate, and
 * they hand that output on to an editor or a save dialog.
 */
#include <kavrino/tools/FormMessage.h>
#include <kavrino/tools/Settings.h>
#include <kavrino/tools/TextCheck.h>
#include <kavrino/tools/ToolLook.h>

#include <kavrino/engine/cinderfall.h>
#include <kavrino/engine/cipher.h>
#include <kavrino/engine/numbers.h>
#include <kavrino/engine/standard.h>
#include <kavrino/toolkit/convert.h>
#include <kavrino/toolkit/handoff.h>
#include <kavrino/toolkit/keys.h>
#include <kavrino/toolkit/layout.h>

#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace kavrino::tools {

namespace {

using toolkit::fromAnsi;
using toolkit::Pixels;
using toolkit::toAnsi;

// Shown in the output in place of the text when decrypt finds no "To := key;" line for the typed
// key.
const QString kNoRightKeyText = QStringLiteral("This message requires appropriate key to read!!");

// The key box's left edge, which the key label ends at.
constexpr int kKeyBoxLeft = 441;
// Top edge shared by the From and To labels and boxes; placeKeyLabel keeps the To label on this
// row when it moves.
constexpr int kRowTop = 186;

// Accepts ASCII digits and letters, plus code 8, the ASCII backspace, so a typed key can still be
// erased.
bool isKeyCharacter(int code) {
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || code == 8;
}

} // namespace

// For example, from "ann" and to "bob" give "From := ann;\r\nTo := bob;\r\n\r\n". Decrypt looks
// for the "To := bob;" part to tell whether the key fits.
QString messageHeader(const QString& from, const QString& to) {
    return QStringLiteral("From := ") + from + QStringLiteral(";\r\nTo := ") + to + QStringLiteral(";\r\n\r\n");
}

FormMessage::FormMessage(toolkit::Services services, Navigator& navigator, QWidget* parent)
    : toolkit::Form(parent), services_(services), navigator_(navigator) {
    // The name labels end at their boxes, 33 and 85 pixels from where they start.
    setUpToolWindow(*this, QStringLiteral("FormMessage"), 85);

    Frame1 = toolkit::addFrame(this, QStringLiteral("Frame1"), QStringLiteral("Action "), Pixels{237, 128, 180, 50});
    optJenis = new toolkit::OptionArray(this);
    optJenis->add(Frame1, QStringLiteral("optJenis"), QStringLiteral("Encrypt"), Pixels{10, 22, 75, 20});
    optJenis->add(Frame1, QStringLiteral("optJenis"), QStringLiteral("Decrypt"), Pixels{92, 22, 80, 20});

    Frame2 = toolkit::addFrame(this, QStringLiteral("Frame2"), QStringLiteral("Format "), Pixels{441, 128, 196, 50});
    OptType = new toolkit::OptionArray(this);
    OptType->add(Frame2, QStringLiteral("OptType"), QStringLiteral("Standard"), Pixels{10, 22, 85, 20});
    OptType->add(Frame2, QStringLiteral("OptType"), QStringLiteral("Cinderfall"), Pixels{100, 22, 90, 20});

    // The label indices do not follow screen order: [1] is From, [3] is To, [0] captions the input
    // and [2] captions the output. The Generate click uses the current captions as names in its
    // error messages.
    PassLabel[1] =
        toolkit::addLabel(this, QStringLiteral("PassLabel(1)"), QStringLiteral("From :"), Pixels{237, kRowTop, 33, 20});
    txtPrivatkey = new toolkit::TextBox(this);
    toolkit::place(txtPrivatkey, QStringLiteral("txtPrivatkey"), Pixels{270, kRowTop, 110, 21});
    txtPrivatkey->setMaxLength(15);
    PassLabel[3] = toolkit::addLabel(this, QStringLiteral("PassLabel(3)"), QStringLiteral("To :"),
                                     Pixels{417, kRowTop, kKeyBoxLeft - 417, 20});
    txtKeyword = new toolkit::TextBox(this);
    toolkit::place(txtKeyword, QStringLiteral("txtKeyword"), Pixels{kKeyBoxLeft, kRowTop, 110, 21});
    txtKeyword->setMaxLength(15);

    PassLabel[0] = toolkit::addLabel(this, QStringLiteral("PassLabel(0)"), QStringLiteral("Plaintext :"),
                                     Pixels{237, 214, 196, 20});
    txtPlain = new toolkit::MultiLineTextBox(this);
    toolkit::place(txtPlain, QStringLiteral("txtPlain"), Pixels{237, 234, 196, 116});
    PassLabel[2] =
        toolkit::addLabel(this, QStringLiteral("PassLabel(2)"), QStringLiteral("Output :"), Pixels{441, 214, 196, 20});
    txtResult = new toolkit::MultiLineTextBox(this);
    toolkit::place(txtResult, QStringLiteral("txtResult"), Pixels{441, 234, 196, 116});
    txtResult->setEnabled(false);

    cmdEncrypt =
        toolkit::addButton(this, QStringLiteral("cmdEncrypt"), QStringLiteral("Generate!"), Pixels{237, 356, 100, 25});
    cmdSend = toolkit::addButton(this, QStringLiteral("cmdSend"), QStringLiteral("Send to Notepad"),
                                 Pixels{441, 356, 112, 25});
    cmdSave = toolkit::addButton(this, QStringLiteral("cmdSave"), QStringLiteral("Save As"), Pixels{557, 356, 80, 25});
    // Generate is enabled later by txtPlain_Change while the input holds text. Send and Save are
    // enabled by the Generate click.
    cmdEncrypt->setEnabled(false);
    cmdSend->setEnabled(false);
    cmdSave->setEnabled(false);

    // Tab order: From, To, the input, the result, then the rest.
    setTabOrder(txtPrivatkey, txtKeyword);
    setTabOrder(txtKeyword, txtPlain);
    setTabOrder(txtPlain, txtResult);
    setTabOrder(txtResult, cmdEncrypt);
    setTabOrder(cmdEncrypt, cmdSend);
    setTabOrder(cmdSend, cmdSave);

    optJenis->setValue(0, true);
    OptType->setValue(0, true);
    txtPrivatkey->setFocus();

    connect(cmdEncrypt, &QPushButton::clicked, this, &FormMessage::cmdEncrypt_Click);
    connect(optJenis, &toolkit::OptionArray::click, this, &FormMessage::optJenis_Click);
    connect(OptType, &toolkit::OptionArray::click, this, &FormMessage::OptType_Click);
    connect(txtKeyword, &toolkit::TextBox::keyPress, this, &FormMessage::txtKeyword_KeyPress);
    connect(txtPlain, &toolkit::MultiLineTextBox::change, this, &FormMessage::txtPlain_Change);
    connect(txtPlain, &toolkit::MultiLineTextBox::gotFocus, this, &FormMessage::txtPlain_GotFocus);
    connect(cmdSave, &QPushButton::clicked, this, &FormMessage::cmdSave_Click);
    connect(cmdSend, &QPushButton::clicked, this, &FormMessage::cmdSend_Click);
}

// The From box is checked only in Encrypt mode, because it is hidden in Decrypt mode. The group
// key is checked in both modes.
void FormMessage::cmdEncrypt_Click() {
    // Each box by the caption beside it: the key and the input box are captioned by the mode. The group key is
    // typed in Options and goes into the cipher as well.
    const QString groupKey = readGroupKey(services_.settings).value_or(QString());
    const NamedText groupKeyBox{QStringLiteral("Public/Group Key (Options)"), groupKey};
    const std::optional<QString> refusal =
        optJenis->value(0)
            ? refuseNonAnsi({{PassLabel[1]->text(), txtPrivatkey->text()},
                             {PassLabel[3]->text(), txtKeyword->text()},
                             {PassLabel[0]->text(), txtPlain->text()},
                             groupKeyBox})
            : refuseNonAnsi(
                  {{PassLabel[3]->text(), txtKeyword->text()}, {PassLabel[0]->text(), txtPlain->text()}, groupKeyBox});
    if (refusal) {
        services_.dialogs.msgBox(*refusal, toolkit::Buttons::Ok, toolkit::Icon::Information, QStringLiteral("Error"));
        return;
    }
    if (optJenis->value(0)) {
        const QString from = txtPrivatkey->text();
        const QString to = txtKeyword->text();
        // Both boxes or neither must be filled. From "ann" with an empty To is refused. With both
        // empty, the message gets no header.
        if (from.isEmpty() != to.isEmpty()) {
            services_.dialogs.msgBox(QStringLiteral("Sorry you have to fill textbox both 'from' and 'to'.\r"
                                                    "Or leave empty both of them."),
                                     toolkit::Buttons::Ok, toolkit::Icon::Information, QStringLiteral("Information"));
            return;
        }
        encrypt(toAnsi(groupKey));
    } else {
        decrypt(toAnsi(groupKey));
    }
    // These run after decrypt too, even when decrypt rejected the key and left kNoRightKeyText in
    // the output.
    cmdSend->setEnabled(true);
    cmdSave->setEnabled(true);
    txtResult->setEnabled(true);
}

// The header goes in only when From is filled. The Generate click has already required To to be
// filled in that case, so the header always names a recipient.
void FormMessage::encrypt(const std::string& groupKey) {
    const QString from = txtPrivatkey->text();
    const QString to = txtKeyword->text();
    QString s = txtPlain->text();
    if (!from.isEmpty()) {
        s = messageHeader(from, to) + s;
    }
    // The Standard text in one pass: the same text as base64 of the cipher's bytes, without the hex in between.
    if (OptType->value(0)) {
        txtResult->setText(fromAnsi(engine::EncryptToStandard(toAnsi(s), toAnsi(to), groupKey)));
    } else {
        txtResult->setText(
            fromAnsi(engine::CinderfallEncode(engine::EncryptMessage(toAnsi(s), toAnsi(to), 0, groupKey))));
    }
}

// Both formats use the same key and group key. Standard goes through DecryptFromStandard, and
// Cinderfall goes through DecryptMessage.
void FormMessage::decrypt(const std::string& groupKey) {
    const std::string key = toAnsi(txtKeyword->text());
    const std::string s = toAnsi(txtPlain->text());
    const std::string p =
        OptType->value(0) ? engine::DecryptFromStandard(s, key, groupKey) : engine::DecryptMessage(s, key, 1, groupKey);
    // The check runs only when a key was typed. With key "bob", the decrypted text must contain
    // "To := bob;". With an empty key, any result is shown unchecked.
    if (!key.empty() && !engine::ContainsText(p, "To := " + key + ";")) {
        services_.dialogs.msgBox(QStringLiteral("Wrong PrivateKey/PublicKey, please check out Your Key."),
                                 toolkit::Buttons::Ok, toolkit::Icon::Critical, QStringLiteral("Wrong Key"));
        txtKeyword->setFocus();
        txtResult->setText(kNoRightKeyText);
        return;
    }
    txtResult->setText(fromAnsi(p));
}

// Moves the label's left edge while its right edge stays at the key box. Left 356 gives a width of
// 85 for "Your Name/Key :", and 417 gives 24 for "To :".
void FormMessage::placeKeyLabel(int left) {
    toolkit::place(PassLabel[3], Pixels{left, kRowTop, kKeyBoxLeft - left, PassLabel[3]->height()});
}

// Index 0 is Encrypt. Any other index switches to Decrypt. Both boxes are cleared first, so
// neither mode's text is carried into the other mode.
void FormMessage::optJenis_Click(int index) {
    txtPlain->setText(QString());
    txtResult->setText(QString());
    if (index != 0) {
        PassLabel[0]->setText(QStringLiteral("Ciphertext :"));
        PassLabel[1]->hide();
        PassLabel[3]->setText(QStringLiteral("Your Name/Key :"));
        placeKeyLabel(356);
        txtPrivatkey->hide();
        txtKeyword->setFocus();
    } else {
        PassLabel[0]->setText(QStringLiteral("Plaintext :"));
        PassLabel[1]->show();
        PassLabel[3]->setText(QStringLiteral("To :"));
        placeKeyLabel(417);
        txtPrivatkey->show();
        txtPrivatkey->setFocus();
    }
}

void FormMessage::OptType_Click(int) {
    txtPlain->setFocus();
}

// Only the To/key box has this filter; the From box accepts any character. A rejected key makes a
// beep, and its code is set to 0 through the reference.
void FormMessage::txtKeyword_KeyPress(int& keyAscii) {
    if (!isKeyCharacter(keyAscii)) {
        services_.desktop.beep();
        keyAscii = 0;
    }
}

void FormMessage::txtPlain_Change() {
    cmdEncrypt->setEnabled(!txtPlain->isEmpty());
}

// Home, then Shift+End, selects the whole input line so that typing replaces it.
void FormMessage::txtPlain_GotFocus() {
    toolkit::sendKeys(txtPlain, QStringLiteral("{Home}+{End}"));
}

void FormMessage::cmdSave_Click() {
    navigator_.showSaveAs();
}

// The whole output is sent as a single piece, so the cut-short check counts characters rather than
// pieces.
void FormMessage::cmdSend_Click() {
    const QString text = txtResult->text();
    const toolkit::HandOff handOff = toolkit::sendToEditor(services_.editor, services_.desktop, 1,
                                                           [&](int) { return toolkit::literalKeystrokes(text); });
    // A message cut short once typing began would pass for the whole one; the count is of the characters that
    // surely arrived.
    const qint64 total = toolkit::keystrokesOf(text);
    // Nothing is reported when no keystroke was sent at all. For example, 80 characters received
    // out of 120 after typing began is reported as 80 of 120.
    if (handOff.typed.sent > 0 && handOff.typed.received < total) {
        toolkit::reportCutShort(services_.dialogs, handOff.typed.received, total, toolkit::HandOffUnit::Characters);
    }
}

} // namespace kavrino::tools
