// The real program as the screen shows it, on X servers of its own, caught in bursts of screen pictures (XShm, one
// every 2 ms or so): every outline of the two splashes that stays on screen for a step is seen, in order, the
// first included, without and with a window manager; the exit splash's picture of the desktop holds nothing of
// the tool window just closed, even when the window manager raised it over Options on the closing click; and the
// Password Generator at 100 % and 200 %, whose pictures the README shows.
//
// Plain C++ with Xlib and XTEST, no Qt: X11's macros and Qt's names do not mix. GoogleTest comes first for the
// same reason (X11 defines None).
#include <gtest/gtest.h>

#include "program_support.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace support = kavrino::programtest;

bool waitFor(const std::function<bool()>& check, std::chrono::milliseconds limit = 20s) {
    return support::waitFor(check, limit, 20ms);
}

using support::Child;

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// One picture of the whole screen, 0xRRGGBB per pixel.
struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::size_t grab = 0; // which picture of its burst
    std::uint32_t at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height ? pixels[static_cast<std::size_t>(y) * width + x]
                                                           : 0xFFFFFFFFu;
    }
};

// The colour of the splash outlines.
constexpr std::uint32_t kOutline = 0xEBF5FF;

// Rounds half to even, as the splashes place their outlines.
int halfEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// Whether the rectangle's four sides, two pixels wide, show the outline colour all round.
bool outlineAt(const Frame& frame, const Rect& r) {
    if (r.x < 0 || r.y < 0 || r.x + r.width > frame.width || r.y + r.height > frame.height) {
        return false;
    }
    for (int d = 0; d < 2; ++d) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            if (frame.at(x, r.y + d) != kOutline || frame.at(x, r.y + r.height - 1 - d) != kOutline) {
                return false;
            }
        }
        for (int y = r.y; y < r.y + r.height; ++y) {
            if (frame.at(r.x + d, y) != kOutline || frame.at(r.x + r.width - 1 - d, y) != kOutline) {
                return false;
            }
        }
    }
    return true;
}

// Outline i of a splash on a screen at 100 %, centred.
Rect centredOutline(int i, int screenWidth, int screenHeight) {
    const int w = 15 + 60 * i;
    const int h = 10 + 40 * i;
    return {halfEven(screenWidth / 2.0 - w / 2.0), halfEven(screenHeight / 2.0 - h / 2.0), w, h};
}

// Outline n of the exit splash flying in direction d.
Rect exitOutline(int n, int d, int screenWidth, int screenHeight) {
    static const int dx[4] = {-30, 90, -20, 90};
    static const int dy[4] = {-25, -25, 60, 60};
    Rect r = centredOutline(10, screenWidth, screenHeight);
    for (int k = 9; k >= n; --k) {
        r = {r.x + dx[d], r.y + dy[d], 15 + 60 * k, 10 + 40 * k};
    }
    return r;
}

// The outlines seen in the frames, one entry per run of frames showing the same one.
std::vector<int> outlinesSeen(const std::vector<Frame>& frames,
                              const std::function<std::optional<int>(const Frame&)>& which) {
    std::vector<int> seen;
    for (const Frame& frame : frames) {
        const std::optional<int> i = which(frame);
        if (i && (seen.empty() || seen.back() != *i)) {
            seen.push_back(*i);
        }
    }
    return seen;
}

std::string listed(const std::vector<int>& values) {
    std::string text;
    for (const int v : values) {
        text += (text.empty() ? "" : " ") + std::to_string(v);
    }
    return text;
}

// Writes the area of the frame as an RGB PNG, `scale` times enlarged pixel for pixel.
bool writePng(const fs::path& path, const Frame& frame, const Rect& area, int scale = 1) {
    const int width = area.width * scale;
    const int height = area.height * scale;
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * width));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = frame.at(area.x + x / scale, area.y + y / scale);
            raw.push_back(static_cast<unsigned char>(p >> 16));
            raw.push_back(static_cast<unsigned char>(p >> 8));
            raw.push_back(static_cast<unsigned char>(p));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) {
        return false;
    }
    packed.resize(packedSize);
    std::ofstream out(path, std::ios::binary);
    const auto u32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    const auto chunk = [&](const char* type, const std::string& data) {
        const std::string body = type + data;
        out << u32(static_cast<std::uint32_t>(data.size())) << body
            << u32(static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    };
    out << "\x89PNG\r\n\x1a\n";
    chunk("IHDR", u32(static_cast<std::uint32_t>(width)) + u32(static_cast<std::uint32_t>(height)) +
                      std::string("\x08\x02\x00\x00\x00", 5));
    chunk("IDAT", std::string(packed.begin(), packed.end()));
    chunk("IEND", "");
    return static_cast<bool>(out);
}

// An X server of its own with the real program on it, seen through XShm.
class Session {
public:
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() {
        program_.stop();
        if (shm_.shmaddr) {
            XShmDetach(display_, &shm_);
            shmdt(shm_.shmaddr);
        }
        if (image_) {
            image_->data = nullptr;
            XDestroyImage(image_);
        }
        windowManager_.stop();
        if (display_) {
            XCloseDisplay(display_);
        }
        server_.stop();
        std::error_code ignored;
        if (!home_.empty()) {
            fs::remove_all(home_, ignored);
        }
    }

    // An X server of its own, the given size, with the checkered root; and openbox on it when asked.
    void startDisplay(int width, int height, bool withWindowManager) {
        char pattern[] = "/tmp/kavrino-burst-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        ASSERT_NO_FATAL_FAILURE(support::startXvfb(server_, screen, {"-retro"}, displayName_));
        XSetErrorHandler(support::ignoreXErrors);
        display_ = XOpenDisplay(displayName_.c_str());
        ASSERT_NE(display_, nullptr) << displayName_;
        ASSERT_TRUE(support::hasXTest(display_)) << "no XTEST";
        width_ = width;
        height_ = height;
        ASSERT_TRUE(XShmQueryExtension(display_)) << "no MIT-SHM";
        image_ = XShmCreateImage(display_, DefaultVisual(display_, 0), 24, ZPixmap, nullptr, &shm_,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height));
        ASSERT_NE(image_, nullptr);
        ASSERT_EQ(image_->bits_per_pixel, 32);
        shm_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * height, IPC_CREAT | 0600);
        ASSERT_GE(shm_.shmid, 0);
        shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shmctl(shm_.shmid, IPC_RMID, nullptr); // gone once both sides let go
        shm_.readOnly = False;
        ASSERT_TRUE(XShmAttach(display_, &shm_));
        XSync(display_, False);
        if (withWindowManager) {
            ASSERT_NO_FATAL_FAILURE(support::startOpenbox(windowManager_, display_, displayName_, home_ + "/wm"));
        }
    }

    void startProgram(const std::map<std::string, std::string>& extra = {}) {
        std::map<std::string, std::string> env = {
            {"DISPLAY", displayName_}, {"XDG_CONFIG_HOME", home_ + "/config"}, {"QT_QPA_PLATFORM", "xcb"}};
        env.insert(extra.begin(), extra.end());
        ASSERT_TRUE(program_.start({KAVRINO_PROGRAM}, env));
    }

    // The longest time between two pictures of the last burst from the first to the last frame that `shows`.
    long long longestGapUs(const std::vector<Frame>& frames, const std::function<bool(const Frame&)>& shows) const {
        std::optional<std::size_t> from, to;
        for (const Frame& frame : frames) {
            if (shows(frame)) {
                from = from.value_or(frame.grab);
                to = frame.grab;
            }
        }
        long long longest = 0;
        for (std::size_t i = from.value_or(0) + 1; to && i <= *to + 1 && i < grabs_.size(); ++i) {
            longest = std::max<long long>(
                longest, std::chrono::duration_cast<std::chrono::microseconds>(grabs_[i] - grabs_[i - 1]).count());
        }
        return longest;
    }

    Frame grab() {
        XShmGetImage(display_, DefaultRootWindow(display_), image_, 0, 0, AllPlanes);
        Frame frame{width_, height_, std::vector<std::uint32_t>(static_cast<std::size_t>(width_) * height_)};
        for (int y = 0; y < height_; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(image_->data + y * image_->bytes_per_line);
            for (int x = 0; x < width_; ++x) {
                frame.pixels[static_cast<std::size_t>(y) * width_ + x] = row[x] & 0xFFFFFF;
            }
        }
        return frame;
    }

    // Pictures of the screen as fast as they come, until done() holds or the time is up; only pictures that
    // differ from the one before are kept. done() is asked every 20 ms on a thread and a connection of its own,
    // so that looking for windows never holds up the pictures.
    std::vector<Frame> burst(const std::function<bool(Display*)>& done, std::chrono::milliseconds limit) {
        std::vector<std::vector<char>> kept;
        const std::size_t bytes = static_cast<std::size_t>(image_->bytes_per_line) * height_;
        const auto end = Clock::now() + limit;
        std::atomic<bool> finished = false;
        std::thread watcher([&] {
            Display* own = XOpenDisplay(displayName_.c_str());
            while (!finished && Clock::now() < end) {
                if (done(own)) {
                    finished = true;
                }
                std::this_thread::sleep_for(20ms);
            }
            if (own) {
                XCloseDisplay(own);
            }
        });
        grabs_.clear();
        std::vector<std::size_t> keptAt;
        while (Clock::now() < end && !finished) {
            XShmGetImage(display_, DefaultRootWindow(display_), image_, 0, 0, AllPlanes);
            grabs_.push_back(Clock::now());
            if (kept.empty() || std::memcmp(kept.back().data(), image_->data, bytes) != 0) {
                kept.emplace_back(image_->data, image_->data + bytes);
                keptAt.push_back(grabs_.size() - 1);
            }
        }
        finished = true;
        watcher.join();
        std::vector<Frame> frames;
        for (std::size_t k = 0; k < kept.size(); ++k) {
            const std::vector<char>& raw = kept[k];
            Frame frame{width_, height_, std::vector<std::uint32_t>(static_cast<std::size_t>(width_) * height_),
                        keptAt[k]};
            for (int y = 0; y < height_; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(raw.data() + y * image_->bytes_per_line);
                for (int x = 0; x < width_; ++x) {
                    frame.pixels[static_cast<std::size_t>(y) * width_ + x] = row[x] & 0xFFFFFF;
                }
            }
            frames.push_back(std::move(frame));
        }
        return frames;
    }

    std::optional<Window> shownTool() {
        const std::vector<Window> windows = support::shownWindows(display_, support::kToolTitle, program_.pid());
        return windows.size() == 1 ? std::optional<Window>(windows.front()) : std::nullopt;
    }

    // The window's inside on the screen.
    Rect placeOf(Window window) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window, &attributes);
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
        return {x, y, attributes.width, attributes.height};
    }

    // The splash's outlines in the frames of a start-up and of the end by the close button, in the order seen.
    struct Seen {
        std::string start;
        std::string exit;
        long long maxGapUs = 0; // the longest time between two pictures
    };
    Seen outlinesOfBothSplashes() {
        Seen result;
        startProgram();
        const std::vector<Frame> start =
            burst([&](Display* own) { return support::toolShown(own, program_.pid(), "FormUtama"); }, 30s);
        // Outline 10 comes in the step that hands over, and is not seen.
        const auto startOutline = [&](const Frame& frame) -> std::optional<int> {
            for (int i = 0; i <= 10; ++i) {
                if (outlineAt(frame, centredOutline(i, width_, height_))) {
                    return i;
                }
            }
            return std::nullopt;
        };
        std::vector<int> seen = outlinesSeen(start, startOutline);
        result.maxGapUs = longestGapUs(start, [&](const Frame& f) { return startOutline(f).has_value(); });
        seen.erase(std::remove(seen.begin(), seen.end(), 10), seen.end());
        result.start = listed(seen);
        const std::optional<Window> tool = shownTool();
        if (!tool) {
            return result;
        }
        const Rect place = placeOf(*tool);
        std::this_thread::sleep_for(300ms);
        support::clickAt(display_, place.x + 629, place.y + 80, 1, 40ms, 0ms);
        const std::vector<Frame> end = burst([&](Display*) { return program_.ended(); }, 20s);
        // The direction comes from the second; the one whose outlines are seen is it. Outline 0 comes in the step
        // that ends the process.
        std::vector<int> best;
        for (int d = 0; d < 4; ++d) {
            const auto exitOutlineShown = [&, d](const Frame& frame) -> std::optional<int> {
                for (int n = 10; n >= 0; --n) {
                    if (outlineAt(frame, exitOutline(n, d, width_, height_))) {
                        return n;
                    }
                }
                return std::nullopt;
            };
            std::vector<int> found = outlinesSeen(end, exitOutlineShown);
            found.erase(std::remove(found.begin(), found.end(), 0), found.end());
            if (found.size() > best.size()) {
                best = found;
                result.maxGapUs =
                    std::max(result.maxGapUs,
                             longestGapUs(end, [&](const Frame& f) { return exitOutlineShown(f).has_value(); }));
            }
        }
        result.exit = listed(best);
        return result;
    }

    std::string home_;
    std::string displayName_;
    Child server_;
    Child windowManager_;
    Child program_;
    Display* display_ = nullptr;
    XImage* image_ = nullptr;
    XShmSegmentInfo shm_{};
    int width_ = 0;
    int height_ = 0;
    std::vector<Clock::time_point> grabs_; // when each picture of the last burst was taken
};

// A step lasts 15 ms: pictures taken less than 10 ms apart while the splashes run see each. On a machine too busy
// to take them that fast, the session is tried again.
void expectEveryOutlineOfBothSplashes(bool withWindowManager) {
    std::string gaps;
    for (int attempt = 0; attempt < 5; ++attempt) {
        Session session;
        ASSERT_NO_FATAL_FAILURE(session.startDisplay(1280, 1024, withWindowManager));
        const Session::Seen seen = session.outlinesOfBothSplashes();
        if (seen.maxGapUs >= 10000) {
            gaps += " " + std::to_string(seen.maxGapUs) + " us";
            continue;
        }
        EXPECT_EQ(seen.start, "0 1 2 3 4 5 6 7 8 9") << "start-up";
        EXPECT_EQ(seen.exit, "10 9 8 7 6 5 4 3 2 1") << "exit";
        EXPECT_TRUE(session.program_.ended());
        EXPECT_TRUE(WIFEXITED(session.program_.status()) && WEXITSTATUS(session.program_.status()) == 0);
        return;
    }
    ADD_FAILURE() << "the screen could not be pictured every 10 ms; longest gaps:" << gaps;
}

TEST(ScreenBurst, EveryOutlineOfBothSplashesIsSeenInOrderWithoutAWindowManager) {
    expectEveryOutlineOfBothSplashes(false);
}

TEST(ScreenBurst, EveryOutlineOfBothSplashesIsSeenInOrderUnderOpenbox) {
    expectEveryOutlineOfBothSplashes(true);
}

// Options open over the Password Generator; a click on its close button makes openbox raise it over Options first.
TEST(ScreenBurst, TheExitPictureHoldsNothingOfTheClosedWindowUnderOpenbox) {
    Session s;
    ASSERT_NO_FATAL_FAILURE(s.startDisplay(1280, 1024, true));
    const Frame bare = s.grab();
    s.startProgram();
    ASSERT_TRUE(waitFor([&] { return support::toolShown(s.display_, s.program_.pid(), "FormUtama"); }));
    const Rect tool = s.placeOf(*s.shownTool());
    support::movePointer(s.display_, tool.x + 200, tool.y + 300); // over the background: tabs and buttons at rest
    std::this_thread::sleep_for(600ms);
    const Frame toolShown = s.grab();

    support::clickAt(s.display_, tool.x + 587, tool.y + 80, 1, 40ms, 80ms);
    ASSERT_TRUE(waitFor([&] { return support::shownWindows(s.display_, "^Options$", s.program_.pid()).size() == 1; }));
    std::this_thread::sleep_for(600ms);
    const Frame withOptions = s.grab();
    // Options lies over the tool window: some of the tool window's pixels are covered.
    long covered = 0;
    for (int y = tool.y; y < tool.y + tool.height; ++y) {
        for (int x = tool.x; x < tool.x + tool.width; ++x) {
            covered += withOptions.at(x, y) != toolShown.at(x, y) ? 1 : 0;
        }
    }
    ASSERT_GT(covered, 20000) << "Options is over the tool window";

    support::clickAt(s.display_, tool.x + 629, tool.y + 80, 1, 40ms, 0ms);
    const std::vector<Frame> frames = s.burst([&](Display*) { return s.program_.ended(); }, 20s);
    ASSERT_TRUE(s.program_.ended());
    EXPECT_TRUE(WIFEXITED(s.program_.status()) && WEXITSTATUS(s.program_.status()) == 0);
    // The frames of the exit animation: those with an outline of the exit splash on them.
    int animation = 0;
    long worst = 0;
    for (const Frame& frame : frames) {
        bool outlined = false;
        for (int d = 0; d < 4 && !outlined; ++d) {
            for (int n = 1; n <= 10 && !outlined; ++n) {
                outlined = outlineAt(frame, exitOutline(n, d, s.width_, s.height_));
            }
        }
        if (!outlined) {
            continue;
        }
        ++animation;
        // A pixel of the closed window: the tool window's own, where the screen without it shows another (Options
        // or the desktop).
        long stale = 0;
        for (int y = tool.y; y < tool.y + tool.height; ++y) {
            for (int x = tool.x; x < tool.x + tool.width; ++x) {
                const std::uint32_t p = frame.at(x, y);
                stale +=
                    p != kOutline && p == toolShown.at(x, y) && p != withOptions.at(x, y) && p != bare.at(x, y) ? 1 : 0;
            }
        }
        worst = std::max(worst, stale);
    }
    EXPECT_GE(animation, 1); // the picture is the same in every one
    EXPECT_EQ(worst, 0) << "pixels of the closed window in a frame of the exit animation";
}

// The Password Generator as the program shows it at 100 % and at 200 %; with KAVRINO_SCREENSHOTS=DIR set, the
// README's pictures of both and a detail of both enlarged to one size.
TEST(ScreenBurst, ThePasswordGeneratorAtDoubleDensityIsDrawnFromTheDoubleSizePictures) {
    struct Shot {
        Frame frame;
        Rect window;
    };
    const auto take = [](int scale, int width, int height) -> std::optional<Shot> {
        Session s;
        s.startDisplay(width, height, false);
        if (::testing::Test::HasFatalFailure()) {
            return std::nullopt;
        }
        s.startProgram({{"QT_SCALE_FACTOR", std::to_string(scale)}});
        if (!waitFor([&] { return support::toolShown(s.display_, s.program_.pid(), "FormUtama"); })) {
            return std::nullopt;
        }
        const Rect place = s.placeOf(*s.shownTool());
        // Over the background: the tabs and buttons at rest.
        support::movePointer(s.display_, place.x + 197 * scale, place.y + 300 * scale);
        std::this_thread::sleep_for(40ms);
        support::movePointer(s.display_, place.x + 200 * scale, place.y + 300 * scale);
        std::this_thread::sleep_for(800ms);
        return Shot{s.grab(), place};
    };
    const std::optional<Shot> single = take(1, 1280, 1024);
    ASSERT_TRUE(single) << "at 100 %";
    const std::optional<Shot> twice = take(2, 1600, 1200);
    ASSERT_TRUE(twice) << "at 200 %";
    const Rect& a = single->window;
    const Rect& b = twice->window;
    EXPECT_EQ(a.width, 650);
    EXPECT_EQ(a.height, 453);
    EXPECT_EQ(b.width, 1300);
    EXPECT_EQ(b.height, 906);
    // The title and the first tabs: at 100 % each design pixel is one screen pixel; at 200 % the pictures drawn at
    // twice the size show detail within each 2 x 2 block, which a picture blown up would not.
    int detailed = 0;
    for (int y = 0; y < 140; y += 2) {
        for (int x = 0; x < 500; x += 2) {
            const auto at = [&](int dx, int dy) { return twice->frame.at(b.x + 300 + x + dx, b.y + 120 + y + dy); };
            detailed += at(0, 0) != at(1, 0) || at(0, 0) != at(0, 1) || at(0, 0) != at(1, 1) ? 1 : 0;
        }
    }
    EXPECT_GT(detailed, 1000);

    if (const char* folder = std::getenv("KAVRINO_SCREENSHOTS")) {
        const fs::path dir(folder);
        fs::create_directories(dir);
        EXPECT_TRUE(writePng(dir / "window-1x.png", single->frame, {a.x - 12, a.y - 12, 674, 477}));
        EXPECT_TRUE(writePng(dir / "window-2x.png", twice->frame, {b.x - 24, b.y - 24, 1348, 954}));
        // Both 1000 x 280: at 100 % enlarged 4 times, at 200 % twice, one above the other with a white gap.
        Frame detail{1000, 572, std::vector<std::uint32_t>(1000u * 572u, 0xFFFFFF)};
        for (int y = 0; y < 280; ++y) {
            for (int x = 0; x < 1000; ++x) {
                detail.pixels[static_cast<std::size_t>(y) * 1000 + x] =
                    single->frame.at(a.x + 150 + x / 4, a.y + 60 + y / 4);
                detail.pixels[static_cast<std::size_t>(y + 292) * 1000 + x] =
                    twice->frame.at(b.x + 300 + x / 2, b.y + 120 + y / 2);
            }
        }
        EXPECT_TRUE(writePng(dir / "window-detail.png", detail, {0, 0, 1000, 572}));
    }
}

} // namespace
