// One whole session of the real program, as a user has it: on an X server of its own with a window manager,
// driven only by pointer and keyboard events from outside (XTEST). Every tool is used once and what it made
// is checked from outside: the saved passwords, the message the editor received, the file round trip, a digest
// and, once the program has ended, the settings file.
//
// Plain C++ with Xlib and XTEST, no Qt: X11's macros and Qt's names do not mix. GoogleTest comes first for the
// same reason (X11 defines None).
#include <gtest/gtest.h>

#include <kavrino/engine/cipher.h>
#include <kavrino/engine/crc.h>

#include "../../support/scoped_mount.h"
#include "program_support.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace support = kavrino::programtest;
namespace testsupport = kavrino::testsupport;

struct Point {
    int x = 0, y = 0;
};

// Polls until check() holds or the time is up.
bool waitFor(const std::function<bool()>& check, std::chrono::milliseconds limit = 20s) {
    return support::waitFor(check, limit, 25ms);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

using support::Child;

// How long a process is given to end when asked before it is killed.
constexpr std::chrono::milliseconds kGrace = 3s;

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kavrino-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        ASSERT_NO_FATAL_FAILURE(startDisplay());
        XSetErrorHandler(support::ignoreXErrors);
        display_ = XOpenDisplay(displayName_.c_str());
        ASSERT_NE(display_, nullptr) << displayName_;
        ASSERT_TRUE(support::hasXTest(display_)) << "no XTEST";
        ASSERT_NO_FATAL_FAILURE(startWindowManager());
    }

    void TearDown() override {
        program_.stop();
        windowManager_.stop();
        if (display_) {
            XCloseDisplay(display_);
        }
        server_.stop();
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }

    // An X server of its own: the window manager this session needs would disturb other tests on a shared one.
    void startDisplay() { ASSERT_NO_FATAL_FAILURE(support::startXvfb(server_, "1280x1024x24", {}, displayName_)); }

    void startWindowManager() {
        ASSERT_NO_FATAL_FAILURE(support::startOpenbox(windowManager_, display_, displayName_, (home_ / "wm").string()));
    }

    void startProgram() {
        startProgram(std::string("\"") + KAVRINO_TEST_EDITOR + "\" \"" + (home_ / "editor.txt").string() + "\"");
    }
    void startProgram(const std::string& editor) {
        ASSERT_TRUE(program_.start({KAVRINO_PROGRAM},
                                   {{"DISPLAY", displayName_},
                                    {"XDG_CONFIG_HOME", (home_ / "config").string()},
                                    {"KAVRINO_EDITOR", editor},
                                    {"QT_QPA_PLATFORM", "xcb"}},
                                   home_));
    }

    // The program's shown windows with this title.
    std::vector<Window> shownWindows(const std::string& title) {
        return support::shownWindows(display_, title, static_cast<long>(program_.pid()));
    }

    std::optional<Window> waitForWindow(const std::string& title) {
        std::optional<Window> found;
        waitFor([&] {
            const std::vector<Window> windows = shownWindows(title);
            if (windows.size() == 1) {
                found = windows.front();
            }
            return found.has_value();
        });
        return found;
    }

    bool waitUntilGone(const std::string& title) {
        return waitFor([&] { return shownWindows(title).empty(); });
    }

    // The tool window on screen, once it is the given one.
    bool waitForTool(const std::string& name) {
        return waitFor([&] { return support::toolShown(display_, static_cast<long>(program_.pid()), name); });
    }

    // The top-left corner of the window's inside on the screen, wherever a frame put it.
    Point origin(Window window) {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
        return {x, y};
    }

    // Moves onto the point through a neighbour, so that the window sees the pointer move, then clicks.
    void clickAt(Point p) { support::clickAt(display_, p.x, p.y, 1, 40ms, 80ms); }
    void clickIn(Window window, int x, int y) {
        const Point o = origin(window);
        clickAt({o.x + x, o.y + y});
    }
    void keys(const char* sequence) {
        support::pressKeys(display_, sequence, 12ms);
        std::this_thread::sleep_for(80ms);
    }
    void type(const std::string& text) {
        support::typeText(display_, text, 12ms);
        std::this_thread::sleep_for(80ms);
    }
    // Clicks into a text box, empties it and types.
    void fill(Window window, int x, int y, const std::string& text) {
        clickIn(window, x, y);
        keys("ctrl+a");
        keys("BackSpace");
        type(text);
    }
    // Answers the message box with this title by its default button.
    void answerBox(const std::string& title) {
        const std::optional<Window> box = waitForWindow(title);
        ASSERT_TRUE(box) << "the box \"" << title << "\" is shown";
        support::activateWindow(display_, *box);
        keys("Return");
        ASSERT_TRUE(waitUntilGone(title)) << "the box \"" << title << "\" is answered";
    }

    // With KAVRINO_SCREENSHOTS=DIR set, the README's skin pictures are taken on the way (ImageMagick's import):
    // the tool window with a margin, on the bare desktop.
    static const char* screenshotFolder() { return std::getenv("KAVRINO_SCREENSHOTS"); }
    void screenshot(const std::string& name, Window window) {
        if (const char* folder = screenshotFolder()) {
            const Point o = origin(window);
            // Over the window's background, which puts the tabs and buttons to rest.
            support::movePointer(display_, o.x + 197, o.y + 300);
            std::this_thread::sleep_for(40ms);
            support::movePointer(display_, o.x + 200, o.y + 300);
            std::this_thread::sleep_for(500ms);
            const std::string command = "import -display " + displayName_ + " -window root -crop 674x477+" +
                                        std::to_string(o.x - 12) + "+" + std::to_string(o.y - 12) + " +repage '" +
                                        folder + "/" + name + ".png'";
            EXPECT_EQ(std::system(command.c_str()), 0) << command;
        }
    }

    // What the clipboard holds, asked of its owner as any program asks.
    std::string clipboardText() {
        const Window me = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        const Atom clipboard = XInternAtom(display_, "CLIPBOARD", False);
        const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
        const Atom into = XInternAtom(display_, "KAVRINO_TEST_PASTE", False);
        XConvertSelection(display_, clipboard, utf8, into, me, CurrentTime);
        XFlush(display_);
        std::string text;
        waitFor(
            [&] {
                XEvent event;
                while (XCheckTypedWindowEvent(display_, me, SelectionNotify, &event)) {
                    if (event.xselection.property == into) {
                        Atom type = 0;
                        int format = 0;
                        unsigned long items = 0, left = 0;
                        unsigned char* data = nullptr;
                        if (XGetWindowProperty(display_, me, into, 0, 4096, True, AnyPropertyType, &type, &format,
                                               &items, &left, &data) == Success &&
                            data) {
                            text.assign(reinterpret_cast<char*>(data), items);
                            XFree(data);
                        }
                    }
                    return true;
                }
                return false;
            },
            5s);
        XDestroyWindow(display_, me);
        return text;
    }

    fs::path home_;
    std::string displayName_;
    Child server_{kGrace};
    Child windowManager_{kGrace};
    Child program_{kGrace};
    Display* display_ = nullptr;
};

// A value as the file writes it, bare or in double quotes with backslash escapes.
std::string unquoted(const std::string& value) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
        return value;
    }
    std::string out;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        if (value[i] == '\\' && i + 2 < value.size()) {
            ++i;
        }
        out += value[i];
    }
    return out;
}

// The settings file as section/key -> value.
std::map<std::string, std::string> readSettings(const fs::path& path) {
    std::map<std::string, std::string> values;
    std::istringstream in(readFile(path));
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
        } else if (const auto eq = line.find('='); eq != std::string::npos) {
            values[section + "/" + line.substr(0, eq)] = unquoted(line.substr(eq + 1));
        }
    }
    return values;
}

std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find("\r\n", from);
        if (end == std::string::npos) {
            lines.push_back(text.substr(from));
            break;
        }
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}

TEST_F(EndToEnd, EveryToolOnceThenTheSettingsHoldTheChoicesMade) {
    const std::string groupKey = "Harbour7";
    const std::string charset = "abcdefghjkmnpqrstuvwxyz";
    const fs::path saved = home_ / "passwords.txt";
    const fs::path plainFile = home_ / "report.bin";
    const fs::path encrypted = home_ / "report.enc";
    const fs::path restored = home_ / "report.back";
    {
        std::ofstream out(plainFile, std::ios::binary);
        for (int i = 0; i < 150000; ++i) {
            out.put(static_cast<char>((i * 7919 + i / 13) & 0xFF));
        }
    }

    startProgram();
    ASSERT_TRUE(waitForTool("FormUtama")) << "the Password Generator is shown after the splash";
    const Window tool = shownWindows(support::kToolTitle).front();
    const auto tab = [&](int k, const char* name) {
        clickIn(tool, 284 + 102 * k, 110);
        ASSERT_TRUE(waitForTool(name)) << "tab " << k;
    };

    // Password Generator: 25 passwords of 8 characters.
    fill(tool, 410, 157, charset);
    fill(tool, 331, 314, "8");
    fill(tool, 339, 340, "25");
    clickIn(tool, 292, 369); // Generate!
    screenshot("skin-tidewater", tool);

    // Options, closed from the keyboard each time. For the README's pictures, Lattice on the way.
    const auto inOptions = [&](const std::function<void(Window)>& choose) {
        clickIn(tool, 587, 80);
        const std::optional<Window> options = waitForWindow("^Options$");
        ASSERT_TRUE(options) << "the Options window opens";
        choose(*options);
        keys("alt+F4");
        ASSERT_TRUE(waitUntilGone("^Options$")) << "Options closes";
    };
    if (screenshotFolder()) {
        ASSERT_NO_FATAL_FAILURE(inOptions([&](Window options) { clickIn(options, 16 + 8, 125 + 32); })); // optSkin(1)
        screenshot("skin-lattice", tool);
    }
    // A group key, the Obsidian skin, keep the input file, open no folder.
    ASSERT_NO_FATAL_FAILURE(inOptions([&](Window options) {
        clickIn(options, 16 + 8, 43 + 10);   // optMessage(1)
        clickIn(options, 34 + 100, 67 + 11); // txtPublickey
        type(groupKey);
        clickIn(options, 146 + 8, 125 + 10); // optSkin(2)
        clickIn(options, 284 + 8, 58 + 10);  // optFile(0)
        clickIn(options, 284 + 8, 142 + 10); // optFolder(1)
    }));
    screenshot("skin-obsidian", tool);

    // The passwords saved through Save As.
    std::optional<Window> saveAs;
    ASSERT_TRUE(waitFor([&] {
        clickIn(tool, 605, 369); // Save As, enabled once the run is over
        const std::vector<Window> windows = shownWindows("^Save As$");
        if (windows.size() == 1) {
            saveAs = windows.front();
        }
        return saveAs.has_value();
    })) << "Save As opens";
    // First onto a full disk, over a list kept there: refused with the reason, the old list as it was.
    std::unique_ptr<testsupport::ScopedMount> full;
    std::string why;
    fs::create_directory(home_ / "full");
    if (testsupport::ScopedMount::root(why)) {
        full = testsupport::ScopedMount::tmpfs((home_ / "full").string(), 256 << 10, why);
    }
    if (full) {
        std::ofstream(home_ / "full" / "keep.txt", std::ios::binary) << "the old list\r\n";
        testsupport::ScopedMount::fillUp((home_ / "full").string());
        fill(*saveAs, 14 + 150, 282 + 10, (home_ / "full" / "keep.txt").string());
        keys("Return");
        ASSERT_NO_FATAL_FAILURE(answerBox("^Confirmation$")); // replace it: Yes
        // The failure box has the dialog's caption.
        std::optional<Window> box;
        ASSERT_TRUE(waitFor([&] {
            for (const Window w : shownWindows("^Save As$")) {
                if (w != *saveAs) {
                    box = w;
                }
            }
            return box.has_value();
        })) << "the failure box is shown";
        support::activateWindow(display_, *box);
        keys("Return");
        ASSERT_TRUE(waitFor([&] { return shownWindows("^Save As$").size() == 1; })) << "the box is answered";
        EXPECT_EQ(readFile(home_ / "full" / "keep.txt"), "the old list\r\n");
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(home_ / "full")) {
            left.push_back(entry.path().filename().string());
        }
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{".filler", "keep.txt"}));
    } else {
        std::cout << "[ SKIPPED  ] Save As onto a full disk: " << why << "\n";
    }
    fill(*saveAs, 14 + 150, 282 + 10, saved.string());
    keys("Return");
    ASSERT_TRUE(waitUntilGone("^Save As$"));
    ASSERT_TRUE(waitFor([&] { return crlfLines(readFile(saved)).size() == 25; })) << readFile(saved);
    {
        const std::vector<std::string> lines = crlfLines(readFile(saved));
        EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), 25u) << "distinct";
        for (const std::string& line : lines) {
            EXPECT_EQ(line.size(), 8u) << line;
            EXPECT_EQ(line.find_first_not_of(charset), std::string::npos) << line;
        }
        EXPECT_EQ(readFile(saved).substr(readFile(saved).size() - 2), "\r\n");
    }

    // Crypto Message: from Ann to Bob, under the group key, typed into the editor.
    ASSERT_NO_FATAL_FAILURE(tab(1, "FormMessage"));
    const std::string message = "Meet me at the harbour at noon.";
    fill(tool, 325, 196, "Ann");
    fill(tool, 496, 196, "Bob");
    clickIn(tool, 335, 290);
    type(message);
    clickIn(tool, 287, 368); // Generate!
    clickIn(tool, 497, 368); // Send to Notepad
    const fs::path arrived = home_ / "editor.txt";
    std::string received;
    ASSERT_TRUE(waitFor(
        [&] {
            const std::string now = readFile(arrived);
            const bool settled = !now.empty() && now == received;
            received = now;
            if (!settled) {
                std::this_thread::sleep_for(300ms);
            }
            return settled;
        },
        30s))
        << "the editor received the message";
    {
        // The editor stays open; out of the way of the tool window, wherever the window manager put it.
        for (const Window editor : support::shownWindows(display_, "Test editor$", -1)) {
            support::moveWindow(display_, editor, 0, 760);
        }
        XSync(display_, False);
    }
    std::string cipher;
    std::copy_if(received.begin(), received.end(), std::back_inserter(cipher),
                 [](unsigned char c) { return !std::isspace(c); });
    const std::string expected = "From := Ann;\r\nTo := Bob;\r\n\r\n" + message;
    EXPECT_EQ(kavrino::engine::DecryptFromStandard(cipher, "Bob", groupKey), expected) << received;
    EXPECT_NE(kavrino::engine::DecryptFromStandard(cipher, "Bob", "0"), expected) << "the group key took part";

    // Crypto File: encrypt the file and decrypt it again, paths chosen through Open File and typed.
    ASSERT_NO_FATAL_FAILURE(tab(2, "FormFiles"));
    const auto runFile = [&](const fs::path& input, const fs::path& output, const char* done) {
        clickIn(tool, 522, 188); // Browse
        const std::optional<Window> open = waitForWindow("^Open File$");
        ASSERT_TRUE(open) << "Open File opens";
        fill(*open, 14 + 150, 282 + 10, input.string());
        keys("Return");
        ASSERT_TRUE(waitUntilGone("^Open File$"));
        fill(tool, 368, 226, output.string());
        fill(tool, 603, 234, "tidewater");
        clickIn(tool, 514, 285); // Generate!
        ASSERT_NO_FATAL_FAILURE(answerBox("^Kavrino$")) << done;
    };
    ASSERT_NO_FATAL_FAILURE(runFile(plainFile, encrypted, "encrypting"));
    ASSERT_TRUE(fs::exists(encrypted));
    EXPECT_NE(readFile(encrypted), readFile(plainFile));
    clickIn(tool, 571 + 8, 186 + 6); // optJenis(1): Decrypt
    ASSERT_NO_FATAL_FAILURE(runFile(encrypted, restored, "decrypting"));
    EXPECT_EQ(std::system(("cmp -s '" + plainFile.string() + "' '" + restored.string() + "'").c_str()), 0)
        << "the round trip gives the file back";
    EXPECT_TRUE(fs::exists(plainFile)) << "the input was kept, as chosen";

    // Encryption: the MD5 of a known text, read through the clipboard.
    ASSERT_NO_FATAL_FAILURE(tab(3, "FormEncryption"));
    clickIn(tool, 508 + 8, 130 + 10); // MD5
    clickIn(tool, 440, 230);
    type("The quick brown fox jumps over the lazy dog");
    clickIn(tool, 586, 343); // Generate!
    clickIn(tool, 470, 306); // the result
    keys("ctrl+a");
    keys("ctrl+c");
    std::string digest = clipboardText();
    std::transform(digest.begin(), digest.end(), digest.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(digest, "9e107d9d372bb6826bd81d3542a419d6");

    // The close button ends the program through the exit splash.
    clickIn(tool, 629, 80);
    ASSERT_TRUE(waitFor([&] { return program_.ended(); })) << "the program ends";
    EXPECT_TRUE(WIFEXITED(program_.status()) && WEXITSTATUS(program_.status()) == 0) << program_.status();

    const fs::path settings = home_ / "config" / "Kavrino" / "Kavrino.conf";
    ASSERT_TRUE(fs::exists(settings));
    struct stat info {};
    ASSERT_EQ(stat(settings.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::map<std::string, std::string> values = readSettings(settings);
    const std::map<std::string, std::string> chosen = {{"Skin/PG", "2"}, {"Skin/CM", "2"},    {"Skin/CF", "2"},
                                                       {"Skin/EH", "2"}, {"CM/PK", groupKey}, {"CF/ROF", "0"},
                                                       {"CF/AOF", "0"}};
    for (const auto& [key, value] : chosen) {
        const auto found = values.find(key);
        ASSERT_NE(found, values.end()) << key << " in\n" << readFile(settings);
        EXPECT_EQ(found->second, value) << key;
    }
}

// Clicks on the program while it types a long list into the editor: under a window manager that gives the focus to
// a clicked window, the program's windows refuse it for the time of the typing, so the list arrives whole in its one
// window, and each click takes effect once the typing is over.
TEST_F(EndToEnd, ClicksDuringAHandOffWaitForItsEnd) {
    // Every start of the editor writes a file of its own: typed-0.txt, typed-1.txt...
    const fs::path typed = home_ / "typed";
    fs::create_directories(typed);
    const fs::path script = home_ / "editor.sh";
    {
        std::ofstream out(script);
        out << "#!/bin/sh\nn=$(ls '" << typed.string() << "' | wc -l)\nexec '" << KAVRINO_TEST_EDITOR << "' '"
            << typed.string() << "/typed-'$n'.txt'\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    // The editor saves a moment after each change, with "\n" line breaks.
    const auto linesIn = [&](int n) {
        std::vector<std::string> found;
        std::istringstream in(readFile(typed / ("typed-" + std::to_string(n) + ".txt")));
        for (std::string line; std::getline(in, line);) {
            found.push_back(line);
        }
        return found;
    };
    startProgram(script.string());
    ASSERT_TRUE(waitForTool("FormUtama"));
    const Window tool = shownWindows(support::kToolTitle).front();
    fill(tool, 410, 157, "abcdefghjkmnpqrstuvwxyz23456789");
    fill(tool, 331, 314, "8");
    fill(tool, 339, 340, "3000");
    clickIn(tool, 250, 288);         // Encrypt by CRC-32
    clickIn(tool, 292, 369);         // Generate!
    std::this_thread::sleep_for(6s); // "Send to Notepad" works once the run is over

    struct Case {
        const char* what;
        Point click;      // in the tool window
        int editorsAfter; // editor windows once it is over
        const char* toolAfter;
    };
    const Case cases[] = {
        {"a tab", {284 + 102 * 1, 110}, 1, "FormMessage"},
        {"Send to Notepad", {516, 369}, 2, "FormUtama"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(waitForTool("FormUtama"));
        const std::size_t editorsBefore = support::shownWindows(display_, "Test editor$", -1).size();
        const int first = static_cast<int>(editorsBefore);
        clickIn(tool, 516, 369); // Send to Notepad
        ASSERT_TRUE(waitFor([&] { return !linesIn(first).empty(); })) << "the typing began";
        std::this_thread::sleep_for(500ms);
        const std::size_t linesAtClick = linesIn(first).size();
        clickIn(tool, c.click.x, c.click.y);
        // The editor keeps the keyboard: the click neither moved the focus nor stopped the typing.
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        EXPECT_NE(support::pidOf(display_, focus), static_cast<long>(program_.pid()));
        EXPECT_LT(linesAtClick, 3000u) << "the click came while the typing went on";
        std::this_thread::sleep_for(300ms);
        EXPECT_TRUE(support::toolShown(display_, static_cast<long>(program_.pid()), "FormUtama")) << "the click waits";
        EXPECT_LT(linesIn(first).size(), 3000u) << "the typing still goes on";

        // The whole list arrives in the one window of this hand-off, and only then does the click take effect.
        ASSERT_TRUE(waitFor([&] { return linesIn(first).size() == 3000; }, 120s)) << linesIn(first).size();
        ASSERT_TRUE(waitForTool(c.toolAfter));
        if (c.editorsAfter == 2) {
            // The held click on Send starts a second hand-off, which gets the whole list as well.
            ASSERT_TRUE(waitFor([&] { return linesIn(first + 1).size() == 3000; }, 120s)) << linesIn(first + 1).size();
        }
        std::this_thread::sleep_for(1s);
        EXPECT_EQ(support::shownWindows(display_, "Test editor$", -1).size(), editorsBefore + c.editorsAfter);
        EXPECT_FALSE(fs::exists(typed / ("typed-" + std::to_string(first + c.editorsAfter) + ".txt")));
        for (int n = first; n < first + c.editorsAfter; ++n) {
            const std::vector<std::string> got = linesIn(n);
            ASSERT_EQ(got.size(), 3000u);
            EXPECT_EQ(std::set<std::string>(got.begin(), got.end()).size(), 3000u) << "distinct lines";
            // Each line is a password and its CRC-32: a line that lost or gained a key would not match.
            for (const std::string& line : got) {
                ASSERT_GT(line.size(), 11u) << line;
                EXPECT_EQ(line.substr(8), " (" + kavrino::engine::CRC32String(line.substr(0, 8)) + ")") << line;
            }
        }
        // Back to the Password Generator for the next case.
        if (std::string(c.toolAfter) != "FormUtama") {
            clickIn(tool, 284, 110);
        }
        for (const Window editor : support::shownWindows(display_, "Test editor$", -1)) {
            support::moveWindow(display_, editor, 0, 760);
        }
    }
}

} // namespace
