/*
 * Runs the engine's whole-file transform from an input path to an output path with a keyword, in
 * Encrypt or Decrypt mode, and reports how it ended. The user fills txtInput through the Open File
 * dialog or by typing, which enables the output controls. Picking a folder with cmdOutput derives
 * the output path, which enables Generate. A run reads its settings, checks the keyword and paths,
 * then calls CryptFile, which feeds RunProgress and yields to the event loop between slices. While
 * it runs, the button reads "Halt" and Timer2 is the run flag: a second click, or haltForExit,
 * switches the clock off, and RunProgress then reports the run as stopped.
 */
#include <kavrino/tools/CryptFileNames.h>
#include <kavrino/tools/FormFiles.h>
#include <kavrino/tools/Links.h>
#include <kavrino/tools/Settings.h>
#include <kavrino/tools/TextCheck.h>
#include <kavrino/tools/ToolLook.h>

#include <kavrino/engine/filecrypt.h>
#include <kavrino/toolkit/convert.h>
#include <kavrino/toolkit/events.h>
#include <kavrino/toolkit/files.h>
#include <kavrino/toolkit/layout.h>

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTime>

#include <cerrno>
#include <cstring>
#include <exception>
#include <string>

namespace kavrino::tools {

namespace {

using toolkit::Answer;
using toolkit::Buttons;
using toolkit::Icon;
using toolkit::Twips;

// The button caption doubles as the run state: runOrStop treats any caption other than kGenerate
// as a run under way.
const QString kGenerate = QStringLiteral("Generate!");
const QString kHalt = QStringLiteral("Halt");
const QString kNoTime = QStringLiteral("00:00:00");

// Feeds the bar and the percentage, lets the window live between slices and reads the run flag. The window
// may be unloaded in a yield: the run then stops.
class RunProgress final : public engine::CryptFileObserver {
public:
    // Holds the window through a QPointer, so every call made after the window is destroyed does
    // nothing instead of touching freed controls.
    explicit RunProgress(FormFiles& form) : form_(&form) {}

    void showBar(bool visible) override {
        if (form_) {
            form_->ProsesBar->setVisible(visible);
        }
    }
    void setBarWidth(int width) override {
        if (form_) {
            form_->ProsesBar->resize(width, form_->ProsesBar->height());
        }
    }
    void setPercentText(const std::string& text) override {
        if (form_) {
            form_->lblPersen->setText(QString::fromStdString(text));
        }
    }
    // Other events, including a click on Halt, are handled here, inside the engine's call.
    void yield() override { toolkit::yieldEvents(); }
    // A run goes on only while the window lives and its clock is on; resetRun turns the clock off.
    bool running() override { return form_ && form_->Timer2->isEnabled(); }

private:
    QPointer<FormFiles> form_;
};

} // namespace

// Builds the reason from the result's status and, for most statuses, the system's text for
// result.error. For example, OutputNotMade with EACCES reads "The output folder is read-only: "
// followed by that text. Written and Stopped add no reason, so the box holds just the heading and
// the path.
QString runFailureText(const QString& outputPath, const engine::CryptFileResult& result) {
    using engine::CryptFileStatus;
    const int error = result.error;
    const QString system = QString::fromLocal8Bit(std::strerror(error));
    // A full disk and an exhausted quota read the same, whether the output was being created or
    // written.
    const bool full = error == ENOSPC || error == EDQUOT;
    QString reason;
    switch (result.status) {
    case CryptFileStatus::InputUnreadable:
        reason = QStringLiteral("Input File cannot be read: %1.").arg(system);
        break;
    case CryptFileStatus::InputNotFile:
        reason = QStringLiteral("Input File is not a regular file.");
        break;
    case CryptFileStatus::InputChanged:
        reason = QStringLiteral("Input File changed its size during processing.");
        break;
    case CryptFileStatus::OutputNotMade:
        if (error == ENOENT || error == ENOTDIR) {
            reason = QStringLiteral("The output folder does not exist.");
        } else if (error == EACCES || error == EPERM || error == EROFS) {
            reason = QStringLiteral("The output folder is read-only: %1.").arg(system);
        } else if (full) {
            reason = QStringLiteral("The disk is full: %1.").arg(system);
        } else {
            reason = QStringLiteral("The output file cannot be created: %1.").arg(system);
        }
        break;
    case CryptFileStatus::OutputNotWritten:
        if (full) {
            reason = QStringLiteral("The disk is full: %1.").arg(system);
        } else if (error == ENOENT) {
            reason = QStringLiteral("The output folder was removed during processing.");
        } else {
            reason = QStringLiteral("The output file cannot be written: %1.").arg(system);
        }
        break;
    case CryptFileStatus::OutputTaken:
        reason = QStringLiteral("Another file appeared at the output name during processing; it was left as it was.");
        break;
    case CryptFileStatus::OutputIsFolder:
        reason = QStringLiteral("The output name is a folder.");
        break;
    case CryptFileStatus::OutputDangling:
        reason = QStringLiteral("The output name is a link to a file that does not exist.");
        break;
    case CryptFileStatus::OutputNameTooLong:
        // For this status, error holds the name-length limit in bytes, not an error number.
        reason = QStringLiteral("The output file name is longer than its disk allows (%1 bytes).").arg(error);
        break;
    case CryptFileStatus::OutputNameRefused:
        reason = QStringLiteral("The disk of the output folder cannot hold a character of the output file name: %1.")
                     .arg(system);
        break;
    case CryptFileStatus::Written:
    case CryptFileStatus::Stopped:
        break;
    }
    return QStringLiteral("Output File could not be written:\n%1\n\n%2").arg(outputPath, reason);
}

FormFiles::FormFiles(toolkit::Services services, Navigator& navigator, QWidget* parent)
    : toolkit::Form(parent), services_(services), navigator_(navigator) {
    setUpToolWindow(*this, QStringLiteral("FormFiles"), 80);

    // This window's places were designed in twips.
    Frame1 = toolkit::addFrame(this, QStringLiteral("Frame1"), QStringLiteral("Action "), Twips{8445, 2250, 1200, 870});
    optJenis = new toolkit::OptionArray(this);
    optJenis->add(Frame1, QStringLiteral("optJenis"), QStringLiteral("Encrypt"), Twips{120, 255, 915, 195});
    optJenis->add(Frame1, QStringLiteral("optJenis"), QStringLiteral("Decrypt"), Twips{120, 540, 915, 195});
    optJenis->setValue(0, true);

    Frame2 = toolkit::addFrame(this, QStringLiteral("Frame2"), QStringLiteral("Method "), Twips{8400, 3690, 1245, 870});
    OptType = new toolkit::OptionArray(this);
    OptType->add(Frame2, QStringLiteral("OptType"), QStringLiteral("Normal"), Twips{120, 255, 1005, 195});
    OptType->add(Frame2, QStringLiteral("OptType"), QStringLiteral("Full-Encrypt"), Twips{120, 540, 1005, 195});
    OptType->setValue(0, true);
    Frame2->setVisible(false);

    Label1 =
        toolkit::addLabel(this, QStringLiteral("Label1"), QStringLiteral("Input File :"), Twips{3645, 2430, 855, 210});
    txtInput = new toolkit::TextBox(this);
    toolkit::place(txtInput, QStringLiteral("txtInput"), Twips{3645, 2655, 3750, 300});
    Command4 =
        toolkit::addButton(this, QStringLiteral("Command4"), QStringLiteral("Browse"), Twips{7470, 2655, 735, 330});

    Label2 =
        toolkit::addLabel(this, QStringLiteral("Label2"), QStringLiteral("Output File :"), Twips{3645, 3015, 855, 210});
    txtOutput = new toolkit::TextBox(this);
    toolkit::place(txtOutput, QStringLiteral("txtOutput"), Twips{3645, 3240, 3750, 300});
    // The output box and its Browse button wait for an input path (see txtInput_Change).
    txtOutput->setEnabled(false);
    cmdOutput =
        toolkit::addButton(this, QStringLiteral("cmdOutput"), QStringLiteral("Browse"), Twips{7470, 3240, 735, 330});
    cmdOutput->setEnabled(false);

    PassLabel[3] = toolkit::addLabel(this, QStringLiteral("PassLabel(3)"), QStringLiteral("Keyword :"),
                                     Twips{8460, 3150, 705, 195});
    txtKeyword = new toolkit::TextBox(this);
    toolkit::place(txtKeyword, QStringLiteral("txtKeyword"), Twips{8460, 3375, 1185, 285});
    txtKeyword->setMaxLength(15);

    cmdGenerate = toolkit::addButton(this, QStringLiteral("cmdGenerate"), kGenerate, Twips{7200, 4095, 1020, 375});
    QFont bold = font();
    bold.setBold(true);
    cmdGenerate->setFont(bold);
    // Generate waits for an output path (see txtOutput_Change).
    cmdGenerate->setEnabled(false);

    lblProses[1] = toolkit::addLabel(this, QStringLiteral("lblProses(1)"), QStringLiteral("Progressing :"),
                                     Twips{3645, 4050, 915, 195});
    // Wider than the design's 330: "100%" must show whole, and nothing lies to its right.
    lblPersen = toolkit::addLabel(this, QStringLiteral("lblPersen"), QStringLiteral("0%"), Twips{4635, 4050, 495, 195});
    lblProses[0] = toolkit::addLabel(this, QStringLiteral("lblProses(0)"), QStringLiteral("Elapsed Time:"),
                                     Twips{3645, 4275, 1005, 195});
    lblWaktu = toolkit::addLabel(this, QStringLiteral("lblWaktu"), kNoTime, Twips{4770, 4275, 660, 195});
    // The progress and time labels show only during a run.
    showStatus(false);

    Shape4 = new toolkit::Shape(this);
    toolkit::place(Shape4, QStringLiteral("Shape4"), Twips{3810, 3735, 4200, 195});
    Shape4->setBorder(Qt::white, 1);
    ProsesBar = new toolkit::Shape(this);
    // ProsesBar lies over the Shape4 outline at the same place. The run's setBarWidth narrows and
    // widens it, and it is hidden between runs.
    toolkit::place(ProsesBar, QStringLiteral("ProsesBar"), Twips{3810, 3735, 4200, 195});
    ProsesBar->setBorder(Qt::white, 1);
    ProsesBar->setFill(QColor(0, 0, 128));
    ProsesBar->setVisible(false);

    Label3 =
        toolkit::addLabel(this, QStringLiteral("Label3"), QStringLiteral("Notice : "), Twips{3510, 4590, 765, 210});
    Label4 = toolkit::addLabel(
        this, QStringLiteral("Label4"),
        QStringLiteral("Do not encrypt encrypted file or decrypt normal file or put the wrong key, it produces "
                       "destroyed file. Ensure you encrypt normal file or decrypt encrypted file by saving the "
                       "encrypted/decrypted file into differential particular folder. Used similar keyword while "
                       "encrypt several files to avoid forgetable key."),
        Twips{3600, 4905, 6030, 795});
    Label4->setWordWrap(true);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The clock ticks every 1000 ms but starts disabled; runOrStop enables it when a run starts.
    Timer2 = new toolkit::Timer(this, 1000, false);
    Timer2->setObjectName(QStringLiteral("Timer2"));

    setTabOrder(txtInput, Command4);
    setTabOrder(Command4, txtOutput);
    setTabOrder(txtOutput, cmdOutput);
    setTabOrder(cmdOutput, txtKeyword);
    setTabOrder(txtKeyword, cmdGenerate);

    connect(cmdGenerate, &QPushButton::clicked, this, &FormFiles::cmdGenerate_Click);
    connect(cmdOutput, &QPushButton::clicked, this, &FormFiles::cmdOutput_Click);
    connect(Command4, &QPushButton::clicked, this, &FormFiles::Command4_Click);
    connect(optJenis, &toolkit::OptionArray::click, this, &FormFiles::optJenis_Click);
    connect(Timer2, &toolkit::Timer::tick, this, &FormFiles::Timer2_Timer);
    connect(txtInput, &toolkit::TextBox::change, this, &FormFiles::txtInput_Change);
    connect(txtOutput, &toolkit::TextBox::change, this, &FormFiles::txtOutput_Change);
}

void FormFiles::cmdGenerate_Click() {
    // The window may be destroyed inside a run; alive tells the handler whether resetRun may still
    // touch its controls.
    const QPointer<FormFiles> alive(this);
    try {
        runOrStop();
    } catch (const std::exception&) {
        if (alive) {
            resetRun();
        }
    }
}

void FormFiles::runOrStop() {
    // The settings are read at the start of a run, so changing them during the run does not affect
    // how it ends.
    const RemoveInput removeInput = readRemoveInput(services_.settings);
    const bool openFolder = readOpenFolder(services_.settings);
    if (cmdGenerate->text() != kGenerate) {
        // A click while a run yields: switching the clock off stops it.
        resetRun();
        return;
    }
    // The keyword is a text for the key; the paths are file names and go as they are.
    if (const auto refusal = refuseNonAnsi({{PassLabel[3]->text(), txtKeyword->text()}})) {
        services_.dialogs.msgBox(*refusal, Buttons::Ok, Icon::Information, QStringLiteral("Error"));
        return;
    }

    // The status labels and the clock start before the paths are checked. Each check that fails
    // calls resetRun to hide them again.
    showStatus(true);
    StartTime = services_.clock.now();
    Timer2->setEnabled(true);

    // The paths of this run; the boxes may change while it yields.
    const QString input = txtInput->text();
    const QString output = txtOutput->text();
    auto& dialogs = services_.dialogs;
    if (!toolkit::fileExists(input)) {
        dialogs.msgBox(QStringLiteral("Input File was not found. Please check it again."), Buttons::Ok, Icon::Critical);
        resetRun();
        return;
    }
    // Replacing the output would delete the input before it is read.
    if (isSameFile(input, output)) {
        dialogs.msgBox(QStringLiteral("Output File must differ from Input File. Please check it again."), Buttons::Ok,
                       Icon::Critical);
        resetRun();
        return;
    }
    if (toolkit::fileExists(output)) {
        // The clock stops while the question is open. StartTime does not move, so once the clock
        // restarts, the time shown includes the wait.
        Timer2->setEnabled(false);
        // A No, or an existing output that cannot be deleted, ends the run silently. Once deleted,
        // the old output is gone even if the run later fails.
        if (dialogs.msgBox(QStringLiteral("Outputfile already exist. Do you want to replace existing file?"),
                           Buttons::YesNo, Icon::Question) != Answer::Yes ||
            !toolkit::deleteFile(output)) {
            resetRun();
            return;
        }
        Timer2->setEnabled(true);
    }

    // From here on, a click on the button halts the run instead of starting one.
    cmdGenerate->setText(kHalt);
    RunProgress progress(*this);
    const QPointer<FormFiles> alive(this);
    running_ = true;
    // Emitted before the transform. Every path from here on that the window survives ends with
    // runEnded.
    emit runStarted(output);
    const engine::CryptFileResult result =
        engine::CryptFile(toolkit::localPath(input), toolkit::localPath(output), toolkit::toAnsi(txtKeyword->text()),
                          optJenis->value(0), progress, runOptions);
    // If the window was destroyed during the run, nothing more is touched and runEnded is not
    // emitted.
    if (!alive) {
        return;
    }
    running_ = false;
    Timer2->setEnabled(false);

    // The output exists only once it is complete; the input may go only then.
    if (!result || !toolkit::fileExists(output)) {
        if (!closing_) {
            // No box shows while the program is ending. A Stopped status, or a success with no
            // output file present, gets the plain "terminated" box; any other failure gets the
            // detailed reason.
            if (result.status == engine::CryptFileStatus::Stopped || result) {
                dialogs.msgBox(QStringLiteral("Processing has been terminated"), Buttons::Ok, Icon::Information);
            } else {
                dialogs.msgBox(runFailureText(output, result), Buttons::Ok, Icon::Critical);
            }
        }
        lblWaktu->setText(kNoTime);
        resetRun();
        emit runEnded();
        return;
    }
    const QString action = optJenis->value(0) ? QStringLiteral("Encrypting") : QStringLiteral("Decrypting");
    if (removeInput == RemoveInput::Remove) {
        // A failed removal ends the run quietly: the input and output boxes keep their paths and
        // no success box shows.
        if (!toolkit::deleteFile(input)) {
            resetRun();
            emit runEnded();
            return;
        }
    } else if (removeInput == RemoveInput::Ask) {
        // Answering No keeps the input and goes on as a success. Yes with a failed delete ends
        // like a failed removal.
        if (dialogs.msgBox(action + QStringLiteral(" File has been Finished Successfully.\rDo you want to remove "
                                                   "Input File ?"),
                           Buttons::YesNo, Icon::Question, QStringLiteral("Confirmation")) == Answer::Yes &&
            !toolkit::deleteFile(input)) {
            resetRun();
            emit runEnded();
            return;
        }
    } else {
        // Only the Keep setting gets a plain success box; Remove shows no success box at all.
        dialogs.msgBox(action + QStringLiteral(" File has been Finished Successfully"), Buttons::Ok, Icon::None);
    }

    // Clearing the boxes runs their change handlers, which disable the output controls and
    // Generate until a new input is chosen.
    txtInput->setText(QString());
    txtOutput->setText(QString());
    // With no folder picked since start-up there is nothing to open.
    if (openFolder && !OutputFolder.isEmpty()) {
        // OutputFolder is the folder last picked with cmdOutput; editing the output path by hand
        // does not change which folder opens.
        services_.desktop.openFolder(OutputFolder);
    }
    lblWaktu->setText(kNoTime);
    resetRun();
    emit runEnded();
}

// closing_ stays set for the rest of the window's life, so the run's own ending, after its
// CryptFile call returns, shows no box.
void FormFiles::haltForExit() {
    closing_ = true;
    // Only a run under way is stopped; an idle window is left as it is.
    if (running_) {
        resetRun();
    }
}

// Switching the clock off is what stops a run. The caption goes back last, so the next click
// starts a new run.
void FormFiles::resetRun() {
    Timer2->setEnabled(false);
    showStatus(false);
    cmdGenerate->setText(kGenerate);
}

void FormFiles::showStatus(bool visible) {
    lblWaktu->setVisible(visible);
    lblPersen->setVisible(visible);
    lblProses[0]->setVisible(visible);
    lblProses[1]->setVisible(visible);
}

void FormFiles::cmdOutput_Click() {
    // An empty folder, as when the picker is cancelled, leaves everything unchanged.
    const QString folder = services_.dialogs.pickFolder(this, QStringLiteral("Select Folder"));
    if (folder.isEmpty()) {
        return;
    }
    OutputFolder = folder;
    // The name follows the current input and action: input "/in/a.doc" into "/out" while
    // encrypting gives "/out/enc-a.doc". A later change of input does not update it.
    txtOutput->setText(outputPathFor(txtInput->text(), OutputFolder, optJenis->value(0)));
}

void FormFiles::Command4_Click() {
    // The dialog opens modeless and this returns at once; the path arrives later through
    // DialogPeers::setCryptoFileInput.
    navigator_.showOpenFile();
}

void FormFiles::optJenis_Click(int) {
    // Switching the action clears both paths, so an output name derived for the other action is
    // never used.
    txtInput->setText(QString());
    txtOutput->setText(QString());
}

void FormFiles::Timer2_Timer() {
    // The difference as a time of day: a day or more wraps to "00" hours.
    const qint64 seconds = StartTime.secsTo(services_.clock.now());
    // For example, 3725 seconds shows as 01:02:05, and 90000 seconds, past a day, shows as
    // 01:00:00.
    lblWaktu->setText(toolkit::formatHms(QTime(0, 0).addSecs(static_cast<int>(seconds % 86400))));
}

void FormFiles::txtInput_Change() {
    const bool filled = !txtInput->text().isEmpty();
    // Clearing the input disables these again but leaves any output path, and so Generate, as they
    // were.
    txtOutput->setEnabled(filled);
    cmdOutput->setEnabled(filled);
}

void FormFiles::txtOutput_Change() {
    // Only the output box decides this; a missing input is refused by the run's own fileExists
    // check.
    cmdGenerate->setEnabled(!txtOutput->text().isEmpty());
}

} // namespace kavrino::tools
