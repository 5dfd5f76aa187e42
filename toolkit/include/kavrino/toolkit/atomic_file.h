// The program's one way to replace a file's contents: the file is whole at its name, or as it was.
// Plain POSIX, so that any layer may write through it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavrino::toolkit {

struct AtomicWrite {
    unsigned newFileMode = 0600;  // mode of a file that did not exist (umask not applied: it is private)
    bool keepExistingMode = true; // a replaced file keeps its mode
};

// Writes bytes to path through a temporary in path's folder (nameless where the disk allows, else a
// hidden name created 0600), checking every write, fsync and close, then gives it the name.
// Returns 0, or the errno of the step that failed; on failure the existing file is untouched and
// nothing is left behind. A path that is a symbolic link is written through to its target.
[[nodiscard]] int writeFileAtomically(const std::string& path, std::string_view bytes, const AtomicWrite& how = {});

// The process's umask, read without changing it.
unsigned currentUmask();

// The same, fed piece by piece (a copy of a large file). Nothing is at the name until commit() returns 0;
// a file dropped before that leaves nothing behind. Each step returns 0 or the errno of what failed, and
// after a failure every later step returns that errno again.
class AtomicFile {
public:
    explicit AtomicFile(std::string path, AtomicWrite how = {});
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    [[nodiscard]] int open();
    [[nodiscard]] int write(const char* data, std::size_t size);
    [[nodiscard]] int commit();

private:
    void discard();
    int fail(int error);

    std::string path_;   // the name asked for
    std::string target_; // where it leads: the end of its chain of links
    AtomicWrite how_;
    unsigned mode_ = 0600;
    std::string folder_;
    std::string temporary_; // the hidden name, empty while nameless
    int fd_ = -1;
    int error_ = 0;
};

} // namespace kavrino::toolkit
