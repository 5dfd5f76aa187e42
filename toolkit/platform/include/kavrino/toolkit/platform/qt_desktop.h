// The real Desktop: the bell, the clipboard, the file manager, the screen and the end of the process.
#pragma once

#include <kavrino/toolkit/services.h>

namespace kavrino::toolkit {

class QtDesktop : public Desktop {
public:
    void beep() override;
    void clearClipboard() override;
    void openFolder(const QString& path) override;
    QPixmap grabScreen() override;
    [[noreturn]] void quit() override;
};

} // namespace kavrino::toolkit
