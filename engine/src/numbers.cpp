#include <kavrino/engine/numbers.h>

namespace kavrino::engine {} // namespace kavrino::engine
