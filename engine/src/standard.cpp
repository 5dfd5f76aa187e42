#include <kavrino/engine/standard.h>

namespace kavrino::engine {} // namespace kavrino::engine
