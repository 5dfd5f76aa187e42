// A file system mounted over a test folder for one test and taken away after it. Mounting needs root (CI runs
// as root); when it cannot be done, the reason comes back so that the test can say why it skips.
#pragma once

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace kavrino::testsupport {

class ScopedMount {
public:
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;
    ~ScopedMount() {
        ::umount2(folder_.c_str(), MNT_DETACH);
        if (!image_.empty())
            ::unlink(image_.c_str());
    }

    // Nothing is mounted unless the process is root; the reason to print when a test skips for it.
    static bool root(std::string& why) {
        if (::geteuid() == 0)
            return true;
        why = "mounting a file system needs root";
        return false;
    }

    // A FAT disk (no modes, no nameless files, no hard links, names that ignore case) at folder, through
    // fusefat on an image made by mkfs.vfat beside the folder.
    static std::unique_ptr<ScopedMount> fat(const std::string& folder, std::string& why) {
        if (!root(why))
            return nullptr;
        const std::string image = folder + ".img";
        if (!run("truncate -s 16M '" + image + "' && mkfs.vfat '" + image + "' >/dev/null 2>&1")) {
            why = "mkfs.vfat failed (is dosfstools installed?)";
            return nullptr;
        }
        if (!run("fusefat -o rw+ '" + image + "' '" + folder + "' >/dev/null 2>&1") || !mountedFuse(folder)) {
            ::unlink(image.c_str());
            why = "fusefat could not mount a FAT image (is fusefat installed?)";
            return nullptr;
        }
        std::unique_ptr<ScopedMount> mounted(new ScopedMount(folder));
        mounted->image_ = image;
        return mounted;
    }

    // The source folder again at folder, through bindfs: modes, but no nameless files and no rename that
    // refuses to replace.
    static std::unique_ptr<ScopedMount> bindfs(const std::string& source, const std::string& folder, std::string& why) {
        if (!root(why))
            return nullptr;
        if (!run("bindfs '" + source + "' '" + folder + "' >/dev/null 2>&1") || !mountedFuse(folder)) {
            why = "bindfs could not mount (is bindfs installed?)";
            return nullptr;
        }
        return std::unique_ptr<ScopedMount>(new ScopedMount(folder));
    }

    // The source folder seen again at folder, as a bind mount does: two paths, one file.
    static std::unique_ptr<ScopedMount> bind(const std::string& source, const std::string& folder, std::string& why) {
        if (!root(why))
            return nullptr;
        if (::mount(source.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            why = "cannot bind-mount: " + std::string(std::strerror(errno));
            return nullptr;
        }
        return std::unique_ptr<ScopedMount>(new ScopedMount(folder));
    }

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

    // Takes every free block of the disk that holds folder, in a hidden file ".filler": a full disk.
    static void fillUp(const std::string& folder) {
        const int fd = ::open((folder + "/.filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        const std::string block(4096, 'f');
        while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
        }
        while (fd >= 0 && ::write(fd, block.data(), 1) > 0) {
        }
        if (fd >= 0)
            ::close(fd);
    }

private:
    explicit ScopedMount(std::string folder) : folder_(std::move(folder)) {}

    static bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

    // A FUSE file system answers at folder (the daemon may still be starting).
    static bool mountedFuse(const std::string& folder) {
        for (int tries = 0; tries < 200; ++tries) {
            struct statfs info {};
            if (::statfs(folder.c_str(), &info) == 0 && info.f_type == 0x65735546)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::string folder_;
    std::string image_;
};

} // namespace kavrino::testsupport
