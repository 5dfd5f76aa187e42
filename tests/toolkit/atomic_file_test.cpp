/*
 * Tests for writeFileAtomically and AtomicFile against real folders. Each test gets a fresh folder
 * under /tmp, and some tests put a FAT, bindfs or small tmpfs mount inside it through ScopedMount.
 * The fixture keeps those mounts alive until TearDown. Its helpers read files back as raw bytes,
 * read permission bits and list sorted names, so each test can check the bytes, the mode and that
 * no leftover file remains after every call.
 */
#include <kavrino/toolkit/atomic_file.h>
#include <kavrino/toolkit/files.h>

#include "../support/scoped_mount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace kavrino::toolkit {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so the template must be a writable array rather
        // than a string literal.
        char name[] = "/tmp/kavrino-atomic-XXXXXX";
        // An ASSERT in SetUp stops the test before its body runs on an empty dir.
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override {
        // The ScopedMount objects are released before the folder tree is removed. A removal error
        // is ignored, so cleanup never fails a test.
        mounts.clear();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    // Creates the folder, with any parents, and returns its full path.
    std::string folder(const std::string& name) const {
        fs::create_directories(path(name));
        return path(name);
    }
    static void put(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        // A missing file reads as "<missing>", not "". This keeps it apart from a file that was
        // written empty, such as the one at the end of the replace sequence.
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("<missing>");
    }
    static unsigned modeOf(const std::string& file) {
        struct stat info {};
        // Keeps only the permission, setuid, setgid and sticky bits (07777). A stat failure gives
        // 0, which no expected mode matches.
        return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0u;
    }
    // The names in a folder, hidden ones too, but the filler of a full disk.
    static std::vector<std::string> names(const std::string& in) {
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(in)) {
            if (entry.path().filename() != ".filler") {
                all.push_back(entry.path().filename().string());
            }
        }
        // Sorted so the comparisons do not depend on directory iteration order.
        std::sort(all.begin(), all.end());
        return all;
    }
    // A folder on the named disk: "plain" (this folder's own), "fat" or "bindfs"; "" with why when it
    // cannot be had here.
    std::string disk(const std::string& kind, std::string& why) {
        if (kind == "plain") {
            return folder(kind);
        }
        // For "bindfs" the source is a sibling folder "bindfs-source" mounted onto "bindfs". For
        // "fat" the folder itself becomes the mount point.
        std::string at = folder(kind);
        auto mount = kind == "fat" ? testsupport::ScopedMount::fat(at, why)
                                   : testsupport::ScopedMount::bindfs(folder(kind + "-source"), at, why);
        // ScopedMount returns null and fills why when the mount cannot be made; the caller then
        // skips that disk.
        if (!mount) {
            return std::string();
        }
        // Stored so the mount lasts until TearDown rather than ending with this call.
        mounts.push_back(std::move(mount));
        return at;
    }

    std::string dir;
    std::vector<std::unique_ptr<testsupport::ScopedMount>> mounts;
};

// Where nameless files exist, where they do not (bindfs) and where modes do not either (FAT): the file is
// written, replaced, and nothing else is left in the folder.
TEST_F(AtomicFileTest, WritesAndReplacesOnEveryDisk) {
    // SCOPED_TRACE tags any failure with the disk kind. A disk that cannot be mounted is skipped
    // with continue, not GTEST_SKIP, so the other kinds still run.
    for (const std::string kind : {"plain", "bindfs", "fat"}) {
        SCOPED_TRACE(kind);
        std::string why;
        const std::string at = disk(kind, why);
        if (at.empty()) {
            std::cout << "[ SKIPPED  ] " << kind << ": " << why << "\n";
            continue;
        }
        // The CR LF checks that bytes pass through untranslated. The next writes replace the file
        // with a larger body, then an empty one.
        EXPECT_EQ(writeFileAtomically(at + "/list.txt", "first\r\n"), 0);
        EXPECT_EQ(read(at + "/list.txt"), "first\r\n");
        EXPECT_EQ(writeFileAtomically(at + "/list.txt", std::string(100000, 'x')), 0);
        EXPECT_EQ(read(at + "/list.txt"), std::string(100000, 'x'));
        EXPECT_EQ(writeFileAtomically(at + "/list.txt", ""), 0);
        EXPECT_EQ(read(at + "/list.txt"), "");
        EXPECT_EQ(names(at), std::vector<std::string>{"list.txt"});
        if (kind != "fat") {
            // Without a mode given, a new file comes out 0600. FAT is left out of this check.
            EXPECT_EQ(modeOf(at + "/list.txt"), 0600u);
        }
    }
}

TEST_F(AtomicFileTest, ModesOfNewAndReplacedFiles) {
    // umask 077 would clear the group and other bits of any file created with a mode subject to
    // it.
    const mode_t old = ::umask(077);
    EXPECT_EQ(writeFileAtomically(path("new"), "a", AtomicWrite{0644, true}), 0);
    EXPECT_EQ(modeOf(path("new")), 0644u); // the umask is not applied: the caller chose
    ASSERT_EQ(::chmod(path("new").c_str(), 0640), 0);
    // With no AtomicWrite given, a replaced file keeps the 0640 it already had.
    EXPECT_EQ(writeFileAtomically(path("new"), "b"), 0);
    EXPECT_EQ(modeOf(path("new")), 0640u);
    // Here the given 0600 replaces the existing 0640.
    EXPECT_EQ(writeFileAtomically(path("new"), "c", AtomicWrite{0600, false}), 0);
    EXPECT_EQ(modeOf(path("new")), 0600u);
    EXPECT_EQ(read(path("new")), "c");
    ::umask(old);
    // currentUmask reports the mask in force, which at this point is the one restored just above.
    EXPECT_EQ(currentUmask(), static_cast<unsigned>(old));
}

TEST_F(AtomicFileTest, ALinkIsWrittenThroughToItsTarget) {
    folder("real");
    put(path("real/list.txt"), "old");
    ASSERT_EQ(::chmod(path("real/list.txt").c_str(), 0640), 0);
    // Relative link targets resolve against dir, giving the chain link2 to link to real/list.txt.
    fs::create_symlink("real/list.txt", path("link"));
    fs::create_symlink("link", path("link2"));
    EXPECT_EQ(writeFileAtomically(path("link2"), "new"), 0);
    EXPECT_TRUE(fs::is_symlink(path("link")));
    EXPECT_TRUE(fs::is_symlink(path("link2")));
    EXPECT_EQ(read(path("real/list.txt")), "new");
    // Writing through the chain keeps the target's 0640 and leaves both links in place as links.
    EXPECT_EQ(modeOf(path("real/list.txt")), 0640u);
    // A dangling link gets its target made.
    fs::create_symlink("real/made.txt", path("dangling"));
    EXPECT_EQ(writeFileAtomically(path("dangling"), "made"), 0);
    EXPECT_TRUE(fs::is_symlink(path("dangling")));
    EXPECT_EQ(read(path("real/made.txt")), "made");
    // Only the two targets are in real; no temporary is left next to them.
    EXPECT_EQ(names(path("real")), (std::vector<std::string>{"list.txt", "made.txt"}));
}

TEST_F(AtomicFileTest, FailuresTellWhyAndLeaveNothing) {
    folder("sub");
    fs::create_symlink("loop", path("loop"));
    // A directory gives EISDIR, a missing parent gives ENOENT, a link to itself gives ELOOP and an
    // empty path gives ENOENT.
    const std::pair<std::string, int> cases[] = {
        {path("sub"), EISDIR},
        {path("missing/x.txt"), ENOENT},
        {path("loop"), ELOOP},
        {"", ENOENT},
    };
    for (const auto& [target, error] : cases) {
        SCOPED_TRACE(target);
        EXPECT_EQ(writeFileAtomically(target, "x"), error);
    }
    // The failed calls created nothing in dir or in sub.
    EXPECT_EQ(names(dir), (std::vector<std::string>{"loop", "sub"}));
    EXPECT_TRUE(fs::is_empty(path("sub")));
    if (::geteuid() != 0) { // root may write anything
        put(path("sub/read-only.txt"), "kept");
        ASSERT_EQ(::chmod(path("sub/read-only.txt").c_str(), 0444), 0);
        // A 0444 file refuses the write with EACCES and keeps its old contents.
        EXPECT_EQ(writeFileAtomically(path("sub/read-only.txt"), "x"), EACCES);
        EXPECT_EQ(read(path("sub/read-only.txt")), "kept");
    }
}

// The disk full to its last block: a replaced file stays byte for byte, a new one is not made, nothing is
// left over, and the reason is the disk's.
TEST_F(AtomicFileTest, AFullDiskKeepsTheOldFile) {
    std::string why;
    const std::string at = folder("full");
    // 256 << 10 is a 256 KiB tmpfs. It is only tried when ScopedMount::root reports success;
    // otherwise why explains the skip.
    auto mount = testsupport::ScopedMount::root(why) ? testsupport::ScopedMount::tmpfs(at, 256 << 10, why) : nullptr;
    if (!mount) {
        GTEST_SKIP() << why;
    }
    put(at + "/keep.txt", "the old list\r\n");
    // names() leaves out the filler file, so the final listing shows only real results.
    testsupport::ScopedMount::fillUp(at);
    const std::string small = "a new list\r\n";
    EXPECT_EQ(writeFileAtomically(at + "/keep.txt", small), ENOSPC);
    EXPECT_EQ(writeFileAtomically(at + "/pass01.txt", small), ENOSPC);
    {
        AtomicFile file(at + "/copy.bin");
        // Opening still succeeds on the full disk; the error shows up only once bytes are written.
        ASSERT_EQ(file.open(), 0);
        EXPECT_EQ(file.write(std::string(10000, 'c').data(), 10000), ENOSPC);
        EXPECT_EQ(file.commit(), ENOSPC); // a failure sticks
    }
    EXPECT_EQ(read(at + "/keep.txt"), "the old list\r\n");
    // Neither pass01.txt nor copy.bin appears, so the failed AtomicFile left nothing behind when
    // it was destroyed.
    EXPECT_EQ(names(at), std::vector<std::string>{"keep.txt"});
}

} // namespace
} // namespace kavrino::toolkit
