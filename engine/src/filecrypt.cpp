#include <kavrino/engine/filecrypt.h>

#include <kavrino/engine/numbers.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace kavrino::engine {
namespace {

constexpr int kFullBar = 280;
constexpr unsigned char kEmptyKeywordKey = 71;

unsigned char keyByte(std::string_view keyword) {
    if (keyword.empty())
        return kEmptyKeywordKey;
    // Keys above 255 could never form a byte; their low eight bits make every keyword usable.
    return static_cast<unsigned char>(static_cast<uint32_t>(KeyToNumber(keyword)) & 0xFF);
}

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void adopt(int fd) {
        reset();
        fd_ = fd;
    }
    // Closes now; false when the close reports a failure (a late write error).
    bool reset() {
        if (fd_ < 0)
            return true;
        const int r = ::close(fd_);
        fd_ = -1;
        return r == 0;
    }

private:
    int fd_;
};

// 0, -1 when the file got shorter, or the system's error number.
int readFully(int fd, unsigned char* buf, std::size_t len, uint64_t offset) {
    while (len > 0) {
        const ssize_t r = ::pread(fd, buf, len, static_cast<off_t>(offset));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return errno;
        if (r == 0)
            return -1;
        buf += r;
        len -= static_cast<std::size_t>(r);
        offset += static_cast<uint64_t>(r);
    }
    return 0;
}

// 0 or the system's error number.
int writeFully(int fd, const unsigned char* buf, std::size_t len) {
    while (len > 0) {
        const ssize_t r = ::write(fd, buf, len);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return errno;
        if (r == 0)
            return ENOSPC;
        buf += r;
        len -= static_cast<std::size_t>(r);
    }
    return 0;
}

// Reverses buf in place and XORs every byte with the key, swapping chunks from both ends.
void reverseXorPortable(unsigned char* buf, std::size_t len, unsigned char key) {
    const uint64_t key8 = 0x0101010101010101ull * key;
    std::size_t lo = 0, hi = len;
    for (; hi - lo >= 16; lo += 8, hi -= 8) {
        uint64_t a, b;
        std::memcpy(&a, buf + lo, 8);
        std::memcpy(&b, buf + hi - 8, 8);
        a = __builtin_bswap64(a) ^ key8;
        b = __builtin_bswap64(b) ^ key8;
        std::memcpy(buf + lo, &b, 8);
        std::memcpy(buf + hi - 8, &a, 8);
    }
    for (; hi - lo >= 2; ++lo, --hi) {
        const unsigned char a = buf[lo];
        buf[lo] = buf[hi - 1] ^ key;
        buf[hi - 1] = a ^ key;
    }
    if (hi > lo)
        buf[lo] ^= key;
}

#if defined(__x86_64__) || defined(__i386__)
// Reverses 32 bytes: within each 16-byte lane by a shuffle, then the two lanes swap.
__attribute__((target("avx2"))) inline __m256i mirror32(__m256i v, __m256i keys) {
    const __m256i mirror = _mm256_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7,
                                           8, 9, 10, 11, 12, 13, 14, 15);
    return _mm256_xor_si256(_mm256_permute4x64_epi64(_mm256_shuffle_epi8(v, mirror), 0x4E), keys);
}

__attribute__((target("avx2"))) void reverseXorWide(unsigned char* buf, std::size_t len, unsigned char key) {
    const __m256i keys = _mm256_set1_epi8(static_cast<char>(key));
    std::size_t lo = 0, hi = len;
    for (; hi - lo >= 64; lo += 32, hi -= 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(buf + lo));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(buf + hi - 32));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(buf + lo), mirror32(b, keys));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(buf + hi - 32), mirror32(a, keys));
    }
    // The middle, under 64 bytes, is the same task on a smaller buffer.
    reverseXorPortable(buf + lo, hi - lo, key);
}

void reverseXor(unsigned char* buf, std::size_t len, unsigned char key) {
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide)
        reverseXorWide(buf, len, key);
    else
        reverseXorPortable(buf, len, key);
}
#else
void reverseXor(unsigned char* buf, std::size_t len, unsigned char key) {
    reverseXorPortable(buf, len, key);
}
#endif

// This machine's name as it may stand in a file name.
std::string hostTag() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "host";
    std::string tag;
    for (const char* c = name; *c && tag.size() < 32; ++c)
        tag += std::isalnum(static_cast<unsigned char>(*c)) || *c == '.' ? *c : '_';
    return tag;
}

bool isDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isHexDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The output, beside its final place and nameless (or under a hidden name) until complete; removed unless
// committed.
class TempFile {
public:
    TempFile(const std::string& outputPath, mode_t mode, bool unnamed)
        : outputPath_(outputPath), mode_(mode), unnamed_(unnamed) {}
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() { discard(); }

    // 0 or the system's error number.
    int create() {
        const std::size_t slash = outputPath_.rfind('/');
        const std::string dir = slash == std::string::npos ? std::string() : outputPath_.substr(0, slash + 1);
        const std::string base = slash == std::string::npos ? outputPath_ : outputPath_.substr(slash + 1);
        if (base.empty())
            return EISDIR;
        dir_ = dir.empty() ? "." : dir;
        const std::string mark = kMark + hostTag() + "-";
        removeLeftovers(mark);
#ifdef O_TMPFILE
        // A file without a name until it is complete: however the process ends, nothing of the run is left.
        if (unnamed_ && ::access("/proc/self/fd", X_OK) == 0) {
            const int fd = ::open(dir_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
            if (fd >= 0) {
                file_.adopt(fd);
                return 0;
            }
        }
#endif
        // Where the file system has no unnamed files: a hidden name from the start, which tells this program
        // and the process, so that a later run can remove it should the process end before it could.
        // The name keeps within the usual 255-byte limit whatever the output name's length.
        const std::string stem = dir + "." + base.substr(0, 160) + mark + std::to_string(::getpid()) + "-";
        std::mt19937_64 rng(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                            reinterpret_cast<uintptr_t>(this));
        for (int attempt = 0; attempt < 64; ++attempt) {
            char suffix[24];
            std::snprintf(suffix, sizeof suffix, "%012llx.tmp",
                          static_cast<unsigned long long>(rng() & 0xFFFFFFFFFFFFull));
            std::string path = stem + suffix;
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) {
                file_.adopt(fd);
                path_ = std::move(path);
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    int fd() const {
        return file_.get();
    }

    // Flushes to the disk and gives the file its final name, never taking the place of a file that is there.
    CryptFileResult commit() {
        if (!file_.valid())
            return {CryptFileStatus::OutputNotWritten, EBADF};
        // A disk without modes (FAT) keeps its own; that is no reason to lose the run.
        if (::fchmod(file_.get(), mode_) != 0 && errno != EPERM && errno != ENOTSUP && errno != ENOSYS &&
            errno != EOPNOTSUPP)
            return {CryptFileStatus::OutputNotWritten, errno};
        if (::fsync(file_.get()) != 0)
            return {CryptFileStatus::OutputNotWritten, errno};
        if (path_.empty()) {
            const std::string self = "/proc/self/fd/" + std::to_string(file_.get());
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, outputPath_.c_str(), AT_SYMLINK_FOLLOW) != 0)
                return failedName(errno);
            file_.reset();
        } else {
            if (!file_.reset())
                return {CryptFileStatus::OutputNotWritten, errno};
            if (const int error = moveWithoutReplacing())
                return failedName(error);
            path_.clear();
        }
        syncFolder();
        return {};
    }

    void discard() {
        file_.reset();
        if (!path_.empty())
            ::unlink(path_.c_str());
        path_.clear();
    }

private:
    static constexpr const char* kMark = ".kavrino-";

    static CryptFileResult failedName(int error) {
        return {error == EEXIST ? CryptFileStatus::OutputTaken : CryptFileStatus::OutputNotWritten, error};
    }

    // 0 or the system's error number (EEXIST when a file is at the output name).
    int moveWithoutReplacing() const {
        if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, outputPath_.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return errno;
        // A file system that cannot refuse in the rename: a second link fails on a taken name.
        if (::link(path_.c_str(), outputPath_.c_str()) == 0) {
            ::unlink(path_.c_str());
            return 0;
        }
        if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS)
            return errno;
        // Neither (FAT): look just before the rename.
        struct stat info {};
        if (::lstat(outputPath_.c_str(), &info) == 0)
            return EEXIST;
        return ::rename(path_.c_str(), outputPath_.c_str()) == 0 ? 0 : errno;
    }

    // Temporary files of this program from this machine whose process is gone.
    // `mark` is ".kavrino-<host>-", the part of the name that says it is ours and from this machine.
    void removeLeftovers(const std::string& mark) const {
        DIR* dir = ::opendir(dir_.c_str());
        if (!dir)
            return;
        const pid_t self = ::getpid();
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            const std::size_t at = name.rfind(mark);
            if (name.size() < 2 || name[0] != '.' || at == std::string_view::npos)
                continue;
            // "<pid>-<12 hex digits>.tmp" after the mark.
            const std::string_view rest = name.substr(at + mark.size());
            const std::size_t dash = rest.find('-');
            if (dash == std::string_view::npos || dash > 10 || rest.size() != dash + 17 ||
                rest.substr(rest.size() - 4) != ".tmp" || !isDigits(rest.substr(0, dash)) ||
                !isHexDigits(rest.substr(dash + 1, 12)))
                continue;
            const long pid = std::strtol(std::string(rest.substr(0, dash)).c_str(), nullptr, 10);
            if (pid <= 0 || pid == self || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
                continue;
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
        ::closedir(dir);
    }

    // Makes the new name itself durable; a folder that cannot be synced changes nothing here.
    void syncFolder() const {
        Fd dir(::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.valid())
            ::fsync(dir.get());
    }

    std::string outputPath_;
    mode_t mode_;
    bool unnamed_;
    std::string dir_;
    std::string path_; // empty while the file has no name
    Fd file_;
};

// The process's umask, read where the kernel shows it: setting and restoring it would race with threads.
mode_t currentUmask() {
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return static_cast<mode_t>(mask & 0777);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask & 0777;
}

// Creates and removes a hidden file whose name holds `part`: 0 when the disk takes such a name, else why not.
int probeName(const std::string& folder, const std::string& part) {
    const std::string probe = folder + "." + part + ".kavrino-" + std::to_string(::getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return errno == EEXIST ? 0 : errno;
    ::close(fd);
    ::unlink(probe.c_str());
    return 0;
}

// What stands in the way of the output name before the run reads a byte; Written when nothing does.
CryptFileResult checkOutputName(const std::string& outputPath) {
    const std::size_t slash = outputPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : outputPath.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? outputPath : outputPath.substr(slash + 1);
    struct stat info {};
    if (!name.empty() && ::lstat(outputPath.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return {CryptFileStatus::OutputIsFolder, EISDIR};
        if (S_ISLNK(info.st_mode) && ::stat(outputPath.c_str(), &info) != 0)
            return {CryptFileStatus::OutputDangling, errno};
        if (S_ISDIR(info.st_mode))
            return {CryptFileStatus::OutputIsFolder, EISDIR};
        return {CryptFileStatus::OutputTaken, EEXIST};
    }
    struct statvfs disk {};
    if (name.empty() || ::statvfs(folder.empty() ? "." : folder.c_str(), &disk) != 0)
        return {}; // the temporary's creation tells what is wrong with the folder
    const std::size_t most = disk.f_namemax > 0 ? static_cast<std::size_t>(disk.f_namemax) : 255;
    if (name.size() > most)
        return {CryptFileStatus::OutputNameTooLong, static_cast<int>(most)};
    // A disk may refuse characters (FAT: ':', '?', '"', a line break...): a name holding them all tells.
    const std::size_t room = most > 24 ? most - 24 : 1;
    for (std::size_t at = 0; at < name.size();) {
        // Pieces end between characters: half a character would be refused where the whole is not.
        std::size_t end = std::min(name.size(), at + room);
        while (end < name.size() && end > at + 1 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            --end;
        const int error = probeName(folder, name.substr(at, end - at));
        if (error == EPERM || error == EINVAL || error == EILSEQ || error == ENAMETOOLONG)
            return {CryptFileStatus::OutputNameRefused, error};
        at = end;
    }
    return {};
}

// The bar and label as a byte-by-byte run shows them, written to the observer only on change.
class Progress {
public:
    Progress(CryptFileObserver& observer, uint64_t total) : observer_(observer), total_(total) {}

    void start() {
        observer_.showBar(true);
        observer_.setBarWidth(width_);
        observer_.setPercentText(label_);
    }

    // The state after `done` bytes: the bar at floor(280 * done / n), the label at the percentage of
    // the width one byte earlier (the first byte sees the starting width 1).
    void show(uint64_t done) {
        if (done == 0)
            return;
        const int width = widthAfter(done);
        const int previous = done == 1 ? 1 : widthAfter(done - 1);
        std::string label = std::to_string(previous * 100 / kFullBar) + "%";
        if (width != width_) {
            width_ = width;
            observer_.setBarWidth(width);
        }
        if (label != label_) {
            label_ = std::move(label);
            observer_.setPercentText(label_);
        }
    }

    void finish() {
        observer_.showBar(false);
        if (label_ != "0%") {
            label_ = "0%";
            observer_.setPercentText(label_);
        }
    }

private:
    int widthAfter(uint64_t done) const { return static_cast<int>(done * kFullBar / total_); }

    CryptFileObserver& observer_;
    uint64_t total_;
    int width_ = 1;
    std::string label_ = "0%";
};

} // namespace

CryptFileResult CryptFile(const std::string& inputPath, const std::string& outputPath, std::string_view keyword,
                          bool encrypt, CryptFileObserver& observer) {
    return CryptFile(inputPath, outputPath, keyword, encrypt, observer, CryptFileOptions{});
}

CryptFileResult CryptFile(const std::string& inputPath, const std::string& outputPath, std::string_view keyword,
                          [[maybe_unused]] bool encrypt, CryptFileObserver& observer, const CryptFileOptions& options) {
    using Clock = std::chrono::steady_clock;
    const unsigned char key = keyByte(keyword);

    // Opening a pipe or a device could wait for ever or never end; only a regular file is read.
    Fd input(::open(inputPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!input.valid())
        return {CryptFileStatus::InputUnreadable, errno};
    struct stat info {};
    if (::fstat(input.get(), &info) != 0)
        return {CryptFileStatus::InputUnreadable, errno};
    if (!S_ISREG(info.st_mode))
        return {CryptFileStatus::InputNotFile, S_ISDIR(info.st_mode) ? EISDIR : 0};
    const uint64_t total = static_cast<uint64_t>(info.st_size);

    if (const CryptFileResult refused = checkOutputName(outputPath); !refused)
        return refused;
    TempFile output(outputPath, info.st_mode & 0777 & ~currentUmask(), options.unnamedTemporary);
    if (const int error = output.create())
        return {CryptFileStatus::OutputNotMade, error};

    const std::size_t blockBytes = std::max<std::size_t>(1, options.blockBytes);
    const std::size_t bufferBytes =
        static_cast<std::size_t>(std::min<uint64_t>(blockBytes, std::max<uint64_t>(total, 1)));
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[bufferBytes]);

    Progress progress(observer, total);
    progress.start();

    const auto endRun = [&](CryptFileResult result) {
        if (!result)
            output.discard();
        input.reset();
        progress.finish();
        return result;
    };
    const auto readFailure = [](int error) {
        return error < 0 ? CryptFileResult{CryptFileStatus::InputChanged, 0}
                         : CryptFileResult{CryptFileStatus::InputUnreadable, error};
    };

    observer.yield();
    if (!observer.running())
        return endRun({CryptFileStatus::Stopped, 0});

    uint64_t done = 0;
    auto sliceStart = Clock::now();
    while (done < total) {
        const auto blockStart = Clock::now();
        const std::size_t len = static_cast<std::size_t>(std::min<uint64_t>(blockBytes, total - done));
        // Output bytes done .. done+len-1 come, reversed, from the input bytes just before n-done.
        if (const int error = readFully(input.get(), buffer.get(), len, total - done - len))
            return endRun(readFailure(error));
        reverseXor(buffer.get(), len, key);
        if (const int error = writeFully(output.fd(), buffer.get(), len))
            return endRun({CryptFileStatus::OutputNotWritten, error});
#ifdef __linux__
        // Start writing this block to the disk now, so that the flush at the end has little left to wait for
        // while the window cannot yield.
        ::sync_file_range(output.fd(), static_cast<off_t>(done), static_cast<off_t>(len), SYNC_FILE_RANGE_WRITE);
#endif
        done += len;
        if (done == total)
            break;

        // Yield when the next block would end the slice, so that no stretch of work runs much past it.
        const auto now = Clock::now();
        if ((now - sliceStart) + (now - blockStart) >= options.slice) {
            progress.show(done);
            observer.yield();
            if (!observer.running())
                return endRun({CryptFileStatus::Stopped, 0});
            sliceStart = Clock::now();
        }
    }
    // A file that grew meanwhile would be transformed only in part.
    if (::fstat(input.get(), &info) != 0)
        return endRun({CryptFileStatus::InputUnreadable, errno});
    if (static_cast<uint64_t>(info.st_size) != total)
        return endRun({CryptFileStatus::InputChanged, 0});
    progress.show(total);
    return endRun(output.commit());
}

} // namespace kavrino::engine
