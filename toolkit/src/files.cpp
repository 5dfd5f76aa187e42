/*
 * Converts between QString paths and the raw bytes the file system uses, and builds file tests and
 * file operations on POSIX calls. localPath and pathFromLocal undo each other: a byte that is not
 * part of valid UTF-8 becomes a lone code unit from U+DC80 to U+DCFF in the QString and goes back
 * to that same byte, so every name read from disk survives the round trip. displayName replaces
 * those escapes for showing. sameFile compares device and inode, and on a disk that ignores case
 * it also compares the names as their folders list them. copyFile writes through AtomicFile,
 * writeTextLines through writeFileAtomically, and fileErrorText turns their errno values into
 * messages.
 */
#include <kavrino/toolkit/atomic_file.h>
#include <kavrino/toolkit/convert.h>
#include <kavrino/toolkit/files.h>

#include "path_parts.h"

#include <QDir>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavrino::toolkit {

namespace {

using path_parts::folderOf;
using path_parts::nameOf;

// A byte b that is not valid UTF-8 is stored as the code unit kEscapeBase + b; only bytes 0x80 to
// 0xFF can be invalid, so the escapes run from U+DC80 to U+DCFF.
constexpr char16_t kEscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at s[i], 0 when there is none.
std::size_t utf8Sequence(std::string_view s, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = at(i);
    if (c < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    char32_t code = 0;
    // Lead bytes 0xC0 and 0xC1 could only start overlong two-byte forms and 0xF5 and above would
    // pass U+10FFFF, so they fall to the else, as does a stray continuation byte 0x80 to 0xBF.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        code = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string is invalid, so its bytes are escaped one at a
    // time.
    if (i + length > s.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((at(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        code = (code << 6) | (at(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are no valid UTF-8.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

bool statOf(const QString& path, struct stat& info) {
    // stat follows links, so fileExists and folderExists see what a link points to; an empty path
    // fails without a call.
    return !path.isEmpty() && ::stat(localPath(path).c_str(), &info) == 0;
}

std::string realPath(const std::string& path) {
    // realpath allocates its result with malloc, so std::free releases it; a failure, such as a
    // missing file, gives an empty string.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

// The path with its folder's links and ".." resolved, also for a name that is not there yet.
std::string resolvedPath(const QString& path) {
    const std::string local = localPath(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
    // An existing path is resolved fully; otherwise only its folderOf part is resolved and nameOf
    // appended, so with /data a link to /mnt/d, a new /data/new gives /mnt/d/new.
    if (std::string real = realPath(local); !real.empty()) {
        return real;
    }
    const std::string folder = realPath(folderOf(local));
    // If even the folder cannot be resolved, the cleaned absolute path is kept as it is; the check
    // for "/" avoids "//name" under the root.
    return folder.empty() ? local : (folder == "/" ? folder : folder + "/") + nameOf(local);
}

// The name as its folder lists it. A disk that ignores case (FAT) finds a file under any case of its name, and
// may give each spelling an inode of its own; its listing holds the one name the file really has.
std::string listedName(const std::string& folder, const std::string& name) {
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) {
        // An unreadable folder keeps the name as given.
        return name;
    }
    const QString wanted = pathFromLocal(name);
    std::string match;
    while (const dirent* entry = ::readdir(listing)) {
        // An exact match wins at once; otherwise the first entry equal to the name without regard
        // to case is kept, compared as decoded QStrings so non-ASCII letters fold too.
        if (name == entry->d_name) {
            match = name;
            break;
        }
        if (match.empty() && QString::compare(pathFromLocal(entry->d_name), wanted, Qt::CaseInsensitive) == 0) {
            match = entry->d_name;
        }
    }
    ::closedir(listing);
    return match.empty() ? name : match;
}

// An absolute path with every name, folders included, spelt as listed.
std::string listedPath(const std::string& path) {
    std::string listed;
    std::size_t start = 0;
    // Rebuilds the path one name at a time, each looked up in the already listed folder above it,
    // so "/media/USB/FOO.TXT" becomes "/media/usb/foo.txt" if those are the listed spellings;
    // empty parts are skipped, and an empty or all-slash path gives "/".
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        if (end > start) {
            listed += '/' + listedName(listed.empty() ? std::string("/") : listed, path.substr(start, end - start));
        }
        start = end + 1;
    }
    return listed.empty() ? std::string("/") : listed;
}

// Two names of one file on a disk that ignores case: spelt as listed they are one path, or one inode.
bool foldedToOneFile(const std::string& first, const std::string& second) {
    const std::string a = listedPath(first), b = listedPath(second);
    if (a == b) {
        return true;
    }
    struct stat infoA {
    }, infoB{};
    // Paths spelt differently are still one file when both stat to the same device and inode.
    return ::stat(a.c_str(), &infoA) == 0 && ::stat(b.c_str(), &infoB) == 0 && infoA.st_dev == infoB.st_dev &&
           infoA.st_ino == infoB.st_ino;
}

} // namespace

// Encodes UTF-8 by hand so that each escape unit from U+DC80 to U+DCFF turns back into its single
// raw byte: "a" followed by U+DCE9 gives the bytes 0x61 0xE9.
std::string localPath(const QString& path) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(path.size()));
    const char16_t* p = reinterpret_cast<const char16_t*>(path.utf16());
    const qsizetype n = path.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = p[i];
        if (c >= 0xDC80 && c <= 0xDCFF) {
            bytes += static_cast<char>(c - kEscapeBase);
            continue;
        }
        // A high surrogate followed by a low one is one code point above U+FFFF: D83D DE00 gives
        // 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (p[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // a lone surrogate no name on the disk gave
        }
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | (c >> 6));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (c >> 18));
            bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

// Decodes valid UTF-8 one sequence at a time and escapes every other byte on its own, resuming at
// the next byte: 0x61 0xE9 0x62 gives "a", U+DCE9, "b", since 0x62 cannot continue the sequence
// that 0xE9 would start.
QString pathFromLocal(std::string_view bytes) {
    QString path;
    path.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = utf8Sequence(bytes, i);
        if (length == 0) {
            path += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[i])));
            ++i;
            continue;
        }
        path += QString::fromUtf8(bytes.data() + i, static_cast<qsizetype>(length));
        i += length;
    }
    return path;
}

// For showing only: escaped bytes become U+FFFD and line breaks the U+23CE symbol, so a name stays
// on one row; the result cannot be turned back into the name.
QString displayName(const QString& name) {
    QString shown = name;
    for (QChar& c : shown) {
        if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF) {
            c = QChar(0xFFFD);
        } else if (c == u'\n' || c == u'\r') {
            c = QChar(0x23CE);
        }
    }
    return shown;
}

bool fileExists(const QString& path) {
    struct stat info {};
    return statOf(path, info) && S_ISREG(info.st_mode);
}

bool folderExists(const QString& path) {
    struct stat info {};
    return statOf(path, info) && S_ISDIR(info.st_mode);
}

bool anythingAt(const QString& path) {
    struct stat info {};
    // lstat does not follow links, so a dangling link still counts as something there, unlike
    // fileExists.
    return !path.isEmpty() && ::lstat(localPath(path).c_str(), &info) == 0;
}

bool sameFile(const QString& first, const QString& second) {
    if (first.isEmpty() || second.isEmpty()) {
        return false;
    }
    struct stat a {
    }, b{};
    if (statOf(first, a) && statOf(second, b)) {
        // The same device and inode means one file under two paths, for example through a hard or
        // symbolic link.
        if (a.st_dev == b.st_dev && a.st_ino == b.st_ino) {
            return true;
        }
        // Different inodes on one device can still be one file on a disk that ignores case, where
        // "A.TXT" and "a.txt" may each get an inode; foldedToOneFile decides.
        return a.st_dev == b.st_dev && foldedToOneFile(resolvedPath(first), resolvedPath(second));
    }
    // When either path does not exist, the resolved paths are compared, so a target not created
    // yet under a linked folder is still matched against the source.
    return resolvedPath(first) == resolvedPath(second);
}

bool deleteFile(const QString& path) {
    // Only a regular file is unlinked; a folder or a missing path gives false.
    return fileExists(path) && ::unlink(localPath(path).c_str()) == 0;
}

bool copyFile(const QString& source, const QString& target, int* error) {
    // On failure the errno value is stored in *error when error is not null.
    const auto failed = [&](int why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    struct stat info {};
    if (!statOf(source, info) || !S_ISREG(info.st_mode)) {
        return failed(ENOENT);
    }
    // A copy onto itself would empty the file.
    if (target.isEmpty() || sameFile(source, target)) {
        return failed(EINVAL);
    }
    // O_CLOEXEC keeps the descriptor from passing into a child process, and O_NOCTTY keeps it from
    // becoming a controlling terminal.
    const int in = ::open(localPath(source).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (in < 0) {
        return failed(errno);
    }
    // The copy takes the source's permission bits less the current umask: 0666 with umask 022
    // becomes 0644.
    AtomicFile out(localPath(target), AtomicWrite{(info.st_mode & 0777) & ~currentUmask(), true});
    int why = out.open();
    char buffer[64 * 1024];
    // why stays 0 while the copy goes on; a failing open, read, write or commit ends the loop with
    // its code, and a read interrupted by a signal is retried.
    while (why == 0) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            why = errno;
            break;
        }
        if (got == 0) {
            // commit is reached only at end of file, so a failed copy never reaches it.
            why = out.commit();
            break;
        }
        why = out.write(buffer, static_cast<std::size_t>(got));
    }
    ::close(in);
    // The source descriptor is closed on every path past the open; the result is true, or false
    // after storing why.
    return why == 0 || failed(why);
}

bool renameFile(const QString& source, const QString& target) {
    // Anything at the target, even a dangling link, makes it refuse, because rename would replace
    // it.
    if (!fileExists(source) || target.isEmpty() || anythingAt(target)) {
        return false;
    }
    return ::rename(localPath(source).c_str(), localPath(target).c_str()) == 0;
}

bool writeTextLines(const QString& path, const QStringList& lines, QString* error) {
    std::string bytes;
    for (const QString& line : lines) {
        // Each line is converted by toAnsi and ended with CR LF, the last line included.
        bytes += toAnsi(line);
        bytes += "\r\n";
    }
    // A new file is the user's alone (lists of passwords, messages); a replaced one keeps its mode.
    const int why = path.isEmpty() ? ENOENT : writeFileAtomically(localPath(path), bytes);
    // EISDIR gets its own text; every other code goes through fileErrorText.
    if (why != 0 && error) {
        *error = why == EISDIR ? QStringLiteral("It is a folder.") : fileErrorText(why);
    }
    return why == 0;
}

QString fileErrorText(int error) {
    // Puts a plainer cause before the system's message for common codes: ENOSPC gives "The disk is
    // full: ", strerror's text, and a period; other codes get the system's text alone.
    const QString system = QString::fromLocal8Bit(std::strerror(error));
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("The disk is full: %1.").arg(system);
    case EROFS:
    case EACCES:
        return QStringLiteral("The folder is read-only: %1.").arg(system);
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("The folder does not exist: %1.").arg(system);
    case ENAMETOOLONG:
        return QStringLiteral("The name is longer than the disk allows: %1.").arg(system);
    default:
        return system + u'.';
    }
}

} // namespace kavrino::toolkit
