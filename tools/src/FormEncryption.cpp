/*
 * Computes one checksum or digest of the plaintext box. The chosen option picks one of four engine
 * functions, the text goes to it as Windows-1252 bytes, and the answer lands in the result box.
 * Generate is enabled only while the plaintext box holds something, and a text that Windows-1252
 * cannot hold is refused with a message.
 */
#include <kavrino/tools/FormEncryption.h>
#include <kavrino/tools/TextCheck.h>
#include <kavrino/tools/ToolLook.h>

#include <kavrino/engine/crc.h>
#include <kavrino/engine/md5.h>
#include <kavrino/toolkit/convert.h>
#include <kavrino/toolkit/layout.h>

#include <QLabel>
#include <QPushButton>

#include <string>

namespace kavrino::tools {

namespace {

using toolkit::Pixels;

} // namespace

FormEncryption::FormEncryption(toolkit::Services services, QWidget* parent)
    : toolkit::Form(parent), services_(services) {
    setUpToolWindow(*this, QStringLiteral("FormEncryption"));

    Label1 = toolkit::addLabel(this, QStringLiteral("Label1"), QStringLiteral("Type : "), Pixels{242, 130, 48, 20});
    OptType = new toolkit::OptionArray(this);
    const QString types[4] = {QStringLiteral("CRC-16"), QStringLiteral("CRC-24"), QStringLiteral("CRC-32"),
                              QStringLiteral("MD5")};
    for (int i = 0; i < 4; ++i) {
        // Four buttons 68 pixels wide and 72 apart: CRC-16 at x 292, CRC-24 at 364, CRC-32 at 436
        // and MD5 at 508.
        OptType->add(this, QStringLiteral("OptType"), types[i], Pixels{292 + 72 * i, 130, 68, 20});
    }
    OptType->setValue(0, true);
    setBackColor((*OptType)[2], QColor(0x80, 0, 0));
    setBackColor((*OptType)[3], QColor(0x80, 0, 0));

    PassLabel[0] = toolkit::addLabel(this, QStringLiteral("PassLabel(0)"), QStringLiteral("Plaintext :"),
                                     Pixels{242, 158, 120, 18});
    PassLabel[1] = nullptr;
    txtPlain = new toolkit::MultiLineTextBox(this);
    toolkit::place(txtPlain, QStringLiteral("txtPlain"), Pixels{242, 178, 394, 106});

    PassLabel[2] =
        toolkit::addLabel(this, QStringLiteral("PassLabel(2)"), QStringLiteral("Result :"), Pixels{242, 296, 58, 20});
    txtResult = new toolkit::TextBox(this);
    toolkit::place(txtResult, QStringLiteral("txtResult"), Pixels{302, 295, 334, 22});

    Label3 = toolkit::addLabel(this, QStringLiteral("Label3"), QStringLiteral("Note : "), Pixels{242, 330, 40, 18});
    Label4 =
        toolkit::addLabel(this, QStringLiteral("Label4"),
                          QStringLiteral("Current encryption produces fix-length hash that infeasible to decrypt. "),
                          Pixels{284, 330, 244, 40});
    Label4->setWordWrap(true);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdGenerate =
        toolkit::addButton(this, QStringLiteral("cmdGenerate"), QStringLiteral("Generate!"), Pixels{536, 330, 100, 26});
    // Generate stays disabled until txtPlain_Change sees text.
    cmdGenerate->setEnabled(false);

    // The text box comes first in the tab order and holds the focus when the window opens.
    setTabOrder(txtPlain, (*OptType)[0]);
    for (int i = 0; i < 3; ++i) {
        setTabOrder((*OptType)[i], (*OptType)[i + 1]);
    }
    setTabOrder((*OptType)[3], txtResult);
    setTabOrder(txtResult, cmdGenerate);
    txtPlain->setFocus();

    connect(cmdGenerate, &QPushButton::clicked, this, &FormEncryption::cmdGenerate_Click);
    connect(txtPlain, &toolkit::MultiLineTextBox::change, this, &FormEncryption::txtPlain_Change);
}

void FormEncryption::cmdGenerate_Click() {
    // The check runs first, so a refused text leaves the previous result in place.
    if (const auto refusal = refuseNonAnsi({{PassLabel[0]->text(), txtPlain->text()}})) {
        services_.dialogs.msgBox(*refusal, toolkit::Buttons::Ok, toolkit::Icon::Information, QStringLiteral("Error"));
        return;
    }
    using Digest = std::string (*)(std::string_view);
    // The table is indexed like OptType: entry i is the function for option i, so the two orders
    // must change together.
    static constexpr Digest kDigests[4] = {engine::CRC16String, engine::CRC24String, engine::CRC32String,
                                           engine::MD5String};
    for (int i = 0; i < 4; ++i) {
        // The first option that is set decides; with none set, the result box is left unchanged.
        if (OptType->value(i)) {
            const std::string digest = kDigests[i](toolkit::toAnsi(txtPlain->text()));
            // fromLatin1 turns each byte of the digest into one character.
            txtResult->setText(QString::fromLatin1(digest.data(), static_cast<qsizetype>(digest.size())));
            return;
        }
    }
}

void FormEncryption::txtPlain_Change() {
    // This runs on every edit, so clearing the box disables Generate again.
    cmdGenerate->setEnabled(!txtPlain->isEmpty());
}

} // namespace kavrino::tools
