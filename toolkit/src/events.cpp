/*
 * Hands control to Qt's event loop so that every pending event is processed, then returns.
 */
#include <kavrino/toolkit/events.h>

#include <QCoreApplication>

namespace kavrino::toolkit {

void yieldEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace kavrino::toolkit
