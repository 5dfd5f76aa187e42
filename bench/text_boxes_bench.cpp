// Long texts in Crypto Message's boxes: the time from "Generate!" until the result is laid out and painted (in
// place of an earlier result of the same size), for plaintexts of 64 KiB, 256 KiB and 1 MiB in both formats, and from a
// paste of 1 MiB of letter text into "Ciphertext :" until it is painted; then the slowest repaint while the user
// scrolls the 1 MiB results. Targets: at most 1 s at 1 MiB, 1 MiB / 256 KiB at most 5 (linear growth), a scroll step
// within 100 ms. Each is measured as the thread's CPU time, so that other processes on a shared machine count little
// (the wall time is printed beside it); the best of the rounds counts. Exits 1 when a target is missed.
#include <kavrino/engine/cinderfall.h>
#include <kavrino/engine/cipher.h>
#include <kavrino/toolkit/convert.h>
#include <kavrino/toolkit/testing/doubles.h>
#include <kavrino/tools/FormMessage.h>
#include <kavrino/tools/Links.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include <time.h>

using namespace kavrino;

namespace {

constexpr int Rounds = 5;
constexpr double MaxSeconds = 1.0;
constexpr double MaxGrowth = 5.0;
constexpr double MaxScrollSeconds = 0.1;

class NoNavigator : public tools::Navigator {
public:
    void showSaveAs() override {}
    void showOpenFile() override {}
};

// Prose-like text: words of 1 to 10 letters between blanks, a line break now and then.
std::string plaintext(std::size_t size) {
    std::mt19937 random(7);
    std::string text;
    text.reserve(size);
    while (text.size() < size) {
        const int word = 1 + static_cast<int>(random() % 10);
        for (int i = 0; i < word; ++i) {
            text.push_back(static_cast<char>('a' + random() % 26));
        }
        text += random() % 12 == 0 ? "\r\n" : " ";
    }
    text.resize(size);
    return text;
}

// Lays out and paints the box now, as the event loop would show it.
void show(toolkit::MultiLineTextBox* box) {
    QApplication::processEvents();
    box->viewport()->repaint();
}

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU and wall time of one piece of work, the best of several.
struct Timing {
    double cpu = 1e9;
    double wall = 1e9;

    template <typename F> void run(F&& work) {
        QElapsedTimer timer;
        timer.start();
        const double start = cpuSeconds();
        work();
        cpu = std::min(cpu, cpuSeconds() - start);
        wall = std::min(wall, static_cast<double>(timer.nsecsElapsed()) * 1e-9);
    }
};

// The slowest of 20 scroll steps through the box, each repainted.
double slowestScroll(toolkit::MultiLineTextBox* box) {
    QScrollBar* bar = box->verticalScrollBar();
    double slowest = 0;
    for (int i = 1; i <= 20; ++i) {
        Timing step;
        step.run([&] {
            bar->setValue(bar->maximum() * i / 20);
            show(box);
        });
        slowest = std::max(slowest, step.cpu);
    }
    return slowest;
}

bool report(const char* what, double value, double limit, const char* unit) {
    const bool ok = value <= limit;
    std::printf("  %-52s %8.3f %s  (target <= %.1f %s)  %s\n", what, value, unit, limit, unit, ok ? "ok" : "MISSED");
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    toolkit::testing::FakeServices fakes;
    NoNavigator navigator;
    tools::FormMessage form(fakes.services(), navigator);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the window did not show\n");
        return 2;
    }
    const char* formats[] = {"Standard", "Cinderfall"};
    const std::size_t sizes[] = {64U << 10, 256U << 10, 1U << 20};
    Timing best[2][3];
    double scroll[2] = {0, 0};
    for (int format = 0; format < 2; ++format) {
        for (int s = 0; s < 3; ++s) {
            const QString text = toolkit::fromAnsi(plaintext(sizes[s]));
            form.optJenis->setValue(0, true);
            form.OptType->setValue(format, true);
            form.txtPlain->setText(text);
            show(form.txtPlain);
            // Every timed click replaces a result of the same size, as a second "Generate!" does.
            form.cmdEncrypt->click();
            show(form.txtResult);
            for (int round = 0; round < Rounds; ++round) {
                best[format][s].run([&] {
                    form.cmdEncrypt->click();
                    show(form.txtResult);
                });
            }
            if (s == 2) {
                scroll[format] = slowestScroll(form.txtResult);
            }
        }
    }

    // 1 MiB of letters: the Cinderfall text of a 512 KiB plaintext.
    const QString letters =
        toolkit::fromAnsi(engine::CinderfallEncode(engine::EncryptMessage(plaintext(512U << 10), "", 0, "0")));
    Timing paste;
    double pasteScroll = 0;
    for (int round = 0; round < Rounds; ++round) {
        form.optJenis->setValue(1, true);
        form.OptType->setValue(1, true);
        auto* data = new QMimeData;
        data->setText(letters);
        QGuiApplication::clipboard()->setMimeData(data);
        show(form.txtPlain);
        paste.run([&] {
            QTest::keyClick(form.txtPlain, Qt::Key_V, Qt::ControlModifier);
            show(form.txtPlain);
        });
        if (form.txtPlain->text() != letters) {
            std::fprintf(stderr, "the paste lost text\n");
            return 2;
        }
    }
    pasteScroll = slowestScroll(form.txtPlain);

    std::printf("Crypto Message, from \"Generate!\" to the result painted, best of %d, CPU (wall) time\n", Rounds);
#ifndef NDEBUG
    std::printf("note: an unoptimised build; the figures only mean something in a Release build\n");
#endif
    bool ok = true;
    for (int format = 0; format < 2; ++format) {
        std::printf("  %-10s", formats[format]);
        for (int s = 0; s < 3; ++s) {
            std::printf("  %4zu KiB %6.1f (%6.1f) ms", sizes[s] >> 10, best[format][s].cpu * 1e3,
                        best[format][s].wall * 1e3);
        }
        std::printf("\n");
    }
    for (int format = 0; format < 2; ++format) {
        const std::string name = std::string(formats[format]);
        ok &= report((name + ": 1 MiB").c_str(), best[format][2].cpu, MaxSeconds, "s");
        ok &= report((name + ": growth 1 MiB / 256 KiB").c_str(), best[format][2].cpu / best[format][1].cpu, MaxGrowth,
                     "x");
        ok &= report((name + ": slowest scroll step, 1 MiB result").c_str(), scroll[format], MaxScrollSeconds, "s");
    }
    std::printf("  paste of 1 MiB letters: %.1f (%.1f) ms\n", paste.cpu * 1e3, paste.wall * 1e3);
    ok &= report("paste of 1 MiB letters into \"Ciphertext :\"", paste.cpu, MaxSeconds, "s");
    ok &= report("slowest scroll step, 1 MiB letters", pasteScroll, MaxScrollSeconds, "s");
    return ok ? 0 : 1;
}
