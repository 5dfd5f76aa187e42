// How the editor is started: the Exec line of a desktop entry and the option that gives a window of its own.
#include <kavrino/toolkit/x11editor.h>

#include <gtest/gtest.h>

namespace kavrino::toolkit {
namespace {

TEST(EditorCommand, EachKnownEditorGetsItsOwnWindowOption) {
    struct Case {
        QString program;
        QStringList arguments;
        QStringList expected;
    };
    const Case cases[] = {
        {"/usr/bin/mousepad", {}, {"--disable-server"}},
        {"/usr/bin/gedit", {}, {"--standalone"}},
        {"/usr/bin/gnome-text-editor", {}, {"--standalone"}},
        // featherpad reads the option only in first place.
        {"/usr/bin/featherpad", {"-w"}, {"--standalone", "-w"}},
        {"/usr/bin/kate", {}, {"--startanon"}},
        {"/usr/bin/pluma", {}, {"--new-window"}},
        {"/usr/bin/kwrite", {}, {}},
        {"/opt/other/editor", {"-x"}, {"-x"}},
        // Given already: not twice.
        {"/usr/bin/mousepad", {"--disable-server"}, {"--disable-server"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ownWindowArguments({c.program, c.arguments}), c.expected) << c.program.toStdString();
    }
}

TEST(EditorCommand, DesktopExecLeavesTheFieldCodesOut) {
    EXPECT_EQ(desktopExecArguments(QStringLiteral("mousepad %U")), QStringList{"mousepad"});
    EXPECT_EQ(desktopExecArguments(QStringLiteral("\"/opt/my editor/run\" --new %f 100%%")),
              QStringList({"/opt/my editor/run", "--new", "100%"}));
}

} // namespace
} // namespace kavrino::toolkit
