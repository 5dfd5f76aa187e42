// How the editor is started: the Exec line of a desktop entry and the option that gives a window of its own.
#include <kavrino/toolkit/platform/editor_command.h>

#include "../../support/text_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace kavrino::toolkit {
namespace {

// A known editor's own-window option goes first, with the given arguments after it; unknown
// editors and those without such an option are unchanged, and an option already present is not
// added again.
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

// Field codes such as %U and %f are dropped, a quoted program path keeps its space, and %% becomes
// a single %.
TEST(EditorCommand, DesktopExecLeavesTheFieldCodesOut) {
    EXPECT_EQ(desktopExecArguments(QStringLiteral("mousepad %U")), QStringList{"mousepad"});
    EXPECT_EQ(desktopExecArguments(QStringLiteral("\"/opt/my editor/run\" --new %f 100%%")),
              QStringList({"/opt/my editor/run", "--new", "100%"}));
}

using testsupport::readFile;
using testsupport::writeFile;

// The user's folders of a test of its own.
class EditorFolders : public ::testing::Test {
protected:
    // Both variables point into the temporary folder, so the code under test finds these seeded
    // entries instead of the real ones; they stay set for the rest of the process.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        config = dir.filePath(QStringLiteral("config"));
        data = dir.filePath(QStringLiteral("data"));
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
        qputenv("XDG_DATA_HOME", data.toLocal8Bit());
        writeFile(data + QStringLiteral("/fonts/mine.ttf"), "font");
        writeFile(data + QStringLiteral("/org.gnome.TextEditor/session.gvariant"), "the user's session");
        writeFile(data + QStringLiteral("/Mousepad/autosave-0"), "the user's draft");
        writeFile(config + QStringLiteral("/fontconfig/fonts.conf"), "<fontconfig/>");
        // The seeded settings keep the last-files list turned on, which the private copy must turn
        // off.
        writeFile(config + QStringLiteral("/featherpad/fp.conf"),
                  "[text]\nfont=Mono\nsaveLastFilesList=true\nlastFiles=/home/u/user.txt\n");
    }

    // Returns the value of the first NAME=value entry, or empty; matching name plus = keeps a
    // longer name with the same start from matching.
    static QString environmentValue(const EditorStart& start, const QString& name) {
        for (const QString& setting : start.environment) {
            if (setting.startsWith(name + u'=')) {
                return setting.mid(name.size() + 1);
            }
        }
        return {};
    }

    QTemporaryDir dir;
    QString config;
    QString data;
};

TEST_F(EditorFolders, EditorsThatReopenTheUsersFilesGetFoldersOfTheirOwn) {
    const QString folder = dir.filePath(QStringLiteral("private"));
    struct Case {
        QString program;
        QStringList environment; // the names set
        QString ownEntry;        // the editor's entry, left out of the private folder
    };
    const Case cases[] = {
        {"/usr/bin/gnome-text-editor", {"XDG_DATA_HOME"}, "org.gnome.TextEditor"},
        {"/usr/bin/mousepad", {"XDG_DATA_HOME", "GSETTINGS_BACKEND"}, "Mousepad"},
        {"/usr/bin/featherpad", {"XDG_CONFIG_HOME"}, "featherpad"},
        {"/usr/bin/gedit", {}, {}},
        {"/usr/bin/pluma", {}, {}},
        {"/opt/other/editor", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        // Each case starts with no private folder, so links left by an earlier editor cannot
        // satisfy the next.
        QDir(folder).removeRecursively();
        // Only editors that set variables need a private folder; the names must come in the given
        // order, and the first one names the home checked below.
        EXPECT_EQ(needsPrivateFolder(c.program), !c.environment.isEmpty());
        const EditorStart start = editorStart({c.program, {}}, folder);
        EXPECT_EQ(start.program, c.program);
        QStringList names;
        for (const QString& setting : start.environment) {
            names << setting.left(setting.indexOf(u'='));
        }
        EXPECT_EQ(names, c.environment);
        const QString home = environmentValue(start, names.value(0));
        // Editors that set nothing give an empty home and need no further checks.
        if (home.isEmpty()) {
            continue;
        }
        EXPECT_TRUE(home.startsWith(folder));
        // The user's other entries are there, as links; the editor's own is not the user's.
        const QString user = names.value(0) == QLatin1String("XDG_DATA_HOME") ? data : config;
        for (const QString& entry : QDir(user).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            const QFileInfo info(home + u'/' + entry);
            if (entry == c.ownEntry) {
                EXPECT_FALSE(info.isSymLink()) << entry.toStdString();
            } else {
                EXPECT_TRUE(info.isSymLink()) << entry.toStdString();
                // Every other entry links straight to the user's entry; the editor's own is a real
                // entry, keeping its state apart from the user's.
                EXPECT_EQ(info.symLinkTarget(), user + u'/' + entry);
            }
        }
    }
    // Mousepad is also given the in-memory settings backend.
    EXPECT_EQ(environmentValue(editorStart({"/usr/bin/mousepad", {}}, folder), "GSETTINGS_BACKEND"), "memory");
}

TEST_F(EditorFolders, FeatherpadKeepsTheUsersSettingsButNotTheLastFiles) {
    const QString folder = dir.filePath(QStringLiteral("private"));
    // The own-window option goes before -w, and the private config holds a copy of fp.conf with
    // only saveLastFilesList switched to false.
    const EditorStart start = editorStart({"/usr/bin/featherpad", {"-w"}}, folder);
    EXPECT_EQ(start.arguments, QStringList({"--standalone", "-w"}));
    EXPECT_EQ(readFile(environmentValue(start, "XDG_CONFIG_HOME") + QStringLiteral("/featherpad/fp.conf")),
              QStringLiteral("[text]\nfont=Mono\nsaveLastFilesList=false\nlastFiles=/home/u/user.txt\n"));
    // The user's own settings file is left as it was.
    EXPECT_EQ(readFile(config + QStringLiteral("/featherpad/fp.conf")),
              QStringLiteral("[text]\nfont=Mono\nsaveLastFilesList=true\nlastFiles=/home/u/user.txt\n"));
}

TEST_F(EditorFolders, LeftoversOfEndedEditorsGoWithoutTouchingWhatTheyLinkTo) {
    const QString base = dir.filePath(QStringLiteral("runtime"));
    // Creates a private folder under runtime through editorStart, as a real start would, and
    // returns its path.
    const auto made = [&](const QString& name, const QString& program) {
        QString folder = base + QStringLiteral("/kavrino-editor-") + name;
        (void)editorStart({program, {}}, folder);
        return folder;
    };
    // An editor that ended, one that runs (this process), one without its process id yet, and a folder of
    // someone else.
    QProcess ended;
    // true ends at once, so its process id belongs to a finished process.
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForFinished());
    const QString gone = made(QStringLiteral("gone"), QStringLiteral("/usr/bin/gnome-text-editor"));
    writeFile(gone + QStringLiteral("/pid"), QByteArray::number(ended.processId()));
    writeFile(gone + QStringLiteral("/data/org.gnome.TextEditor/drafts/1"), "a draft");
    const QString goneConfig = made(QStringLiteral("goneconfig"), QStringLiteral("/usr/bin/featherpad"));
    writeFile(goneConfig + QStringLiteral("/pid"), QByteArray::number(ended.processId()));
    const QString running = made(QStringLiteral("running"), QStringLiteral("/usr/bin/mousepad"));
    writeFile(running + QStringLiteral("/pid"), QByteArray::number(::getpid()));
    const QString starting = made(QStringLiteral("starting"), QStringLiteral("/usr/bin/mousepad"));
    writeFile(base + QStringLiteral("/other/keep"), "other");

    // Folders whose pid file names an ended process go; one naming a running process, one without
    // a pid file yet and a folder without the prefix stay.
    removeLeftoverEditorFolders(base);

    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_FALSE(QFileInfo::exists(goneConfig));
    EXPECT_TRUE(QFileInfo::exists(running + QStringLiteral("/data/fonts")));
    EXPECT_TRUE(QFileInfo::exists(starting));
    EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral("/other/keep")));
    // Everything the folders linked to is still there.
    EXPECT_EQ(readFile(data + QStringLiteral("/fonts/mine.ttf")), QStringLiteral("font"));
    EXPECT_EQ(readFile(data + QStringLiteral("/org.gnome.TextEditor/session.gvariant")),
              QStringLiteral("the user's session"));
    EXPECT_EQ(readFile(data + QStringLiteral("/Mousepad/autosave-0")), QStringLiteral("the user's draft"));
    EXPECT_EQ(readFile(config + QStringLiteral("/fontconfig/fonts.conf")), QStringLiteral("<fontconfig/>"));
    EXPECT_TRUE(QFileInfo::exists(config + QStringLiteral("/featherpad/fp.conf")));
}

// The title is checked against each known editor's pattern for a new document: a leading * marks
// changes, and a saved name or named draft fails, while editors without a known pattern always
// pass.
TEST(EditorTitles, OnlyANewUnmodifiedDocumentIsTypedInto) {
    struct Case {
        const char* program;
        const char* title;
        bool untitled;
    };
    const Case cases[] = {
        {"/usr/bin/mousepad", "Untitled 1 - Mousepad", true},
        {"/usr/bin/mousepad", "*Untitled 1 - Mousepad", false},
        {"/usr/bin/mousepad", "/home/u/user.txt - Mousepad", false},
        {"/usr/bin/mousepad", "", false},
        {"/usr/bin/gedit", "Untitled Document 1 - gedit", true},
        {"/usr/bin/gedit", "user.txt (~) - gedit", false},
        {"/usr/bin/pluma", "Unsaved Document 2 - Pluma", true},
        {"/usr/bin/pluma", "*Unsaved Document 2 - Pluma", false},
        {"/usr/bin/gnome-text-editor", "New Document (Draft) - Text Editor", true},
        {"/usr/bin/gnome-text-editor", "user.txt (~/) - Text Editor", false},
        {"/usr/bin/gnome-text-editor", "hello (Draft) - Text Editor", false},
        {"/usr/bin/featherpad", "Untitled", true},
        {"/usr/bin/featherpad", "/home/u/user.txt", false},
        // Editors whose titles we do not know are not held to one.
        {"/usr/bin/kate", "user.txt — Kate", true},
        {"/opt/other/editor", "anything", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(looksUntitled(QString::fromLatin1(c.program), QString::fromUtf8(c.title)), c.untitled)
            << c.program << " \"" << c.title << '"';
    }
}

} // namespace
} // namespace kavrino::toolkit
