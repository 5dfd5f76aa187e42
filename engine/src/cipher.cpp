#include <kavrino/engine/cipher.h>

namespace kavrino::engine {} // namespace kavrino::engine
