// The application object: an error that escapes an event handler is written to the log and the program goes on.
#pragma once

#include <QApplication>

#include <functional>

namespace kavrino::shell {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // How many errors were caught and set aside.
    int trappedErrors() const { return trapped_; }

private:
    int trapped_ = 0;
};

// Runs handler, writing any error it throws to the log instead of letting it out; false when one was caught.
bool trapErrors(const char* where, const std::function<void()>& handler);

} // namespace kavrino::shell
