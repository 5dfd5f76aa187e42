// One whole run of the Password Generator as a process: a hidden window draws COUNT distinct "Brute Force"
// passwords of LENGTH characters from the 62 letters and digits with the program's random source and writes
// them to standard output, one per line. bench/run-passwords.sh times it against pwgen.
#include <kavrino/tools/FormUtama.h>
#include <kavrino/tools/Links.h>

#include <kavrino/toolkit/platform/system_random.h>
#include <kavrino/toolkit/testing/doubles.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class NoNavigator : public kavrino::tools::Navigator {
public:
    void showSaveAs() override {}
    void showOpenFile() override {}
};

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 9999;
    const int length = argc > 2 ? std::atoi(argv[2]) : 16;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);

    kavrino::toolkit::testing::FakeServices others; // nothing but the random source is used by a run
    kavrino::toolkit::SystemRandom random;
    const kavrino::toolkit::Services services{
        others.dialogs, others.clock, random, others.settings, others.editor, others.desktop, others.windowShapes};
    NoNavigator navigator;
    kavrino::tools::FormUtama form(services, navigator);
    form.PassText[0]->setText(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"));
    form.txtLength->setText(QString::number(length));
    form.txtResult->setText(QString::number(count));
    form.OptType->setValue(1, true);
    form.cmdGenerate->click();

    std::string out;
    out.reserve(static_cast<std::size_t>(count) * static_cast<std::size_t>(length + 1));
    for (int i = 0; i < form.List1->count(); ++i) {
        out += form.List1->item(i)->text().toStdString();
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (form.List1->count() != count || !others.dialogs.shown.empty()) {
        std::fprintf(stderr, "bench_passwords: %d passwords instead of %d\n", form.List1->count(), count);
        return 1;
    }
    return 0;
}
