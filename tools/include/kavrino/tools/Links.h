// What the tool windows and the file dialogs need of the program's other windows. The program provides
// these; tests hand in small fakes.
#pragma once

#include <QString>

class QListWidget;

namespace kavrino::tools {

// Opening the two file dialogs (each one global instance, loaded and shown modeless).
class Navigator {
public:
    virtual ~Navigator() = default;
    virtual void showSaveAs() = 0;   // frmBrowse2
    virtual void showOpenFile() = 0; // frmBrowse
};

// The controls of other windows that the dialogs read and write.
class DialogPeers {
public:
    virtual ~DialogPeers() = default;
    // Whether the Password Generator window is visible: Save As then writes its list.
    virtual bool passwordGeneratorVisible() = 0;
    // The Password Generator's List1 (Save As selects each row as it writes it).
    virtual QListWidget& passwordList() = 0;
    // The Crypto Message result text, line breaks as CR LF.
    virtual QString messageResult() = 0;
    // Sets the Crypto File input box (its change handler runs).
    virtual void setCryptoFileInput(const QString& path) = 0;
};

} // namespace kavrino::tools
