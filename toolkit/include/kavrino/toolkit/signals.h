// The signals that ask a desktop program to end (SIGTERM at logout or from kill, SIGHUP when its terminal goes,
// SIGINT for Ctrl+C), turned into a Qt signal on the user-interface thread, so that the program can end in order.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace kavrino::toolkit {

// While one lives, SIGTERM, SIGHUP and SIGINT no longer end the process; each emits received() instead, once
// the event loop runs. One at a time; the previous handling comes back when it goes.
class EndSignals : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;

signals:
    void received(int signalNumber);

private:
    void drain();
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace kavrino::toolkit
