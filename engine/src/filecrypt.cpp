#include <kavrino/engine/filecrypt.h>

namespace kavrino::engine {} // namespace kavrino::engine
