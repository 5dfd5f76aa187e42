#include <kavrino/engine/md5.h>

namespace kavrino::engine {} // namespace kavrino::engine
