#include <kavrino/engine.h>

#include "../support/scoped_mount.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using kavrino::engine::CryptFile;
using kavrino::engine::CryptFileObserver;
using kavrino::engine::CryptFileOptions;
using kavrino::engine::CryptFileResult;
using kavrino::engine::CryptFileStatus;
using Events = std::vector<std::string>;

// The key byte a keyword should give: the sum of the characters' places in the key character order
// (capitals, small letters, digits, then the other codes), its low eight bits; 71 for no keyword.
unsigned char expectedKey(std::string_view keyword) {
    if (keyword.empty())
        return 71;
    unsigned sum = 0;
    for (unsigned char c : keyword) {
        if (c >= 'A' && c <= 'Z')
            sum += c - 64u;
        else if (c >= 'a' && c <= 'z')
            sum += c - 70u;
        else if (c >= '0' && c <= '9')
            sum += c + 5u;
        else if (c >= 1 && c <= 47)
            sum += c + 62u;
        else if (c >= 58 && c <= 64)
            sum += c + 52u;
        else if (c >= 91 && c <= 96)
            sum += c + 26u;
        else if (c >= 123)
            sum += c;
    }
    return static_cast<unsigned char>(sum % 256);
}

std::string transformed(const std::string& in, unsigned char key) {
    std::string out(in.rbegin(), in.rend());
    for (char& c : out)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
    return out;
}

std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng());
    return s;
}

// Records every call in order; can stop the run or act at a given yield.
class RecordingObserver : public CryptFileObserver {
public:
    Events events;
    int yields = 0;
    int stopAtYield = -1; // running() turns false after this many yields (1 = the first check)
    std::function<void(int)> onYield;

    void showBar(bool visible) override { events.push_back(visible ? "show" : "hide"); }
    void setBarWidth(int width) override { events.push_back("width " + std::to_string(width)); }
    void setPercentText(const std::string& text) override { events.push_back("label " + text); }
    void yield() override {
        ++yields;
        events.push_back("yield");
        if (onYield)
            onYield(yields);
    }
    bool running() override { return stopAtYield < 0 || yields < stopAtYield; }
};

// The display after each byte of a byte-by-byte run, done literally: bar at 1 and label "0%" first,
// then for byte k the width floor(k*280/n), and the label from the width as it was before that update.
struct Display {
    int width;
    std::string label;
    bool operator==(const Display&) const = default;
};

std::vector<Display> perByteDisplays(uint64_t n) {
    std::vector<Display> d{{1, "0%"}};
    Display now = d.front();
    for (uint64_t k = 1; k <= n; ++k) {
        const int w = static_cast<int>(k * 280 / n);
        const std::string p = std::to_string(now.width * 100 / 280) + "%";
        if (w != now.width)
            now.width = w;
        if (p != now.label)
            now.label = p;
        d.push_back(now);
    }
    return d;
}

// What the observer should see when the run yields after the given byte counts (besides the start).
Events expectedEvents(uint64_t n, const std::vector<uint64_t>& yieldAfter) {
    const auto displays = perByteDisplays(n);
    Events e{"show", "width 1", "label 0%", "yield"};
    Display shown = displays[0];
    auto showAt = [&](uint64_t done) {
        const Display& d = displays[done];
        if (d.width != shown.width)
            e.push_back("width " + std::to_string(d.width));
        if (d.label != shown.label)
            e.push_back("label " + d.label);
        shown = d;
    };
    for (uint64_t done : yieldAfter) {
        showAt(done);
        e.push_back("yield");
    }
    showAt(n);
    e.push_back("hide");
    if (shown.label != "0%")
        e.push_back("label 0%");
    return e;
}

class FileCryptTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kavrino-filecrypt-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    std::string writeInput(const std::string& bytes, const std::string& name = "in.bin") const {
        std::ofstream(path(name), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path(name);
    }

    static std::string readFile(const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

TEST_F(FileCryptTest, LayoutIsReversedBytesXorKey) {
    struct Case {
        const char* what;
        std::string input;
        std::string keyword;
        std::size_t block;
    };
    const Case cases[] = {
        {"one byte", "\x5A", "Kavrino", 4 << 20},
        {"three bytes, no keyword", std::string("\x00\x01\x02", 3), "", 4 << 20},
        {"300 bytes", randomBytes(300, 1), "secret", 4 << 20},
        {"300 bytes in odd blocks", randomBytes(300, 2), "secret", 7},
        {"1 MiB", randomBytes(1 << 20, 3), "pass phrase 123", 4 << 20},
        {"1 MiB in blocks that do not divide it", randomBytes(1 << 20, 4), "pass phrase 123", 65539},
        {"key number above 255", randomBytes(5000, 5), "abcdefghijklmnop", 1000},
        {"key number a multiple of 256", randomBytes(64, 6), std::string(8, '\x80'), 16},
        {"characters of every class", randomBytes(999, 7), "Az09\x01/:@[`{\xff", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string in = writeInput(c.input);
        const std::string out = path("out.bin");
        RecordingObserver observer;
        ASSERT_TRUE(CryptFile(in, out, c.keyword, true, observer, {c.block, std::chrono::nanoseconds(0)}));
        const std::string got = readFile(out);
        EXPECT_EQ(got.size(), c.input.size());
        EXPECT_EQ(got, transformed(c.input, expectedKey(c.keyword)));

        // The same transform brings the input back; the encrypt flag makes no difference.
        const std::string back = path("back.bin");
        ASSERT_TRUE(CryptFile(out, back, c.keyword, false, observer));
        EXPECT_EQ(readFile(back), c.input);
        EXPECT_EQ(readFile(in), c.input);
        EXPECT_EQ(entries(), (std::vector<std::string>{"back.bin", "in.bin", "out.bin"}));
        fs::remove(out);
        fs::remove(back);
    }
}

TEST_F(FileCryptTest, GivenSmallFixtures) {
    const std::string in = writeInput(std::string("\x00\x01\x02", 3));
    RecordingObserver observer;
    ASSERT_TRUE(CryptFile(in, path("out"), "", true, observer));
    EXPECT_EQ(readFile(path("out")), "\x45\x46\x47"); // 0x02, 0x01, 0x00, each XOR 71
}

TEST_F(FileCryptTest, EmptyInputGivesEmptyOutput) {
    const std::string in = writeInput("");
    RecordingObserver observer;
    ASSERT_TRUE(CryptFile(in, path("out"), "key", true, observer));
    ASSERT_TRUE(fs::exists(path("out")));
    EXPECT_EQ(fs::file_size(path("out")), 0u);
    EXPECT_EQ(observer.events, (Events{"show", "width 1", "label 0%", "yield", "hide"}));
}

TEST_F(FileCryptTest, ProgressByteByByteMatchesThePerByteRun) {
    // With a one-byte block and no slice the run yields before every byte, exactly as a byte-by-byte run.
    for (uint64_t n : {1, 2, 3, 279, 280, 281, 560, 3001}) {
        SCOPED_TRACE(n);
        const std::string in = writeInput(randomBytes(n, 9));
        RecordingObserver observer;
        ASSERT_TRUE(CryptFile(in, path("out"), "k", true, observer, {1, std::chrono::nanoseconds(0)}));
        std::vector<uint64_t> everyByte;
        for (uint64_t d = 1; d < n; ++d)
            everyByte.push_back(d);
        EXPECT_EQ(observer.events, expectedEvents(n, everyByte));
        fs::remove(path("out"));
    }
}

TEST_F(FileCryptTest, ProgressShowsTheQuirksOfThePerByteRun) {
    // One byte: the bar fills, the label stays "0%".
    EXPECT_EQ(expectedEvents(1, {}), (Events{"show", "width 1", "label 0%", "yield", "width 280", "hide"}));
    // Two bytes: the label lags one step and shows 50 only with the last byte.
    EXPECT_EQ(expectedEvents(2, {1}), (Events{"show", "width 1", "label 0%", "yield", "width 140", "yield", "width 280",
                                              "label 50%", "hide", "label 0%"}));
    // A large file: the width falls from 1 to 0 first, and the last label is 99%, never 100%.
    const auto d = perByteDisplays(3001);
    EXPECT_EQ(d[1], (Display{0, "0%"}));
    EXPECT_EQ(d[11], (Display{1, "0%"}));
    EXPECT_EQ(d[3001], (Display{280, "99%"}));
    EXPECT_EQ(perByteDisplays(280)[280], (Display{280, "99%"}));
}

TEST_F(FileCryptTest, ProgressInBlocksShowsThePerByteStateAtEachYield) {
    // Yields after each block: at each one the display is the byte-by-byte state after that many bytes.
    for (auto [n, block] : {std::pair<uint64_t, std::size_t>{280, 7}, {2, 1}, {3001, 64}, {3001, 1000}, {5000, 4096}}) {
        SCOPED_TRACE(std::to_string(n) + " bytes in blocks of " + std::to_string(block));
        const std::string in = writeInput(randomBytes(n, 10));
        RecordingObserver observer;
        ASSERT_TRUE(CryptFile(in, path("out"), "k", true, observer, {block, std::chrono::nanoseconds(0)}));
        std::vector<uint64_t> points;
        for (uint64_t d = block; d < n; d += block)
            points.push_back(d);
        EXPECT_EQ(observer.events, expectedEvents(n, points));
        fs::remove(path("out"));
    }
}

TEST_F(FileCryptTest, ProgressWithTheRealClockStaysOnThePerByteStates) {
    // Whatever the slices turn out to be, each yield shows some byte-by-byte state, moving forward only,
    // and nothing is written twice in a row.
    const uint64_t n = 1 << 20;
    const std::string in = writeInput(randomBytes(n, 11));
    RecordingObserver observer;
    ASSERT_TRUE(CryptFile(in, path("out"), "k", true, observer, {16 << 10, std::chrono::microseconds(200)}));
    const auto displays = perByteDisplays(n);
    Display shown{1, "0%"};
    uint64_t at = 0;
    std::string last;
    for (const auto& e : observer.events) {
        if (e != "yield") {
            ASSERT_NE(e, last) << "written twice";
        }
        last = e;
        if (e.rfind("width ", 0) == 0)
            shown.width = std::stoi(e.substr(6));
        else if (e.rfind("label ", 0) == 0)
            shown.label = e.substr(6);
        else if (e == "yield") {
            while (at <= n && !(displays[at] == shown))
                ++at;
            ASSERT_LE(at, n) << "a display that no byte-by-byte state has";
        } else if (e == "hide") {
            EXPECT_EQ(shown, displays[n]);
        }
    }
    EXPECT_GE(observer.yields, 1);
}

TEST_F(FileCryptTest, StopAtTheFirstCheckLeavesNothing) {
    const std::string input = randomBytes(1000, 12);
    const std::string in = writeInput(input);
    RecordingObserver observer;
    observer.stopAtYield = 1;
    EXPECT_FALSE(CryptFile(in, path("out"), "k", true, observer));
    EXPECT_EQ(entries(), (std::vector<std::string>{"in.bin"}));
    EXPECT_EQ(readFile(in), input);
    EXPECT_EQ(observer.events, (Events{"show", "width 1", "label 0%", "yield", "hide"}));
}

TEST_F(FileCryptTest, StopInTheMiddleLeavesNothing) {
    const std::string input = randomBytes(3001, 13);
    const std::string in = writeInput(input);
    RecordingObserver observer;
    observer.stopAtYield = 4;
    EXPECT_FALSE(CryptFile(in, path("out"), "k", true, observer, {500, std::chrono::nanoseconds(0)}));
    EXPECT_EQ(entries(), (std::vector<std::string>{"in.bin"}));
    EXPECT_EQ(readFile(in), input);
    // Three blocks done: the display after 1500 bytes, the fourth check stops, the bar is hidden and the
    // label goes back to "0%".
    Events expected = expectedEvents(3001, {500, 1000, 1500, 2000});
    expected.erase(std::find(expected.begin(), expected.end(), "label 49%") + 2, expected.end());
    expected.insert(expected.end(), {"hide", "label 0%"});
    EXPECT_EQ(observer.events, expected);
}

TEST_F(FileCryptTest, InputShrinkingDuringTheRunFailsCleanly) {
    const std::string input = randomBytes(4000, 14);
    const std::string in = writeInput(input);
    RecordingObserver observer;
    observer.onYield = [&](int yields) {
        if (yields == 2) {
            ASSERT_EQ(::truncate(in.c_str(), 1000), 0);
        }
    };
    EXPECT_EQ(CryptFile(in, path("out"), "k", true, observer, {1000, std::chrono::nanoseconds(0)}).status,
              CryptFileStatus::InputChanged);
    EXPECT_EQ(entries(), (std::vector<std::string>{"in.bin"}));
    ASSERT_GE(observer.events.size(), 2u);
    EXPECT_EQ(observer.events[observer.events.size() - 2], "hide");
    EXPECT_EQ(observer.events.back(), "label 0%");
}

TEST_F(FileCryptTest, ExceptionFromTheObserverLeavesNothing) {
    const std::string in = writeInput(randomBytes(4000, 15));
    RecordingObserver observer;
    observer.onYield = [](int yields) {
        if (yields == 3)
            throw std::runtime_error("window gone");
    };
    EXPECT_THROW((void)CryptFile(in, path("out"), "k", true, observer, {1000, std::chrono::nanoseconds(0)}),
                 std::runtime_error);
    EXPECT_EQ(entries(), (std::vector<std::string>{"in.bin"}));
}

// The program may end in the middle of a run (its close button ends the process at once): the output folder
// then holds nothing of the run, not even a partial file under a hidden name.
TEST_F(FileCryptTest, TheProcessEndingMidRunLeavesNothing) {
    const std::string input = randomBytes(4000, 18);
    const std::string in = writeInput(input);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RecordingObserver observer;
        observer.onYield = [](int yields) {
            if (yields == 3)
                std::_Exit(0);
        };
        (void)CryptFile(in, path("out"), "k", true, observer, {1000, std::chrono::nanoseconds(0)});
        std::_Exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the run ended at its third yield";
    EXPECT_EQ(entries(), (std::vector<std::string>{"in.bin"}));
    EXPECT_EQ(readFile(in), input);
}

// Inputs that are not regular files are refused before anything is read: a pipe with no writer, a device
// without end, a folder. None of them may keep the run waiting.
TEST_F(FileCryptTest, InputsThatAreNoRegularFilesReturnAtOnceWithTheReason) {
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    fs::create_directory(dir / "sub");
    struct Case {
        std::string input;
        CryptFileStatus status;
        int error;
    };
    const Case cases[] = {
        {path("absent.bin"), CryptFileStatus::InputUnreadable, ENOENT},
        {path("pipe"), CryptFileStatus::InputNotFile, 0},
        {"/dev/zero", CryptFileStatus::InputNotFile, 0},
        {path("sub"), CryptFileStatus::InputNotFile, EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        RecordingObserver observer;
        const CryptFileResult result = CryptFile(c.input, path("out"), "k", true, observer);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.error, c.error);
        EXPECT_TRUE(observer.events.empty());
        EXPECT_EQ(entries(), (std::vector<std::string>{"pipe", "sub"}));
    }
}

TEST_F(FileCryptTest, UnwritableOutputFolderGivesNoOutputAndTheReason) {
    const std::string in = writeInput(randomBytes(100, 16));
    RecordingObserver observer;
    CryptFileResult result = CryptFile(in, path("missing/out"), "k", true, observer);
    EXPECT_EQ(result.status, CryptFileStatus::OutputNotMade);
    EXPECT_EQ(result.error, ENOENT);

    // Permission bits do not hold back root; a read-only mount holds back anyone.
    fs::create_directory(dir / "ro");
    std::unique_ptr<kavrino::testsupport::ScopedMount> mount;
    int expected = EACCES;
    if (::geteuid() == 0) {
        std::string why;
        mount = kavrino::testsupport::ScopedMount::readOnly(path("ro"), why);
        if (!mount)
            GTEST_SKIP() << "the missing folder was tried; a read-only one needs a mount: " << why;
        expected = EROFS;
    } else {
        fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    }
    for (bool unnamed : {true, false}) {
        result = CryptFile(in, path("ro/out"), "k", true, observer, {1 << 20, std::chrono::milliseconds(10), unnamed});
        EXPECT_EQ(result.status, CryptFileStatus::OutputNotMade);
        EXPECT_EQ(result.error, expected);
        EXPECT_FALSE(fs::exists(path("ro/out")));
    }
    EXPECT_TRUE(observer.events.empty());
    mount.reset();
    fs::permissions(dir / "ro", fs::perms::owner_all, std::filesystem::perm_options::add);
    fs::remove(dir / "ro");
    EXPECT_EQ(entries(), (std::vector<std::string>{"in.bin"}));
}

TEST_F(FileCryptTest, AFullDiskFailsWithItsReasonAndLeavesNothing) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    fs::create_directory(dir / "small");
    std::string why;
    const auto mount = kavrino::testsupport::ScopedMount::tmpfs(path("small"), 64 << 10, why);
    if (!mount)
        GTEST_SKIP() << why;
    const std::string in = writeInput(randomBytes(1 << 20, 19));
    for (bool unnamed : {true, false}) {
        RecordingObserver observer;
        const CryptFileResult result =
            CryptFile(in, path("small/out"), "k", true, observer, {16 << 10, std::chrono::nanoseconds(0), unnamed});
        EXPECT_EQ(result.status, CryptFileStatus::OutputNotWritten);
        EXPECT_EQ(result.error, ENOSPC);
        EXPECT_TRUE(fs::is_empty(dir / "small"));
        EXPECT_EQ(observer.events.back(), "label 0%");
    }
}

// A file that appears at the output name while the run works is never replaced: the run fails and the other
// file stays as it was, byte for byte.
TEST_F(FileCryptTest, AFileAppearingAtTheOutputNameDuringTheRunIsKept) {
    const std::string planted = randomBytes(777, 20);
    const std::string in = writeInput(randomBytes(4000, 21));
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "nameless temporary" : "named temporary");
        RecordingObserver observer;
        observer.onYield = [&](int yields) {
            if (yields == 2)
                std::ofstream(path("out"), std::ios::binary).write(planted.data(), planted.size());
        };
        const CryptFileResult result =
            CryptFile(in, path("out"), "k", true, observer, {1000, std::chrono::nanoseconds(0), unnamed});
        EXPECT_EQ(result.status, CryptFileStatus::OutputTaken);
        EXPECT_EQ(result.error, EEXIST);
        EXPECT_EQ(readFile(path("out")), planted);
        EXPECT_EQ(entries(), (std::vector<std::string>{"in.bin", "out"}));
        fs::remove(path("out"));
    }
}

// The output has the input's permission bits less the umask, never more readable than the user allows and
// never setuid, setgid or sticky.
TEST_F(FileCryptTest, TheOutputGetsTheInputsPermissionBitsLessTheUmask) {
    struct Case {
        ::mode_t umask, input, output;
    };
    const Case cases[] = {
        {077, 0644, 0600}, {077, 0666, 0600}, {077, 0600, 0600},  {022, 0644, 0644},
        {022, 0666, 0644}, {022, 0600, 0600}, {022, 06755, 0755}, {002, 01664, 0664},
    };
    for (const Case& c : cases) {
        for (bool unnamed : {true, false}) {
            SCOPED_TRACE("umask " + std::to_string(c.umask) + " input " + std::to_string(c.input) +
                         (unnamed ? " nameless" : " named"));
            const ::mode_t old = ::umask(c.umask);
            const std::string in = writeInput(randomBytes(100, 22));
            ASSERT_EQ(::chmod(in.c_str(), c.input), 0);
            RecordingObserver observer;
            const bool written = static_cast<bool>(
                CryptFile(in, path("out"), "k", true, observer, {1 << 20, std::chrono::milliseconds(10), unnamed}));
            ::umask(old);
            ASSERT_TRUE(written);
            struct stat info {};
            ASSERT_EQ(::stat(path("out").c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, c.output);
            fs::remove(path("out"));
            ::chmod(in.c_str(), 0600);
        }
    }
}

// What stands at the output name, or a name the disk cannot hold, is refused before a byte is read: the
// observer hears nothing and nothing is made.
TEST_F(FileCryptTest, AnOutputNameThatCannotBeWrittenIsRefusedBeforeTheRun) {
    const std::string in = writeInput(randomBytes(100, 30));
    fs::create_directory(dir / "folder");
    fs::create_symlink("nowhere", dir / "dangling");
    fs::create_symlink("folder", dir / "linked-folder");
    writeInput("taken", "taken");
    struct Case {
        std::string output;
        CryptFileStatus status;
        int error;
    };
    const Case cases[] = {
        {path("folder"), CryptFileStatus::OutputIsFolder, EISDIR},
        {path("linked-folder"), CryptFileStatus::OutputIsFolder, EISDIR},
        {path("dangling"), CryptFileStatus::OutputDangling, ENOENT},
        {path(std::string(300, 'n')), CryptFileStatus::OutputNameTooLong, 255},
        {path("taken"), CryptFileStatus::OutputTaken, EEXIST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output.substr(0, 80));
        RecordingObserver observer;
        const CryptFileResult result = CryptFile(in, c.output, "k", true, observer);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.error, c.error);
        EXPECT_TRUE(observer.events.empty());
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"dangling", "folder", "in.bin", "linked-folder", "taken"}));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

// A USB stick: FAT has no modes, no nameless files and no hard links, and refuses some characters in names.
// Encrypting onto it and decrypting back works; a name it cannot hold is refused before the run.
TEST_F(FileCryptTest, AFatDiskWorksBothWays) {
    fs::create_directory(dir / "stick");
    std::string why;
    const auto stick = kavrino::testsupport::ScopedMount::fat(path("stick"), why);
    if (!stick)
        GTEST_SKIP() << why;
    const std::string plain = randomBytes(300000, 31);
    const std::string in = writeInput(plain);
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "nameless asked" : "named");
        const CryptFileOptions options{64 << 10, std::chrono::nanoseconds(0), unnamed};
        RecordingObserver observer;
        ASSERT_TRUE(CryptFile(in, path("stick/enc-in.bin"), "key", true, observer, options));
        EXPECT_EQ(readFile(path("stick/enc-in.bin")), transformed(plain, expectedKey("key")));
        ASSERT_TRUE(CryptFile(path("stick/enc-in.bin"), path("back.bin"), "key", false, observer, options));
        EXPECT_EQ(readFile(path("back.bin")), plain);
        ASSERT_TRUE(CryptFile(path("stick/enc-in.bin"), path("stick/in.bin"), "key", false, observer, options));
        EXPECT_EQ(readFile(path("stick/in.bin")), plain);
        fs::remove(path("back.bin"));
        fs::remove(path("stick/in.bin"));
        fs::remove(path("stick/enc-in.bin"));
    }
    RecordingObserver observer;
    const CryptFileResult refused = CryptFile(in, path("stick/a:b?.bin"), "key", true, observer);
    EXPECT_EQ(refused.status, CryptFileStatus::OutputNameRefused);
    EXPECT_TRUE(observer.events.empty());
    EXPECT_TRUE(fs::is_empty(dir / "stick"));
}

// Where the file system has no nameless files, the temporary file has a name from the start: a stop or a
// failure removes it, and what a process that was killed left is removed by the next run into that folder.
TEST_F(FileCryptTest, NamedTemporaryFilesNeverOutliveTheirRun) {
    const CryptFileOptions named{1000, std::chrono::nanoseconds(0), false};
    const std::string input = randomBytes(4000, 23);
    const std::string in = writeInput(input);
    std::vector<std::string> seen;
    RecordingObserver observer;
    observer.onYield = [&](int) {
        for (const std::string& name : entries())
            if (name != "in.bin")
                seen.push_back(name);
    };
    observer.stopAtYield = 3;
    EXPECT_EQ(CryptFile(in, path("out"), "k", true, observer, named).status, CryptFileStatus::Stopped);
    EXPECT_EQ(entries(), (std::vector<std::string>{"in.bin"}));
    ASSERT_FALSE(seen.empty());
    // Hidden, named after the output, telling the program and the process.
    const std::string tag = ".out.kavrino-";
    EXPECT_EQ(seen[0].rfind(tag, 0), 0u) << seen[0];
    EXPECT_NE(seen[0].find("-" + std::to_string(::getpid()) + "-"), std::string::npos) << seen[0];
    EXPECT_EQ(seen[0].substr(seen[0].size() - 4), ".tmp");

    RecordingObserver failing;
    failing.onYield = [&](int yields) {
        if (yields == 2) {
            ASSERT_EQ(::truncate(in.c_str(), 100), 0);
        }
    };
    EXPECT_EQ(CryptFile(in, path("out"), "k", true, failing, named).status, CryptFileStatus::InputChanged);
    EXPECT_EQ(entries(), (std::vector<std::string>{"in.bin"}));

    // A process killed in the middle of a run leaves its temporary file.
    std::ofstream(in, std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RecordingObserver dying;
        dying.onYield = [](int yields) {
            if (yields == 3)
                ::raise(SIGKILL);
        };
        (void)CryptFile(in, path("out"), "k", true, dying, named);
        std::_Exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::vector<std::string> left = entries();
    ASSERT_EQ(left.size(), 2u);
    const std::string leftover = left[0] == "in.bin" ? left[1] : left[0];
    EXPECT_NE(leftover.find("-" + std::to_string(child) + "-"), std::string::npos) << leftover;

    // One of a process that still lives stays; so does a file that only looks a little like ours.
    std::string alive = leftover;
    alive.replace(alive.find("-" + std::to_string(child) + "-"), std::to_string(child).size() + 2,
                  "-" + std::to_string(::getppid()) + "-");
    std::ofstream(path(alive)) << "x";
    std::ofstream(path(".out.kavrino-notes.tmp")) << "x";

    RecordingObserver next;
    ASSERT_TRUE(CryptFile(in, path("other"), "k", true, next, named));
    EXPECT_EQ(entries(), (std::vector<std::string>{".out.kavrino-notes.tmp", alive, "in.bin", "other"}));
    EXPECT_EQ(readFile(path("other")), transformed(input, expectedKey("k")));
}

TEST_F(FileCryptTest, LongOutputNameStillGetsItsTemporaryFile) {
    const std::string input = randomBytes(100, 17);
    const std::string in = writeInput(input);
    const std::string name(250, 'n');
    RecordingObserver observer;
    ASSERT_TRUE(CryptFile(in, path(name), "k", true, observer));
    EXPECT_EQ(readFile(path(name)), transformed(input, expectedKey("k")));
    EXPECT_EQ(entries().size(), 2u);
}

} // namespace
