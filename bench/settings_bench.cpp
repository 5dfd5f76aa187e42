// bench_settings: reading a setting as the windows do (Crypto Message reads the group key before every call)
// against parsing the settings file once. A file just under the 1 MiB limit; 10000 reads of an unchanged file
// must cost less than one parse of it (target: ratio <= 1). Prints the ratio, "ok" or "MISSED"; exit 1 when
// missed.
#include <kavrino/toolkit/system.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

} // namespace

int main() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Kavrino.conf"));
    QByteArray text = "[CM]\nPK=\"group key\"\n[Filler]\n";
    for (int i = 0; text.size() < (1 << 20) - 200; ++i) {
        text += "K" + QByteArray::number(i) + "=\"" + QByteArray(60, 'v') + "\"\n";
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 2;
    }
    file.close();

    double parse = 1e9, reads = 1e9;
    for (int round = 0; round < 5; ++round) {
        kavrino::toolkit::IniSettings store(path);
        auto start = Clock::now();
        if (store.read(QStringLiteral("CM"), QStringLiteral("PK"), QStringLiteral("0")) != u"group key") {
            std::fprintf(stderr, "the file did not read\n");
            return 2;
        }
        parse = std::min(parse, seconds(Clock::now() - start));
        start = Clock::now();
        for (int i = 0; i < 10000; ++i) {
            store.read(QStringLiteral("CM"), QStringLiteral("PK"), QStringLiteral("0"));
        }
        reads = std::min(reads, seconds(Clock::now() - start));
        if (store.loads() != 1) {
            std::fprintf(stderr, "the file was parsed %d times\n", store.loads());
            return 1;
        }
    }
    const double ratio = reads / parse;
    std::printf("settings: one parse of %lld bytes %.2f ms, 10000 reads %.2f ms\n", static_cast<long long>(text.size()),
                parse * 1e3, reads * 1e3);
    std::printf("10000 reads / one parse: %.3f (target <= 1) %s\n", ratio, ratio <= 1.0 ? "ok" : "MISSED");
    return ratio <= 1.0 ? 0 : 1;
}
