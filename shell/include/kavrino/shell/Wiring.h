// The program's real windows: the four tools, the splashes, and what the dialogs read and write of the tools.
#pragma once

#include <kavrino/shell/Program.h>
#include <kavrino/toolkit/end_signals.h>
#include <kavrino/tools/BrowseRules.h>
#include <kavrino/tools/Links.h>

namespace kavrino::tools {
class FormEncryption;
class FormFiles;
class FormUtama;
} // namespace kavrino::tools

namespace kavrino::shell {

// The back colours that a tool window's load gives some of its own controls.
void setLoadColours(tools::FormUtama& window);
void setLoadColours(tools::FormFiles& window);
void setLoadColours(tools::FormEncryption& window);

// The tool windows' controls that the file dialogs use.
class ToolPeers : public tools::DialogPeers {
public:
    explicit ToolPeers(Program& program) : program_(program) {}

    bool passwordGeneratorVisible() override;
    QListWidget& passwordList() override;
    QString messageResult() override;
    void setCryptoFileInput(const QString& path) override;

    // What the file dialogs keep from one opening to the next.
    tools::BrowseState browse;

private:
    Program& program_;
};

// How the program makes its real windows.
Program::Windows programWindows(Program& program, ToolPeers& peers, const toolkit::Services& services);

// Tells the end signals the output of each Crypto File run while it goes on, so that an end at once removes the
// run's named temporary.
void watchFileRuns(Program::Windows& windows, toolkit::EndSignals& endSignals);

} // namespace kavrino::shell
