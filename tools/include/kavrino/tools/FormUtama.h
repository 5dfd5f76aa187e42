// The Password Generator window: lists of distinct passwords drawn from the user's character sets.
#pragma once

#include <kavrino/toolkit/controls.h>
#include <kavrino/toolkit/form.h>
#include <kavrino/toolkit/services.h>

#include <QElapsedTimer>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kavrino::tools {

class Navigator;

class FormUtama : public toolkit::Form {
    Q_OBJECT
public:
    FormUtama(toolkit::Services services, Navigator& navigator, QWidget* parent = nullptr);

    // Runs are re-entrant: a click on "Stop" runs inside the run it stops (see cmdGenerate_Click).
    void cmdGenerate_Click();
    void PassCheck_Click(int index);
    void PassText_Change(int index);
    void PassText_GotFocus(int index);
    void PassText_KeyPress(int index, int& keyAscii);
    void txtLength_Change();
    void txtLength_KeyPress(int& keyAscii);
    void Timer2_Timer();
    void cmdSave_Click();
    void cmdSend_Click();

    // Controls; the shell adds its chrome and sets some back colours at load.
    toolkit::CheckArray* PassCheck;
    toolkit::TextBox* PassText[4];
    toolkit::OptionArray* OptType;
    QCheckBox* chkCRC32;
    toolkit::TextBox* txtLength;
    toolkit::TextBox* txtResult;
    QListWidget* List1;
    QPushButton* cmdGenerate;
    QPushButton* cmdSend;
    QPushButton* cmdSave;
    QLabel* lblProses;
    toolkit::Timer* Timer2;
    QLabel* PassLabel[2]; // "Combination", "Method :"
    QLabel* lblLength;
    QLabel* lblCharacters;
    QLabel* lblMaxResult;
    QLabel* lblOutput;

private:
    void applyEnablingRule();
    QString drawPassword(const QString& chars);
    void yieldTurn();
    void endRun();
    void showListNow();

    toolkit::Services services_;
    Navigator& navigator_;
    QElapsedTimer sinceYield_;
    unsigned yieldCalls_ = 0;
    unsigned runsStarted_ = 0;
    bool listGrew_ = false;
};

} // namespace kavrino::tools
