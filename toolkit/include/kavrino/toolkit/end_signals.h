// The signals that ask a desktop program to end (SIGTERM at logout or from kill, SIGHUP when its terminal goes,
// SIGINT for Ctrl+C), turned into a Qt signal on the user-interface thread, so that the program can end in order.
#pragma once

#include <QObject>

#include <string>

class QSocketNotifier;

namespace kavrino::toolkit {

// While one lives, SIGTERM, SIGHUP and SIGINT no longer end the process; each emits received() instead, once
// the event loop runs. One at a time; the previous handling comes back when it goes.
class EndSignals : public QObject {
    Q_OBJECT
public:
    enum class Second {
        Received,   // every signal is received()
        EndsAtOnce, // a second signal ends the process at once (exit status 128 + its number), without waiting
                    // for the event loop: the ordered end of the first may be held up, or the loop blocked. One
                    // within a second of the first is its companion (a logout sends SIGTERM and SIGHUP together)
                    // and is only received().
    };

    explicit EndSignals(Second second = Second::Received, QObject* parent = nullptr);
    ~EndSignals() override;

    // The output path of the file run under way, "" when none. An end at once first removes the run's named
    // temporary beside it (where the disk has no nameless files); a nameless one goes with the process.
    void setRunOutput(const std::string& outputPath);
    const std::string& runOutput() const { return runOutput_; }

signals:
    void received(int signalNumber);

private:
    void drain();
    QSocketNotifier* notifier_ = nullptr;
    std::string runOutput_;
};

} // namespace kavrino::toolkit
