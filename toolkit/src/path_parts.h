// The folder and name parts of a local path, shared by the toolkit's file code.
#pragma once

#include <string>

namespace kavrino::toolkit::path_parts {

inline std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

inline std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace kavrino::toolkit::path_parts
