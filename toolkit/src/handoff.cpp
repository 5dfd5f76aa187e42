/*
 * Types text into an editor through the Editor and Desktop interfaces and tells the user when the
 * typing was cut short. sendToEditor starts the editor, activates its task and sends each piece's
 * key strings in order, stopping at the first send that fails. Editor's finish runs however that
 * block is left, and only after it is the clipboard cleared.
 */
#include <kavrino/toolkit/handoff.h>

#include <QLocale>

namespace kavrino::toolkit {

namespace {

// Ends the editor's hand-off however the typing ends.
class FinishOnExit {
public:
    FinishOnExit(Editor& editor, HandOff& result) : editor_(editor), result_(result) {}
    // finish's value reaches result.typed even when start, activate or a send throws, because the
    // destructor runs while the stack unwinds.
    ~FinishOnExit() { result_.typed = editor_.finish(); }
    FinishOnExit(const FinishOnExit&) = delete;
    FinishOnExit& operator=(const FinishOnExit&) = delete;

private:
    Editor& editor_;
    HandOff& result_;
};

} // namespace

HandOff sendToEditor(Editor& editor, Desktop& desktop, int pieces, const std::function<QStringList(int)>& keysOf) {
    HandOff result;
    {
        FinishOnExit finish(editor, result);
        // A zero task or a failed activation skips all typing, leaving piecesSent at 0.
        if (const qint64 task = editor.start(); task != 0 && editor.activate(task)) {
            bool typing = true;
            for (int i = 0; i < pieces && typing; ++i) {
                for (const QString& keys : keysOf(i)) {
                    if (!editor.sendKeys(keys)) {
                        typing = false;
                        break;
                    }
                }
                // A piece counts only if all its key strings went through, and after a failure
                // typing is false, so the loop stops.
                result.piecesSent += typing ? 1 : 0;
            }
        }
    }
    desktop.clearClipboard();
    return result;
}

void reportCutShort(Dialogs& dialogs, qint64 received, qint64 total, HandOffUnit unit) {
    // The program's texts are English, whatever the user's locale: "1,649".
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const bool one = total == 1;
    const QString noun = unit == HandOffUnit::Lines
                             ? (one ? QStringLiteral("line") : QStringLiteral("lines"))
                             : (one ? QStringLiteral("character") : QStringLiteral("characters"));
    dialogs.msgBox(QStringLiteral("The editor received %1 of %2 %3; another window took the keyboard.")
                       .arg(english.toString(received), english.toString(total), noun),
                   Buttons::Ok, Icon::Information);
}

qint64 keystrokesOf(const QString& text) {
    // Each CR LF pair is one keystroke: "a\r\nb" is 4 characters but 3 keystrokes.
    return text.size() - text.count(QStringLiteral("\r\n"));
}

} // namespace kavrino::toolkit
