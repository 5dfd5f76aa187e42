// The navigator window tests hand in: it opens no dialog and counts what it was asked to open.
#pragma once

#include <kavrino/tools/Links.h>

namespace kavrino::testsupport {

class FakeNavigator : public tools::Navigator {
public:
    void showSaveAs() override { ++saveAs; }
    void showOpenFile() override { ++openFile; }
    int saveAs = 0;
    int openFile = 0;
};

} // namespace kavrino::testsupport
