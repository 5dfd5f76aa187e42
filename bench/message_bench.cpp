// Standard format speed: encrypting 16 MiB and writing it as Standard text, and the way back, each against
// Base64Encode alone on the same 16 MiB, measured side by side in one run. Exits 1 when a ratio exceeds 4.
#include <kavrino/engine.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

using namespace kavrino::engine;

namespace {

constexpr std::size_t TextSize = 16U << 20;
constexpr int Rounds = 7;
constexpr double Limit = 4.0;

template <typename F> double seconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main() {
    std::string text(TextSize, '\0');
    std::mt19937 random(2024);
    for (auto& c : text) {
        c = static_cast<char>(1 + random() % 255);
    }
    const std::string key = "Secret-Key 123!";
    const std::string groupKey = "Group-key-20-chars!!";

    std::string standard = Base64Encode(HexToBytes(EncryptMessage(text, key, 0, groupKey)));
    std::string back;
    std::size_t sink = 0;
    double base64 = 1e9;
    double encrypt = 1e9;
    double decrypt = 1e9;
    // Interleaved rounds, best of each: the three see the same machine load.
    for (int round = 0; round < Rounds; ++round) {
        base64 = std::min(base64, seconds([&] { sink += Base64Encode(text).size(); }));
        encrypt = std::min(
            encrypt, seconds([&] { standard = Base64Encode(HexToBytes(EncryptMessage(text, key, 0, groupKey))); }));
        decrypt = std::min(
            decrypt, seconds([&] { back = DecryptMessage(BytesToHex(Base64Decode(standard)), key, 0, groupKey); }));
    }
    if (back != text) {
        std::fprintf(stderr, "the way back gave other text\n");
        return 2;
    }

    const double mib = static_cast<double>(TextSize) / (1U << 20);
    std::printf("16 MiB text, best of %d rounds (%zu)\n", Rounds, sink % 2);
#ifndef NDEBUG
    std::printf("note: built without optimisation; the ratios only mean something in a Release build\n");
#endif
    std::printf("  Base64Encode alone              %8.1f ms  %7.1f MiB/s\n", base64 * 1e3, mib / base64);
    std::printf("  encrypt + Standard text         %8.1f ms  %7.1f MiB/s  ratio %.2f (limit %.0f)\n", encrypt * 1e3,
                mib / encrypt, encrypt / base64, Limit);
    std::printf("  Standard text + decrypt         %8.1f ms  %7.1f MiB/s  ratio %.2f (limit %.0f)\n", decrypt * 1e3,
                mib / decrypt, decrypt / base64, Limit);
    const bool within = encrypt / base64 <= Limit && decrypt / base64 <= Limit;
    std::printf("%s\n", within ? "within the limit" : "OVER THE LIMIT");
    return within ? 0 : 1;
}
