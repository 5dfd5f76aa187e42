// Writes keys "<prefix>1" .. "<prefix><count>" (each with its own number as value) to section "Race" of a settings
// file, one write each, as fast as it can; starts once the start file exists, so that two copies write at once.
// Exit status 0 when every write reached the file.
#include <kavrino/toolkit/platform/ini_settings.h>

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 5) {
        return 2;
    }
    QCoreApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    const int count = std::atoi(argv[3]);
    const QString start = QString::fromLocal8Bit(argv[4]);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!QFile::exists(start)) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return 3;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kavrino::toolkit::IniSettings settings(path);
    int failed = 0;
    for (int n = 1; n <= count; ++n) {
        settings.write(QStringLiteral("Race"), prefix + QString::number(n), QString::number(n));
        failed += settings.lastWriteOk() ? 0 : 1;
    }
    return failed == 0 ? 0 : 1;
}
