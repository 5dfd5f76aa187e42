#include <kavrino/engine/cinderfall.h>

namespace kavrino::engine {} // namespace kavrino::engine
