// The real program under a real X server, used as a person would: the pointer moves and clicks through XTEST.
// Plain C++ with Xlib and XTEST, no Qt: X11's macros and Qt's names do not mix. GoogleTest comes first for the
// same reason (X11 defines None).
#include <gtest/gtest.h>

#include "../../support/scoped_mount.h"
#include "program_support.h"

#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
namespace support = kavrino::programtest;

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// A picture of part of the screen, as the X server shows it (window shapes included).
class Snapshot {
public:
    Snapshot(Display* display, Rect area) : area_(area) {
        image_ = XGetImage(display, DefaultRootWindow(display), area.x, area.y, static_cast<unsigned>(area.width),
                           static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    }
    ~Snapshot() {
        if (image_) {
            XDestroyImage(image_);
        }
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    bool valid() const { return image_ != nullptr; }
    // Screen coordinates.
    unsigned long pixel(int x, int y) const { return XGetPixel(image_, x - area_.x, y - area_.y); }

private:
    Rect area_;
    XImage* image_ = nullptr;
};

class ProgramSession : public ::testing::Test {
protected:
    void SetUp() override {
        XSetErrorHandler(support::ignoreXErrors);
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr) << "no X display";
        ASSERT_TRUE(support::hasXTest(display_)) << "no XTEST";
        char pattern[] = "/tmp/kavrino-session-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
    }

    void TearDown() override {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (display_) {
            XCloseDisplay(display_);
        }
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

    // Its standard error goes to the file standardError() reads, or into errorPipe when given.
    void startProgram(int errorPipe = -1) {
        pid_ = fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            const std::string config = home_ + "/config";
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            const std::string errors = home_ + "/stderr";
            const int file =
                errorPipe >= 0 ? errorPipe : open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (file >= 0) {
                dup2(file, STDERR_FILENO);
            }
            execl(KAVRINO_PROGRAM, KAVRINO_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    // Polls until check() holds or the time is up.
    static bool waitFor(const std::function<bool()>& check, std::chrono::milliseconds limit = 15s) {
        return support::waitFor(check, limit, 20ms);
    }

    // The program's shown windows with this title.
    std::vector<Window> shownWindows(const char* titlePattern) {
        return support::shownWindows(display_, titlePattern, static_cast<long>(pid_));
    }

    // The one shown tool window.
    std::optional<Window> shownTool() {
        const std::vector<Window> windows = shownWindows(support::kToolTitle);
        if (windows.size() != 1) {
            return std::nullopt;
        }
        return windows.front();
    }

    bool waitForTool(const std::string& expected) {
        return waitFor([&] { return support::toolShown(display_, static_cast<long>(pid_), expected); });
    }

    Rect geometry(Window window) {
        const support::Geometry g = support::geometryOf(display_, window);
        return {g.x, g.y, g.width, g.height};
    }

    // Moves onto the point (through a neighbour, so that the window sees the pointer move), then clicks.
    void clickAt(int x, int y, int button = 1) { support::clickAt(display_, x, y, button, 60ms, 60ms); }

    // With KAVRINO_SCREENSHOTS=DIR set, the README's pictures are taken on the way (ImageMagick's import).
    static const char* screenshotFolder() { return std::getenv("KAVRINO_SCREENSHOTS"); }
    static void screenshot(const std::string& name, Rect area) {
        if (const char* folder = screenshotFolder()) {
            std::this_thread::sleep_for(400ms);
            const std::string command = "import -window root -crop " + std::to_string(area.width) + "x" +
                                        std::to_string(area.height) + "+" + std::to_string(area.x) + "+" +
                                        std::to_string(area.y) + " +repage '" + folder + "/" + name + ".png'";
            EXPECT_EQ(std::system(command.c_str()), 0) << command;
        }
    }
    void type(const char* text) {
        support::typeText(display_, text, 12ms);
        std::this_thread::sleep_for(100ms);
    }
    // Fills a tool with an example, for its picture.
    void example(int tool, Rect place) {
        if (!screenshotFolder()) {
            return;
        }
        const auto at = [&](int x, int y) { clickAt(place.x + x, place.y + y); };
        switch (tool) {
        case 0:
            at(410, 157);
            type("abcdefghijkmnpqrstuvwxyz23456789");
            at(292, 369);
            break;
        case 1:
            at(320, 196);
            type("Ann");
            at(490, 196);
            type("Bob");
            at(330, 290);
            type("Meet me at the station at noon.");
            at(287, 368);
            break;
        case 3:
            at(440, 230);
            type("Kavrino");
            at(586, 343);
            break;
        default:
            break;
        }
    }

    bool programEnded(std::chrono::milliseconds limit) {
        return waitFor(
            [&] {
                int status = 0;
                if (waitpid(pid_, &status, WNOHANG) == pid_) {
                    ended_ = true;
                    exitStatus_ = status;
                }
                return ended_;
            },
            limit);
    }

    // Opens Options from the Password Generator, chooses "Used the following Public/Group Key :" and types the key.
    void typeGroupKeyInOptions(const char* key) {
        ASSERT_TRUE(waitForTool("FormUtama"));
        const Rect place = geometry(*shownTool());
        clickAt(place.x + 587, place.y + 80);
        ASSERT_TRUE(waitFor([&] { return shownWindows("^Options$").size() == 1; })) << "the Options window opens";
        std::this_thread::sleep_for(300ms);
        const Rect optionsPlace = geometry(shownWindows("^Options$").front());
        clickAt(optionsPlace.x + 6 + 10 + 7, optionsPlace.y + 3 + 40 + 10);
        type(key);
    }

    // The settings folder read-only while it lives: a read-only mount as root, whom modes do not stop; its mode
    // otherwise. `reason` becomes the system's word for a write refused there.
    class ReadOnlySettings {
    public:
        ReadOnlySettings(std::string folder, std::string& reason) : folder_(std::move(folder)) {
            if (geteuid() == 0) {
                mount_ = kavrino::testsupport::ScopedMount::readOnly(folder_, reason);
                if (mount_) {
                    reason = "Read-only file system";
                }
            } else if (chmod(folder_.c_str(), 0500) == 0) {
                changed_ = true;
                reason = "Permission denied";
            }
        }
        ~ReadOnlySettings() {
            mount_.reset();
            if (changed_) {
                chmod(folder_.c_str(), 0700);
            }
        }
        ReadOnlySettings(const ReadOnlySettings&) = delete;
        ReadOnlySettings& operator=(const ReadOnlySettings&) = delete;
        bool ok() const { return mount_ != nullptr || changed_; }

    private:
        std::string folder_;
        std::unique_ptr<kavrino::testsupport::ScopedMount> mount_;
        bool changed_ = false;
    };

    // What the program wrote to standard error.
    std::string standardError() const {
        std::ifstream file(home_ + "/stderr");
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    Display* display_ = nullptr;
    std::string home_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int exitStatus_ = 0;
};

const char* const kTools[] = {"FormUtama", "FormMessage", "FormFiles", "FormEncryption"};

// The pixels of the area that show the bare desktop, as the reference picture had them.
std::vector<bool> desktopShowing(const Snapshot& now, const Snapshot& bare, Rect area, Rect except) {
    std::vector<bool> showing;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            const bool excluded =
                x >= except.x && x < except.x + except.width && y >= except.y && y < except.y + except.height;
            showing.push_back(!excluded && now.pixel(x, y) == bare.pixel(x, y));
        }
    }
    return showing;
}

TEST_F(ProgramSession, StartsSwitchesToolsTakesASkinAndEndsThroughTheCloseButton) {
    const Rect screen{0, 0, DisplayWidth(display_, DefaultScreen(display_)),
                      DisplayHeight(display_, DefaultScreen(display_))};
    const Snapshot bare(display_, screen);
    ASSERT_TRUE(bare.valid());

    startProgram();
    ASSERT_TRUE(waitForTool("FormUtama")) << "the Password Generator is shown after the splash";
    ASSERT_TRUE(shownWindows("^Splash$").empty() || waitFor([&] { return shownWindows("^Splash$").empty(); }));
    const Window first = *shownTool();
    const Rect place = geometry(first);
    EXPECT_EQ(place.width, 650);
    EXPECT_EQ(place.height, 453);

    // Every tab, and back to the first tool; all four windows lie on one another.
    const char* const pictures[] = {"tool-password-generator", "tool-crypto-message", "tool-crypto-file",
                                    "tool-encryption"};
    for (int k : {1, 2, 3, 0}) {
        clickAt(place.x + 284 + 102 * k, place.y + 110);
        ASSERT_TRUE(waitForTool(kTools[k])) << "tab " << k;
        EXPECT_EQ(geometry(*shownTool()).x, place.x);
        EXPECT_EQ(geometry(*shownTool()).y, place.y);
        example(k, place);
        screenshot(pictures[k], place);
    }

    // Options, then Lattice: the window takes the new shape at once.
    clickAt(place.x + 587, place.y + 80);
    ASSERT_TRUE(waitFor([&] { return shownWindows("^Options$").size() == 1; })) << "the Options window opens";
    const Window options = shownWindows("^Options$").front();
    std::this_thread::sleep_for(300ms);
    const Rect optionsPlace = geometry(options);
    screenshot("options", optionsPlace);
    const Snapshot before(display_, screen);
    const std::vector<bool> desktopBefore = desktopShowing(before, bare, place, optionsPlace);

    // optSkin(1): in the Skin frame (6, 105), second line, on its round indicator.
    clickAt(optionsPlace.x + 6 + 10 + 7, optionsPlace.y + 105 + 42 + 10);
    std::size_t changed = 0;
    const bool reshaped = waitFor(
        [&] {
            const Snapshot after(display_, screen);
            const std::vector<bool> desktopAfter = desktopShowing(after, bare, place, optionsPlace);
            changed = 0;
            for (std::size_t i = 0; i < desktopAfter.size(); ++i) {
                changed += desktopAfter[i] != desktopBefore[i] ? 1 : 0;
            }
            return changed > 500;
        },
        3s);
    EXPECT_TRUE(reshaped) << "pixels between the window and the desktop changed: " << changed;

    // The close button of the shown tool ends the program through the exit splash.
    clickAt(place.x + 629, place.y + 80);
    ASSERT_TRUE(programEnded(15s)) << "the process has ended";
    EXPECT_TRUE(WIFEXITED(exitStatus_)) << "status " << exitStatus_;
    EXPECT_EQ(WEXITSTATUS(exitStatus_), 0);
}

// Ctrl+V, Shift+Insert and a middle click into the multi-line boxes while no program owns the clipboard or the
// selection (a fresh session, or right after a "Send to Notepad"): the program goes on and ends normally.
TEST_F(ProgramSession, APasteFromAnEmptyClipboardLeavesTheProgramRunning) {
    startProgram();
    ASSERT_TRUE(waitForTool("FormUtama"));
    ASSERT_TRUE(shownWindows("^Splash$").empty() || waitFor([&] { return shownWindows("^Splash$").empty(); }));
    const Rect place = geometry(*shownTool());
    const auto running = [&] {
        std::this_thread::sleep_for(300ms);
        return waitpid(pid_, nullptr, WNOHANG) == 0;
    };
    // Crypto Message's "Plaintext :" and Encryption's "Plaintext :".
    const struct {
        int tool;
        int x, y;
    } boxes[] = {{1, 330, 290}, {3, 440, 230}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(kTools[box.tool]);
        clickAt(place.x + 284 + 102 * box.tool, place.y + 110);
        ASSERT_TRUE(waitForTool(kTools[box.tool]));
        clickAt(place.x + box.x, place.y + box.y);
        type("kept");
        for (const char* selection : {"CLIPBOARD", "PRIMARY"}) {
            XSetSelectionOwner(display_, XInternAtom(display_, selection, False), None, CurrentTime);
        }
        XSync(display_, False);
        support::pressKeys(display_, "ctrl+v", 12ms);
        ASSERT_TRUE(running()) << "after Ctrl+V";
        support::pressKeys(display_, "shift+Insert", 12ms);
        ASSERT_TRUE(running()) << "after Shift+Insert";
        clickAt(place.x + box.x, place.y + box.y, 2);
        ASSERT_TRUE(running()) << "after a middle click";
    }
    clickAt(place.x + 629, place.y + 80);
    ASSERT_TRUE(programEnded(15s));
    EXPECT_TRUE(WIFEXITED(exitStatus_)) << "status " << exitStatus_;
    EXPECT_EQ(WEXITSTATUS(exitStatus_), 0);
}

// A logout (SIGTERM), a closed terminal (SIGHUP) or Ctrl+C (SIGINT) ends the program in order: it exits of its
// own, and a group key typed into an open Options window is stored as its close button would. So does the pair a
// logout may send at once (SIGTERM, then SIGHUP): the companion does not cut the ordered end short.
TEST_F(ProgramSession, AnEndSignalEndsTheProgramInOrderAndKeepsATypedGroupKey) {
    for (const std::vector<int>& numbers :
         std::vector<std::vector<int>>{{SIGTERM}, {SIGHUP}, {SIGINT}, {SIGTERM, SIGHUP}}) {
        const int number = numbers.front();
        SCOPED_TRACE(number);
        SCOPED_TRACE(numbers.size());
        ended_ = false;
        std::filesystem::remove_all(home_ + "/config"); // each run starts from no settings
        startProgram();
        ASSERT_TRUE(waitForTool("FormUtama"));
        const Rect place = geometry(*shownTool());
        clickAt(place.x + 587, place.y + 80);
        ASSERT_TRUE(waitFor([&] { return shownWindows("^Options$").size() == 1; })) << "the Options window opens";
        std::this_thread::sleep_for(300ms);
        const Rect optionsPlace = geometry(shownWindows("^Options$").front());
        // optMessage(1): in the Crypto Message frame (6, 3), second line; the key box then has the focus.
        clickAt(optionsPlace.x + 6 + 10 + 7, optionsPlace.y + 3 + 40 + 10);
        const std::string key = "signal" + std::to_string(number) + "x" + std::to_string(numbers.size());
        type(key.c_str());

        // Stopped meanwhile, so that both arrive together.
        ASSERT_EQ(kill(pid_, SIGSTOP), 0);
        for (const int n : numbers) {
            ASSERT_EQ(kill(pid_, n), 0);
        }
        ASSERT_EQ(kill(pid_, SIGCONT), 0);
        ASSERT_TRUE(programEnded(15s)) << "the process has ended";
        EXPECT_TRUE(WIFEXITED(exitStatus_)) << "status " << exitStatus_;
        EXPECT_EQ(WEXITSTATUS(exitStatus_), 0);
        std::ifstream file(home_ + "/config/Kavrino/Kavrino.conf");
        const std::string settings((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_NE(settings.find("PK=\"" + key + "\""), std::string::npos) << settings;
    }
}

// The ordered end waits for nobody: with Options open, a group key typed and the settings folder turned read-only
// (a read-only mount as root, whom modes do not stop; its mode otherwise), SIGTERM ends the program within 2 s,
// and why the key could not be stored is on standard error instead of in a box that nobody may be there to close.
TEST_F(ProgramSession, AnEndSignalWithAFailingSettingsWriteEndsAtOnceAndSaysWhyOnStandardError) {
    startProgram();
    typeGroupKeyInOptions("never stored");
    const std::string file = home_ + "/config/Kavrino/Kavrino.conf";
    std::ifstream before(file);
    const std::string stored((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    std::string reason;
    const ReadOnlySettings readOnly(home_ + "/config/Kavrino", reason);
    ASSERT_TRUE(readOnly.ok()) << reason;

    ASSERT_EQ(kill(pid_, SIGTERM), 0);
    ASSERT_TRUE(programEnded(2s)) << "the program still runs 2 s after SIGTERM";
    EXPECT_TRUE(WIFEXITED(exitStatus_)) << "status " << exitStatus_;
    EXPECT_EQ(WEXITSTATUS(exitStatus_), 0);
    const std::string expected = "The settings could not be saved to \"" + file + "\": " + reason + ".";
    EXPECT_NE(standardError().find(expected), std::string::npos) << standardError();
    std::ifstream after(file);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), stored);
}

// An ordered end held up all the same (here its report waits on a standard error that nobody reads) is ended by a
// second signal a moment later, at once.
TEST_F(ProgramSession, ASecondSignalEndsAnOrderedEndThatIsHeldUp) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    startProgram(ends[1]);
    typeGroupKeyInOptions("held up");
    std::string reason;
    const ReadOnlySettings readOnly(home_ + "/config/Kavrino", reason);
    ASSERT_TRUE(readOnly.ok()) << reason;
    // Filled to the brim while the program writes nothing there; its next write waits.
    ASSERT_EQ(fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
    const std::string filler(4096, '.');
    while (write(ends[1], filler.data(), filler.size()) > 0) {
    }
    ASSERT_EQ(fcntl(ends[1], F_SETFL, 0), 0);
    close(ends[1]);

    ASSERT_EQ(kill(pid_, SIGTERM), 0);
    EXPECT_FALSE(programEnded(1200ms)) << "the ordered end is held up";
    ASSERT_EQ(kill(pid_, SIGTERM), 0);
    ASSERT_TRUE(programEnded(2s)) << "the program still runs 2 s after the second signal";
    EXPECT_TRUE(WIFEXITED(exitStatus_)) << "status " << exitStatus_;
    EXPECT_EQ(WEXITSTATUS(exitStatus_), 128 + SIGTERM);
    close(ends[0]);
}

} // namespace
