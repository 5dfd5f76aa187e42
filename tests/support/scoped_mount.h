// A file system mounted over a test folder for one test and taken away after it. Mounting needs root (CI runs
// as root); when it cannot be done, the reason comes back so that the test can say why it skips.
#pragma once

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include <sys/mount.h>

namespace kavrino::testsupport {

class ScopedMount {
public:
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;
    ~ScopedMount() { ::umount2(folder_.c_str(), MNT_DETACH); }

    // A tmpfs of the given size at folder.
    static std::unique_ptr<ScopedMount> tmpfs(const std::string& folder, std::size_t bytes, std::string& why) {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        if (::mount("kavrino-test", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why = "cannot mount a tmpfs: " + std::string(std::strerror(errno));
            return nullptr;
        }
        return std::unique_ptr<ScopedMount>(new ScopedMount(folder));
    }

    // The folder itself again, read-only: not even root can write into it.
    static std::unique_ptr<ScopedMount> readOnly(const std::string& folder, std::string& why) {
        if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            why = "cannot bind-mount: " + std::string(std::strerror(errno));
            return nullptr;
        }
        std::unique_ptr<ScopedMount> mounted(new ScopedMount(folder));
        if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            why = "cannot make a bind mount read-only: " + std::string(std::strerror(errno));
            return nullptr;
        }
        return mounted;
    }

private:
    explicit ScopedMount(std::string folder) : folder_(std::move(folder)) {}
    std::string folder_;
};

} // namespace kavrino::testsupport
