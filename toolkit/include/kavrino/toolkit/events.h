// The event loop as long-running handlers use it.
#pragma once

namespace kavrino::toolkit {

// Runs every pending event before it returns; any handler, the caller's own included, may run in here.
void yieldEvents();

} // namespace kavrino::toolkit
