// The Crypto Message window: encrypts a text for a recipient, or decrypts one and checks that it was meant for
// the key typed, in the "Standard" (base64) or the "Cinderfall" (letters) format.
#pragma once

#include <kavrino/toolkit/controls.h>
#include <kavrino/toolkit/form.h>
#include <kavrino/toolkit/services.h>
#include <kavrino/tools/Links.h>

#include <QString>
#include <QStringList>

#include <string>

class QGroupBox;
class QLabel;
class QPushButton;

namespace kavrino::tools {

// The message header put in front of the plaintext when both names are given.
QString messageHeader(const QString& from, const QString& to);

class FormMessage : public toolkit::Form {
    Q_OBJECT
public:
    FormMessage(toolkit::Services services, Navigator& navigator, QWidget* parent = nullptr);

    QGroupBox* Frame1;
    toolkit::OptionArray* optJenis; // 0 Encrypt, 1 Decrypt
    QGroupBox* Frame2;
    toolkit::OptionArray* OptType; // 0 Standard, 1 Cinderfall
    QLabel* PassLabel[4];
    toolkit::TextBox* txtPrivatkey;
    toolkit::TextBox* txtKeyword;
    toolkit::MultiLineTextBox* txtPlain;
    toolkit::MultiLineTextBox* txtResult;
    QPushButton* cmdEncrypt;
    QPushButton* cmdSend;
    QPushButton* cmdSave;

    void cmdEncrypt_Click();
    void optJenis_Click(int index);
    void OptType_Click(int index);
    void txtKeyword_KeyPress(int& keyAscii);
    void txtPlain_Change();
    void txtPlain_GotFocus();
    void cmdSave_Click();
    void cmdSend_Click();

private:
    void encrypt(const std::string& groupKey);
    void decrypt(const std::string& groupKey);
    void placeKeyLabel(int left);

    toolkit::Services services_;
    Navigator& navigator_;
};

} // namespace kavrino::tools
