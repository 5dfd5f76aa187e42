#include <kavrino/toolkit/platform/system_clock.h>

namespace kavrino::toolkit {

QDateTime SystemClock::now() {
    return QDateTime::currentDateTime();
}

} // namespace kavrino::toolkit
