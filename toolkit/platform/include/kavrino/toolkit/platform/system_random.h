// The real RandomSource: the kernel's random generator.
#pragma once

#include <kavrino/toolkit/services.h>

#include <cstddef>
#include <cstdint>

namespace kavrino::toolkit {

// Draws from getrandom(2); every value is a multiple of 2^-53, each equally likely.
class SystemRandom : public RandomSource {
public:
    double next() override;

private:
    std::uint64_t nextWord();
    static constexpr std::size_t kWords = 64;
    std::uint64_t pool_[kWords] = {};
    std::size_t used_ = kWords;
};

} // namespace kavrino::toolkit
