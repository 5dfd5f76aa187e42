// A Crypto File run held up for good: it writes its output under a hidden temporary name (as on a disk without
// nameless files), then blocks outside the event loop after its first slice, as on a disk that stopped
// answering. The program's end signals are armed as the program arms them. Prints "running" once held.
// Arguments: input path, output path.
#include <kavrino/engine/filecrypt.h>
#include <kavrino/toolkit/end_signals.h>

#include <QCoreApplication>

#include <cstdio>

#include <unistd.h>

namespace {

class HeldRun final : public kavrino::engine::CryptFileObserver {
public:
    void showBar(bool) override {}
    void setBarWidth(int) override {}
    void setPercentText(const std::string&) override {}
    void yield() override {
        if (++yields_ < 2) {
            return;
        }
        std::puts("running");
        std::fflush(stdout);
        for (;;) {
            ::pause();
        }
    }
    bool running() override { return true; }

private:
    int yields_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    QCoreApplication app(argc, argv);
    kavrino::toolkit::EndSignals endSignals(kavrino::toolkit::EndSignals::Second::EndsAtOnce);
    endSignals.setRunOutput(argv[2]);
    kavrino::engine::CryptFileOptions options;
    options.unnamedTemporary = false;
    options.blockBytes = 4096;
    options.slice = {};
    HeldRun run;
    const kavrino::engine::CryptFileResult result =
        kavrino::engine::CryptFile(argv[1], argv[2], "key", true, run, options);
    return result ? 0 : 1;
}
