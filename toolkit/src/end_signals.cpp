#include <kavrino/toolkit/end_signals.h>

#include <QSocketNotifier>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace kavrino::toolkit {

namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGHUP, SIGINT};

// The pipe's write end, for the handler; -1 while no watcher lives.
volatile sig_atomic_t writeEnd = -1;
int readEnd = -1;
std::array<struct sigaction, kSignals.size()> previous{};
volatile sig_atomic_t endsAtOnce = 0;
volatile sig_atomic_t signalled = 0;
// When the first signal came, in nanoseconds of the monotonic clock.
std::atomic<std::int64_t> firstSignalAt{0};
// Signals closer than this to the first are one request: a logout sends SIGTERM and SIGHUP together, and the
// ordered end of the first must not be cut short by its companion.
constexpr std::int64_t kSameRequestNs = 1'000'000'000;

// The folder of the file run under way, open for the handler; -1 when no run goes on.
std::atomic<int> runFolder{-1};
// What a file run's hidden temporary holds before its "<12 hex digits>.tmp": ".kavrino-<host>-<pid>-", the part
// that tells this program, this machine and this process (the whole name is ".<output name>" and that).
char runMark[96] = {};
std::size_t runMarkLength = 0;

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// Written as the file run writes it: this machine's name, its letters, digits and dots kept, the rest '_'.
std::string hostTag() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') {
        return "host";
    }
    std::string tag;
    for (const char* c = name; *c != '\0' && tag.size() < 32; ++c) {
        const bool kept = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '.';
        tag += kept ? *c : '_';
    }
    return tag;
}

// From here on only what is safe in a signal handler.

bool isRunTemporary(const char* name) {
    const std::size_t length = std::strlen(name);
    constexpr std::size_t kTail = 12 + 4; // "<12 hex digits>.tmp"
    if (name[0] != '.' || length < 1 + runMarkLength + kTail) {
        return false;
    }
    const char* tail = name + length - kTail;
    for (int i = 0; i < 12; ++i) {
        if (!isHexDigit(tail[i])) {
            return false;
        }
    }
    return std::memcmp(tail + 12, ".tmp", 4) == 0 && std::memcmp(tail - runMarkLength, runMark, runMarkLength) == 0;
}

// Raw directory reads: opendir and readdir may allocate.
void removeRunTemporaries() {
    const int folder = runFolder.load();
    if (folder < 0 || runMarkLength == 0 || ::lseek(folder, 0, SEEK_SET) < 0) {
        return;
    }
    alignas(struct dirent64) char buffer[4096];
    ssize_t n = 0;
    while ((n = ::getdents64(folder, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
            if (isRunTemporary(entry->d_name)) {
                ::unlinkat(folder, entry->d_name, 0);
            }
            at += entry->d_reclen;
        }
    }
}

std::int64_t monotonicNs() {
    struct timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// One write of one byte, errno kept; or, for a second signal where that is asked, the end at once.
void onSignal(int number) {
    const int saved = errno;
    const std::int64_t now = monotonicNs();
    if (endsAtOnce && signalled && now - firstSignalAt.load() >= kSameRequestNs) {
        removeRunTemporaries();
        ::_exit(128 + number);
    }
    if (!signalled) {
        firstSignalAt.store(now);
        signalled = 1;
    }
    const unsigned char byte = static_cast<unsigned char>(number);
    if (writeEnd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    }
    errno = saved;
}

} // namespace

EndSignals::EndSignals(Second second, QObject* parent) : QObject(parent) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    const std::string mark = ".kavrino-" + hostTag() + '-' + std::to_string(::getpid()) + '-';
    runMarkLength = std::min(mark.size(), sizeof runMark);
    std::memcpy(runMark, mark.data(), runMarkLength);
    signalled = 0;
    endsAtOnce = second == Second::EndsAtOnce ? 1 : 0;
    readEnd = ends[0];
    writeEnd = ends[1];
    notifier_ = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::drain);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &action, &previous[i]);
    }
}

EndSignals::~EndSignals() {
    setRunOutput({});
    if (!notifier_) {
        return;
    }
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &previous[i], nullptr);
    }
    endsAtOnce = 0;
    const int write = writeEnd;
    writeEnd = -1;
    ::close(write);
    ::close(readEnd);
    readEnd = -1;
}

void EndSignals::setRunOutput(const std::string& outputPath) {
    runOutput_ = outputPath;
    int folder = -1;
    if (!outputPath.empty()) {
        const std::size_t slash = outputPath.rfind('/');
        const std::string path = slash == std::string::npos ? "." : slash == 0 ? "/" : outputPath.substr(0, slash);
        folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    const int before = runFolder.exchange(folder);
    if (before >= 0) {
        ::close(before);
    }
}

void EndSignals::drain() {
    unsigned char bytes[64];
    ssize_t n = 0;
    while ((n = ::read(readEnd, bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            emit received(bytes[i]);
        }
    }
}

} // namespace kavrino::toolkit
