#include <kavrino/toolkit/handoff.h>

namespace kavrino::toolkit {

bool sendToEditor(Editor& editor, Desktop& desktop, int pieces, const std::function<QStringList(int)>& keysOf) {
    bool whole = false;
    if (const qint64 task = editor.start(); task != 0 && editor.activate(task)) {
        whole = true;
        for (int i = 0; i < pieces && whole; ++i) {
            for (const QString& keys : keysOf(i)) {
                if (!editor.sendKeys(keys)) {
                    whole = false;
                    break;
                }
            }
        }
    }
    desktop.clearClipboard();
    return whole;
}

} // namespace kavrino::toolkit
