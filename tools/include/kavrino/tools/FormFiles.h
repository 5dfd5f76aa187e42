// The Crypto File window: transforms a whole file with a keyword into an "enc-" named output (or back), with
// progress, elapsed time and a stop button.
#pragma once

#include <kavrino/engine/filecrypt.h>
#include <kavrino/toolkit/controls.h>
#include <kavrino/toolkit/form.h>
#include <kavrino/toolkit/services.h>

#include <QDateTime>
#include <QString>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;

namespace kavrino::tools {

class Navigator;

// The Critical box text for a run that failed: the output path and why.
QString runFailureText(const QString& outputPath, const engine::CryptFileResult& result);

class FormFiles : public toolkit::Form {
    Q_OBJECT
public:
    FormFiles(toolkit::Services services, Navigator& navigator, QWidget* parent = nullptr);

    // Controls are public: the shell adds the chrome and sets the colours at load, the dialogs fill txtInput.
    QGroupBox* Frame1;
    toolkit::OptionArray* optJenis; // 0 Encrypt (selected), 1 Decrypt
    QGroupBox* Frame2;              // never shown
    toolkit::OptionArray* OptType;
    QLabel* Label1;
    toolkit::TextBox* txtInput;
    QPushButton* Command4;
    QLabel* Label2;
    toolkit::TextBox* txtOutput;
    QPushButton* cmdOutput;
    std::array<QLabel*, 4> PassLabel{}; // only index 3 exists in this window
    toolkit::TextBox* txtKeyword;
    QPushButton* cmdGenerate;
    std::array<QLabel*, 2> lblProses{}; // 0 "Elapsed Time:", 1 "Progressing :"
    QLabel* lblPersen;
    QLabel* lblWaktu;
    toolkit::Shape* Shape4;
    toolkit::Shape* ProsesBar; // 280 pixels wide when full
    QLabel* Label3;
    QLabel* Label4;
    toolkit::Timer* Timer2; // the elapsed-time clock; enabled while a run may go on

    QDateTime StartTime;
    QString OutputFolder; // the folder last picked with cmdOutput, "" until then

    void cmdGenerate_Click();
    void cmdOutput_Click();
    void Command4_Click();
    void optJenis_Click(int index);
    void Timer2_Timer();
    void txtInput_Change();
    void txtOutput_Change();

    // The program is ending: a run under way stops and cleans up as a Halt does, without a box.
    void haltForExit();
    bool isRunning() const { return running_; }
    // How runs are cut and where they write; tests change it.
    engine::CryptFileOptions runOptions;

signals:
    // A run reaches the transform, writing beside this output path.
    void runStarted(const QString& outputPath);
    // A run that reached the transform has ended and the window is idle again.
    void runEnded();

private:
    void runOrStop();
    void resetRun();
    void showStatus(bool visible);

    toolkit::Services services_;
    Navigator& navigator_;
    bool running_ = false;
    bool closing_ = false;
};

} // namespace kavrino::tools
