#include <kavrino/engine/crc.h>

namespace kavrino::engine {} // namespace kavrino::engine
