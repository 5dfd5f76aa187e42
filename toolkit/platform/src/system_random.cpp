#include <kavrino/toolkit/platform/system_random.h>

#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <sys/random.h>

namespace kavrino::toolkit {

namespace {

// Fills the buffer from the kernel's generator; a program that cannot get random bytes must not go on with
// predictable ones.
void fillRandom(void* buffer, std::size_t size) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::getrandom(bytes + done, size - done, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            qFatal("getrandom failed (errno %d)", errno);
        }
        done += static_cast<std::size_t>(got);
    }
}

} // namespace

std::uint64_t SystemRandom::nextWord() {
    if (used_ == kWords) {
        fillRandom(pool_, sizeof pool_);
        used_ = 0;
    }
    const std::uint64_t word = pool_[used_];
    pool_[used_++] = 0;
    return word;
}

double SystemRandom::next() {
    // The top 53 bits as a fraction: exactly representable, uniform over [0, 1).
    return static_cast<double>(nextWord() >> 11) * 0x1.0p-53;
}

} // namespace kavrino::toolkit
