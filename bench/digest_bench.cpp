// Digest and whole-file transform throughput, each against its reference measured in the same run.
//
//   bench_digest hash            MD5 vs OpenSSL, CRC-32 vs zlib, CRC-16 and CRC-24 vs our CRC-32
//   bench_digest crypt DIR       CryptFile vs dd on a 256 MiB file in DIR; peak RSS at 16 MiB and 1 GiB
//   bench_digest all DIR         both
#include <kavrino/engine.h>

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The environment passed on to every program started by posix_spawnp.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace engine = kavrino::engine;

constexpr std::size_t kMiB = std::size_t{1} << 20;
// Set false by report() at the first missed target and read at the end of main() for the exit
// status.
bool allMet = true;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Returns the fastest of the runs, which is the least disturbed by other load.
template <typename F> double bestSeconds(int runs, F&& f) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        f();
        best = std::min(best, seconds(Clock::now() - t0));
    }
    return best;
}

void report(const char* what, double ratio, double target, bool atMost) {
    // atMost chooses the direction: a time ratio must stay at or under the target, a throughput
    // ratio must reach it.
    const bool met = atMost ? ratio <= target : ratio >= target;
    allMet = allMet && met;
    std::printf("  %-46s %6.3f  (target %s %.2f)  %s\n", what, ratio, atMost ? "<=" : ">=", target,
                met ? "ok" : "MISSED");
}

// Each measured call stores its result here; a volatile write cannot be dropped, so the timed work
// is not optimised away.
volatile std::size_t sink;

void hashBench() {
    // 16 MiB filled from a fixed seed, so every run hashes the same bytes.
    std::string data(16 * kMiB, '\0');
    std::mt19937_64 rng(1);
    for (std::size_t i = 0; i + 8 <= data.size(); i += 8) {
        const uint64_t v = rng();
        std::memcpy(data.data() + i, &v, 8);
    }
    // Throughput in decimal megabytes per second: bytes divided by seconds divided by a million.
    const auto mb = [&](double s) { return static_cast<double>(data.size()) / s / 1e6; };
    constexpr int kRuns = 9;

    // Interleave each pair so that clock changes hit both sides alike.
    double ours = 1e300, ref = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        ours = std::min(ours, bestSeconds(1, [&] { sink = engine::MD5String(data).size(); }));
        ref = std::min(ref, bestSeconds(1, [&] {
                           unsigned char md[EVP_MAX_MD_SIZE];
                           unsigned int len = 0;
                           EVP_Digest(data.data(), data.size(), md, &len, EVP_md5(), nullptr);
                           sink = len;
                       }));
    }
    std::printf("MD5 on 16 MiB: ours %.0f MB/s, OpenSSL %.0f MB/s\n", mb(ours), mb(ref));
    // Dividing the reference time by ours gives our throughput as a share of OpenSSL's; 0.9 means
    // at least 90 percent of its speed.
    report("MD5String / OpenSSL MD5 throughput", ref / ours, 0.9, false);

    double crc32 = 1e300, zlib = 1e300, crc16 = 1e300, crc24 = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        crc32 = std::min(crc32, bestSeconds(1, [&] { sink = engine::CRC32String(data).size(); }));
        zlib = std::min(zlib, bestSeconds(1, [&] {
                            sink = crc32_z(0L, reinterpret_cast<const Bytef*>(data.data()), data.size());
                        }));
        crc16 = std::min(crc16, bestSeconds(1, [&] { sink = engine::CRC16String(data).size(); }));
        crc24 = std::min(crc24, bestSeconds(1, [&] { sink = engine::CRC24String(data).size(); }));
    }
    std::printf("CRC on 16 MiB: CRC-32 %.0f MB/s, zlib crc32 %.0f MB/s, CRC-16 %.0f MB/s, CRC-24 %.0f MB/s\n",
                mb(crc32), mb(zlib), mb(crc16), mb(crc24));
    report("CRC32String / zlib crc32 throughput", zlib / crc32, 1.0, false);
    // The CRC-16 and CRC-24 are measured against our own CRC-32: they pass at half its throughput
    // or better.
    report("CRC16String / CRC32String throughput", crc32 / crc16, 0.5, false);
    report("CRC24String / CRC32String throughput", crc32 / crc24, 0.5, false);
}

class QuietObserver : public engine::CryptFileObserver {
public:
    void showBar(bool) override {}
    void setBarWidth(int) override {}
    void setPercentText(const std::string&) override {}
    void yield() override {}
    // Always reports running, so a file run is never cancelled from here.
    bool running() override { return true; }
};

bool makeFile(const std::string& path, std::size_t bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::vector<char> block(kMiB);
    std::mt19937_64 rng(2);
    for (std::size_t done = 0; done < bytes; done += block.size()) {
        for (std::size_t i = 0; i + 8 <= block.size(); i += 8) {
            const uint64_t v = rng();
            std::memcpy(block.data() + i, &v, 8);
        }
        // The last block is cut to the bytes still needed; for 16 MiB all sixteen blocks are full.
        if (std::fwrite(block.data(), 1, std::min(block.size(), bytes - done), f) == 0)
            break;
    }
    return std::fclose(f) == 0;
}

// Runs a program and waits; with `output`, its standard output is collected there.
bool run(const std::vector<std::string>& args, std::string* output = nullptr) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output) {
        if (pipe(pipeFds) != 0)
            return false;
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        // The child's standard output goes to the pipe's write end, and its copy of the read end
        // is closed.
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    }
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output) {
        // The parent closes its write end before reading, so read() returns end of file once the
        // child exits; the output is drained before waitpid so a child filling the pipe cannot
        // stall.
        close(pipeFds[1]);
        char buf[256];
        ssize_t r;
        while ((r = read(pipeFds[0], buf, sizeof buf)) > 0)
            output->append(buf, static_cast<std::size_t>(r));
        close(pipeFds[0]);
    }
    if (spawned != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    // Success only when the program exited normally with status 0; a signal or non-zero status is
    // a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// This process's own peak resident size in KiB. Unlike the rusage of a spawned child, it starts afresh
// at exec and so holds nothing of the parent's memory.
long peakRssKiB() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kib = -1;
    // VmHWM is the peak resident set size; if no line matches, -1 is returned.
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1)
            break;
    std::fclose(f);
    return kib;
}

int cryptOnce(const std::string& in, const std::string& out) {
    QuietObserver observer;
    return engine::CryptFile(in, out, "bench keyword", true, observer) ? 0 : 1;
}

// A whole run in a fresh process; returns its peak RSS in KiB, or -1.
long cryptPeakRss(const std::string& self, const std::string& in, const std::string& out) {
    std::string printed;
    // The child runs this same program in crypt-once mode, which prints its own peak RSS as its
    // only output line.
    if (!run({self, "crypt-once", in, out}, &printed))
        return -1;
    // strtol returns 0 for output that is not a number; cryptBench treats 0 or less as a failed
    // run.
    return std::strtol(printed.c_str(), nullptr, 10);
}

bool cryptBench(const std::string& self, const std::string& dir) {
    const std::string in = dir + "/kavrino-bench-in", out = dir + "/kavrino-bench-out";
    const std::size_t size = 256 * kMiB;
    if (!makeFile(in, size)) {
        std::fprintf(stderr, "cannot write %s\n", in.c_str());
        return false;
    }
    double ours = 1e300, dd = 1e300;
    // dd and CryptFile alternate for five rounds, each writing to a freshly removed output file,
    // so both start from the same state.
    for (int i = 0; i < 5; ++i) {
        std::remove(out.c_str());
        dd = std::min(dd, bestSeconds(1, [&] {
                          if (!run({"dd", "if=" + in, "of=" + out, "bs=1M", "status=none"}))
                              std::abort();
                      }));
        std::remove(out.c_str());
        ours = std::min(ours, bestSeconds(1, [&] {
                            if (cryptOnce(in, out) != 0)
                                std::abort();
                        }));
    }
    std::remove(out.c_str());
    std::printf("CryptFile on 256 MiB in %s: ours %.1f ms, dd bs=1M %.1f ms\n", dir.c_str(), ours * 1e3, dd * 1e3);
    // CryptFile may take at most 1.25 times as long as dd copying the same file.
    report("CryptFile time / dd time", ours / dd, 1.25, true);

    // Peak memory of a whole run in a fresh process, small file against a large one.
    const long small = makeFile(in, 16 * kMiB) ? cryptPeakRss(self, in, out) : -1;
    std::remove(out.c_str());
    const long large = makeFile(in, 1024 * kMiB) ? cryptPeakRss(self, in, out) : -1;
    std::remove(out.c_str());
    std::remove(in.c_str());
    if (small <= 0 || large <= 0) {
        std::fprintf(stderr, "a CryptFile run failed\n");
        return false;
    }
    std::printf("CryptFile peak RSS: 16 MiB file %.1f MiB, 1 GiB file %.1f MiB\n", small / 1024.0, large / 1024.0);
    // Growth of peak RSS from a 16 MiB to a 1 GiB file must stay at or under 16 MiB.
    report("peak RSS at 1 GiB - at 16 MiB (MiB)", (large - small) / 1024.0, 16.0, true);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    // The child mode started by cryptPeakRss: one run, then its peak RSS on standard output.
    if (mode == "crypt-once" && argc == 4) {
        const int status = cryptOnce(argv[2], argv[3]);
        std::printf("%ld\n", peakRssKiB());
        return status;
    }
    if (mode == "hash") {
        hashBench();
    } else if ((mode == "crypt" || mode == "all") && argc == 3) {
        if (mode == "all")
            hashBench();
        // argv[0] is passed as the program to start again; posix_spawnp searches the PATH when it
        // has no slash.
        if (!cryptBench(argv[0], argv[2]))
            return 2;
    } else {
        std::fprintf(stderr, "usage: %s hash | crypt DIR | all DIR\n", argv[0]);
        return 2;
    }
    std::printf(allMet ? "all targets met\n" : "some targets MISSED\n");
    // Exit status 0 when every target was met and 1 otherwise; usage errors and failed runs exit
    // with 2 above.
    return allMet ? 0 : 1;
}
