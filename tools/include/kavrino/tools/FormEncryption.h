// The Encryption window: the CRC-16, CRC-24, CRC-32 or MD5 of a text.
#pragma once

#include <kavrino/toolkit/controls.h>
#include <kavrino/toolkit/form.h>
#include <kavrino/toolkit/services.h>

class QLabel;
class QPushButton;

namespace kavrino::tools {

class FormEncryption : public toolkit::Form {
    Q_OBJECT
public:
    explicit FormEncryption(toolkit::Services services, QWidget* parent = nullptr);

    void cmdGenerate_Click();
    void txtPlain_Change();

    // Controls; the shell adds its chrome and sets some back colours at load.
    QLabel* Label1;
    toolkit::OptionArray* OptType;
    QLabel* PassLabel[3]; // "Plaintext :" at 0 and "Result :" at 2; there is no 1
    toolkit::MultiLineTextBox* txtPlain;
    toolkit::TextBox* txtResult;
    QPushButton* cmdGenerate;
    QLabel* Label3;
    QLabel* Label4;

private:
    toolkit::Services services_;
};

} // namespace kavrino::tools
