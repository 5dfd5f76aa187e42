// Standard text speed: encrypting 16 MiB and writing it as Standard text, and the way back, each against
// Base64Encode alone on the same 16 MiB, measured side by side in one run. Exits 1 when a ratio of the one-pass
// functions exceeds 4; the step-by-step composition is printed beside them.
#include <kavrino/engine.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>

using namespace kavrino::engine;

namespace {

constexpr std::size_t TextSize = 16U << 20;
constexpr int Rounds = 9;
constexpr double Limit = 4.0;

// Thread CPU time: other processes on a shared machine do not count, page faults do.
double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Timing {
    const char* name;
    double best = 1e9;

    template <typename F> void run(F&& f) {
        const double start = cpuSeconds();
        f();
        best = std::min(best, cpuSeconds() - start);
    }
};

} // namespace

int main() {
    std::string text(TextSize, '\0');
    std::mt19937 random(2024);
    for (auto& c : text) {
        c = static_cast<char>(1 + random() % 255);
    }
    const std::string key = "Secret-Key 123!";
    const std::string groupKey = "Group-key-20-chars!!";

    std::string standard = EncryptToStandard(text, key, groupKey);
    std::string back;
    std::size_t sink = 0;
    bool same = true;
    Timing base64{"Base64Encode alone"};
    Timing encrypt{"EncryptToStandard"};
    Timing decrypt{"DecryptFromStandard"};
    Timing encryptSteps{"Base64Encode(HexToBytes(EncryptMessage))"};
    Timing decryptSteps{"DecryptMessage(BytesToHex(Base64Decode))"};
    // Interleaved rounds, best of each: all of them see the same machine.
    for (int round = 0; round < Rounds; ++round) {
        base64.run([&] { sink += Base64Encode(text).size(); });
        encrypt.run([&] { standard = EncryptToStandard(text, key, groupKey); });
        decrypt.run([&] { back = DecryptFromStandard(standard, key, groupKey); });
        same = same && back == text;
        encryptSteps.run([&] { standard = Base64Encode(HexToBytes(EncryptMessage(text, key, 0, groupKey))); });
        decryptSteps.run([&] { back = DecryptMessage(BytesToHex(Base64Decode(standard)), key, 0, groupKey); });
        same = same && back == text;
    }
    if (!same) {
        std::fprintf(stderr, "the way back gave other text\n");
        return 2;
    }

    std::printf("16 MiB text, CPU time, best of %d rounds (%zu)\n", Rounds, sink % 2);
#ifndef NDEBUG
    std::printf("note: an unoptimised build; the ratios only mean something in a Release build\n");
#endif
    const double mib = static_cast<double>(TextSize) / (1U << 20);
    for (const Timing* t : {&base64, &encrypt, &decrypt, &encryptSteps, &decryptSteps}) {
        std::printf("  %-42s %7.1f ms %7.1f MiB/s  ratio %.2f\n", t->name, t->best * 1e3, mib / t->best,
                    t->best / base64.best);
    }
    const bool within = encrypt.best / base64.best <= Limit && decrypt.best / base64.best <= Limit;
    std::printf("one-pass ratios %s the limit of %.0f\n", within ? "within" : "OVER", Limit);
    return within ? 0 : 1;
}
