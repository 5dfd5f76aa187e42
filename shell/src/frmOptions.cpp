/*
 * Builds the Options window, whose four option groups and key box each stand for one setting.
 * Form_Load copies the stored settings into the controls. After that, each click writes its
 * setting at once, and a skin click also asks OptionsActions to apply the skin and repaint every
 * tool. The typed group key is written only by storeGroupKey, which Form_Unload runs and which
 * Program also calls when a tool closes or the program ends. Closing the window accepts and emits
 * closed, on which Program unloads it.
 */
#include <kavrino/shell/frmOptions.h>

#include <kavrino/shell/ToolChrome.h>
#include <kavrino/toolkit/layout.h>
#include <kavrino/tools/Settings.h>

#include <QCloseEvent>
#include <QFont>

#include <algorithm>
#include <array>

namespace kavrino::shell {

namespace {

using toolkit::Pixels;

// The outer frames' captions are bold; the two frames inside "Crypto File " keep the regular font.
QGroupBox* boldCaption(QGroupBox* frame, bool bold = true) {
    QFont font = frame->font();
    font.setBold(bold);
    frame->setFont(font);
    return frame;
}

// The controls inside a frame keep the window's regular font.
void regularFont(QWidget* control) {
    QFont regular = control->font();
    regular.setBold(false);
    control->setFont(regular);
}

// One line of options.
constexpr int kOptionHeight = 20;

// Typing limit for the group key; Form_Load raises it for a longer stored key.
constexpr int kKeyLength = 20;

// The choice each option of optFile shows, by index.
constexpr std::array<tools::RemoveInput, 3> kFileChoices{tools::RemoveInput::Keep, tools::RemoveInput::Remove,
                                                         tools::RemoveInput::Ask};

} // namespace

frmOptions::frmOptions(toolkit::SettingsStore& settings, OptionsActions& actions, QWidget* parent)
    : Form(parent), settings_(settings), actions_(actions) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    // The flags set next start from windowFlags(), so they keep this hint.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // A fixed single border: a title and a close button, nothing to minimise or maximise.
    setWindowFlags((windowFlags() & ~(Qt::WindowMinMaxButtonsHint)) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setInnerSize(472, 182);
    // The places fit an 11-pixel font; the usual sans faces are wider than that, so narrow them to fit.
    QFont small = font();
    small.setPixelSize(11);
    small.setStretch(85);
    setFont(small);

    Frame1 = boldCaption(
        toolkit::addFrame(this, QStringLiteral("Frame1"), QStringLiteral("Crypto Message "), Pixels{6, 3, 259, 97}));
    regularFont(optMessage.add(Frame1, QStringLiteral("optMessage"), QStringLiteral("No Public/Group Key (Default)"),
                               Pixels{10, 18, 245, kOptionHeight}));
    regularFont(optMessage.add(Frame1, QStringLiteral("optMessage"),
                               QStringLiteral("Used the following Public/Group Key :"),
                               Pixels{10, 40, 245, kOptionHeight}));
    txtPublickey = new toolkit::TextBox(Frame1);
    toolkit::place(txtPublickey, QStringLiteral("txtPublickey"), Pixels{28, 64, 221, 22});
    regularFont(txtPublickey);
    txtPublickey->setMaxLength(kKeyLength);
    txtPublickey->setEnabled(false);
    // Disabled and window-coloured until the second optMessage option is chosen.
    setKeyBoxColour(QPalette::Window);
    // A longer stored key is shown whole; what the user makes of it can only shrink back to the limit.
    connect(txtPublickey, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The limit never grows and never drops below 20: with a stored 26-character key the limit
        // is 26, cutting the text to 23 makes it 23, and cutting it to 15 makes it 20.
        txtPublickey->setMaxLength(
            std::max<int>(kKeyLength, std::min<int>(txtPublickey->maxLength(), static_cast<int>(text.size()))));
    });

    Frame2 = boldCaption(
        toolkit::addFrame(this, QStringLiteral("Frame2"), QStringLiteral("Skin "), Pixels{6, 105, 259, 70}));
    const QString skins[] = {QStringLiteral("Tidewater (Default)"), QStringLiteral("Lattice"),
                             QStringLiteral("Obsidian"), QStringLiteral("Random")};
    // Two columns of two: indexes 0 and 1 at x 10, indexes 2 and 3 at x 140, on rows at y 20 and
    // 42. optSkin_Click casts the index straight to SkinNumber, so this order follows that
    // enumeration.
    for (int i = 0; i < 4; ++i) {
        regularFont(optSkin.add(Frame2, QStringLiteral("optSkin"), skins[i],
                                Pixels{i < 2 ? 10 : 140, 20 + 22 * (i % 2), i < 2 ? 128 : 112, kOptionHeight}));
    }

    Frame3 = boldCaption(
        toolkit::addFrame(this, QStringLiteral("Frame3"), QStringLiteral("Crypto File "), Pixels{270, 3, 196, 172}));
    Frame5 = boldCaption(toolkit::addFrame(Frame3, QStringLiteral("Frame5"), QStringLiteral("Removing Input File "),
                                           Pixels{6, 18, 184, 79}),
                         false);
    const QString files[] = {QStringLiteral("Dont Remove Input File"), QStringLiteral("Remove Input File"),
                             QStringLiteral("Ask Precede (Default)")};
    // Ask, index 2, is drawn on the first line at y 17, Keep at 37 and Remove at 57; the index
    // order must match kFileChoices.
    const int fileLine[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        regularFont(optFile.add(Frame5, QStringLiteral("optFile"), files[i],
                                Pixels{8, 17 + 20 * fileLine[i], 172, kOptionHeight}));
    }
    Frame4 = boldCaption(
        toolkit::addFrame(Frame3, QStringLiteral("Frame4"), QStringLiteral("Opening Folder "), Pixels{6, 102, 184, 64}),
        false);
    regularFont(optFolder.add(Frame4, QStringLiteral("optFolder"), QStringLiteral("Auto Open Folder After Action"),
                              Pixels{8, 17, 172, kOptionHeight}));
    regularFont(optFolder.add(Frame4, QStringLiteral("optFolder"), QStringLiteral("Dont Open Folder After Action"),
                              Pixels{8, 37, 172, kOptionHeight}));

    // The design selection.
    optMessage[0]->setChecked(true);
    optSkin[0]->setChecked(true);
    optFile[2]->setChecked(true);
    optFolder[0]->setChecked(true);

    // Connected only after the defaults are checked, so setting them writes no settings.
    connect(&optSkin, &toolkit::OptionArray::click, this, &frmOptions::optSkin_Click);
    connect(&optMessage, &toolkit::OptionArray::click, this, &frmOptions::optMessage_Click);
    connect(&optFile, &toolkit::OptionArray::click, this, &frmOptions::optFile_Click);
    connect(&optFolder, &toolkit::OptionArray::click, this, &frmOptions::optFolder_Click);
}

void frmOptions::setKeyBoxColour(QPalette::ColorRole role) {
    QPalette palette = txtPublickey->palette();
    // The colour comes from the default application palette: the window colour while disabled, the
    // usual text-field colour when enabled.
    palette.setColor(QPalette::Base, QPalette().color(QPalette::Active, role));
    txtPublickey->setPalette(palette);
}

void frmOptions::Form_Load() {
    // Without a stored skin, the design default, option 0, stays checked.
    if (const std::optional<tools::SkinNumber> skin = tools::readSkin(settings_)) {
        optSkin.setValue(static_cast<int>(*skin), true);
    }

    if (const std::optional<QString> key = tools::readGroupKey(settings_)) {
        optMessage.setValue(1, true);
        // The limit is for typing: a longer stored key is shown whole, so that closing does not cut it.
        txtPublickey->setMaxLength(std::max<int>(kKeyLength, static_cast<int>(key->size())));
        txtPublickey->setText(*key);
    } else {
        optMessage.setValue(0, true);
    }

    // The stored choice's place in kFileChoices is its option index: Ask gives 2.
    const auto shown = std::ranges::find(kFileChoices, tools::readRemoveInput(settings_));
    optFile.setValue(static_cast<int>(shown - kFileChoices.begin()), true);
    // Option 0 is auto open, so true shows as 0 and false as 1, matching what optFolder_Click
    // writes.
    optFolder.setValue(tools::readOpenFolder(settings_) ? 0 : 1, true);
}

void frmOptions::optSkin_Click(int index) {
    const auto number = static_cast<tools::SkinNumber>(index);
    tools::writeSkin(settings_, number);
    // Random is stored but nothing is applied; every tool is repainted either way.
    if (number != tools::SkinNumber::Random) {
        actions_.applySkin(index);
    }
    for (int tool = 0; tool < ToolCount; ++tool) {
        actions_.refreshTool(tool);
    }
}

void frmOptions::optMessage_Click(int index) {
    if (index != 0) {
        // Choosing a key only enables the box; the key is written later by storeGroupKey.
        txtPublickey->setEnabled(true);
        setKeyBoxColour(QPalette::Base);
        // Focus moves only while the window is shown.
        if (isVisible()) {
            txtPublickey->setFocus();
        }
        return;
    }
    // Choosing no key clears the box, restores the 20-character limit and removes the stored key
    // at once.
    txtPublickey->clear();
    txtPublickey->setMaxLength(kKeyLength);
    txtPublickey->setEnabled(false);
    setKeyBoxColour(QPalette::Window);
    tools::writeGroupKey(settings_, std::nullopt);
}

void frmOptions::optFile_Click(int index) {
    // Any other index asks, as the last option does.
    const bool listed = index >= 0 && index < static_cast<int>(kFileChoices.size());
    tools::writeRemoveInput(settings_,
                            listed ? kFileChoices[static_cast<std::size_t>(index)] : tools::RemoveInput::Ask);
}

void frmOptions::optFolder_Click(int index) {
    tools::writeOpenFolder(settings_, index == 0);
}

void frmOptions::storeGroupKey() {
    const QString typed = txtPublickey->text();
    const std::optional<QString> key = tools::groupKeyOf(typed);
    // An empty box writes nothing, leaving the removal of a key to optMessage_Click; an unchanged
    // key is not written again.
    if (!typed.isEmpty() && key != tools::readGroupKey(settings_)) {
        tools::writeGroupKey(settings_, key);
    }
}

void frmOptions::Form_Unload() {
    storeGroupKey();
}

void frmOptions::closeEvent(QCloseEvent* event) {
    // Always accepted; Program's handler on closed unloads the window.
    event->accept();
    emit closed();
}

} // namespace kavrino::shell
