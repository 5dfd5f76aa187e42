#include <kavrino/toolkit/atomic_file.h>

#include "path_parts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavrino::toolkit {

namespace {

using path_parts::folderOf;
using path_parts::nameOf;

constexpr int kMaxLinks = 40;
constexpr std::size_t kNameMax = 255;

// The end of a chain of links, which need not exist yet (a dangling link's target is made).
int resolveLinks(const std::string& path, std::string& target) {
    target = path;
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0) {
            return errno == ENOENT ? 0 : errno;
        }
        if (!S_ISLNK(info.st_mode)) {
            return 0;
        }
        std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t got = ::readlink(target.c_str(), link.data(), link.size());
        if (got < 0) {
            return errno;
        }
        link.resize(static_cast<std::size_t>(got));
        target = link.starts_with('/') ? link : folderOf(target).append("/").append(link);
    }
    return ELOOP;
}

// A hidden name beside the target that says whose it is; within the usual 255 bytes whatever the target's
// length, cut where no character is split (a disk may refuse half a character).
std::string hiddenName(const std::string& folder, const std::string& name) {
    static std::mt19937_64 rng{std::random_device{}()};
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".kavrino-%d-%012llx.tmp", static_cast<int>(::getpid()),
                  static_cast<unsigned long long>(rng() & 0xFFFFFFFFFFFFull));
    const std::size_t room = kNameMax - 1 - std::string_view(suffix).size();
    std::size_t keep = std::min(name.size(), room);
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) {
        --keep;
    }
    return folder + "/." + name.substr(0, keep) + suffix;
}

bool modesNotKept(int error) {
    return error == EPERM || error == ENOTSUP || error == ENOSYS || error == EOPNOTSUPP;
}

} // namespace

AtomicFile::AtomicFile(std::string path, AtomicWrite how) : path_(std::move(path)), how_(how) {}

AtomicFile::~AtomicFile() {
    discard();
}

int AtomicFile::fail(int error) {
    error_ = error != 0 ? error : EIO;
    discard();
    return error_;
}

void AtomicFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

int AtomicFile::open() {
    if (error_ != 0 || fd_ >= 0) {
        return error_ != 0 ? error_ : EBUSY;
    }
    if (path_.empty()) {
        return fail(ENOENT);
    }
    if (const int error = resolveLinks(path_, target_)) {
        return fail(error);
    }
    struct stat info {};
    if (::stat(target_.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            return fail(EISDIR);
        }
        if (!S_ISREG(info.st_mode)) {
            return fail(EINVAL);
        }
        // A file the user may not write is not replaced behind its back, although the folder would allow it.
        if (::access(target_.c_str(), W_OK) != 0) {
            return fail(errno);
        }
        mode_ = how_.keepExistingMode ? (info.st_mode & 0777) : how_.newFileMode;
    } else if (errno != ENOENT) {
        return fail(errno);
    } else {
        mode_ = how_.newFileMode;
    }
    if (nameOf(target_).empty()) {
        return fail(EISDIR);
    }
    folder_ = folderOf(target_);
#ifdef O_TMPFILE
    // Nameless until complete: however the process ends, nothing of it is left.
    if (::access("/proc/self/fd", X_OK) == 0) {
        fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            return 0;
        }
    }
#endif
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = hiddenName(folder_, nameOf(target_));
        fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ >= 0) {
            temporary_ = std::move(name);
            return 0;
        }
        if (errno != EEXIST) {
            return fail(errno);
        }
    }
    return fail(EEXIST);
}

int AtomicFile::write(const char* data, std::size_t size) {
    if (error_ != 0 || fd_ < 0) {
        return error_ != 0 ? error_ : EBADF;
    }
    while (size > 0) {
        const ssize_t done = ::write(fd_, data, size);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done < 0) {
            return fail(errno);
        }
        if (done == 0) {
            return fail(ENOSPC);
        }
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return 0;
}

int AtomicFile::commit() {
    if (error_ != 0 || fd_ < 0) {
        return error_ != 0 ? error_ : EBADF;
    }
    // A disk without modes (FAT) keeps its own; that is no reason to lose the file.
    if (::fchmod(fd_, mode_) != 0 && !modesNotKept(errno)) {
        return fail(errno);
    }
    if (::fsync(fd_) != 0) {
        return fail(errno);
    }
    if (temporary_.empty()) {
        // Named beside the target first, since a link cannot take the place of a file.
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        for (int attempt = 0; attempt < 16 && temporary_.empty(); ++attempt) {
            std::string name = hiddenName(folder_, nameOf(target_));
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                temporary_ = std::move(name);
            } else if (errno != EEXIST) {
                return fail(errno);
            }
        }
        if (temporary_.empty()) {
            return fail(EEXIST);
        }
    }
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) {
        return fail(errno);
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        return fail(errno);
    }
    temporary_.clear();
    // The new name itself made durable; a folder that cannot be synced changes nothing here.
    const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return 0;
}

unsigned currentUmask() {
    // Read where the kernel shows it: setting and restoring it would race with other threads.
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status)) {
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        }
        std::fclose(status);
        if (found) {
            return mask & 0777;
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask & 0777;
}

int writeFileAtomically(const std::string& path, std::string_view bytes, const AtomicWrite& how) {
    AtomicFile file(path, how);
    if (const int error = file.open()) {
        return error;
    }
    if (const int error = file.write(bytes.data(), bytes.size())) {
        return error;
    }
    return file.commit();
}

} // namespace kavrino::toolkit
