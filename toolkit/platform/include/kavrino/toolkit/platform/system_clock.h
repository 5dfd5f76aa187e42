// The real Clock: the system's local time.
#pragma once

#include <kavrino/toolkit/services.h>

namespace kavrino::toolkit {

class SystemClock : public Clock {
public:
    QDateTime now() override;
};

} // namespace kavrino::toolkit
