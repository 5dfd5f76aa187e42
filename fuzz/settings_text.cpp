// The settings file's reader on any bytes: it never crashes or hangs, and what it reads, written and read again,
// is the same. Any texts (the same bytes as UTF-16, lone surrogate halves and control characters included) put
// under a section and key come back exactly too.
#include "fuzz_check.h"

#include "ini_text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using namespace kavrino::toolkit;

bool same(const ini::Ini& a, const ini::Ini& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t s = 0; s < a.size(); ++s) {
        if (a[s].name != b[s].name || a[s].entries.size() != b[s].entries.size()) {
            return false;
        }
        for (std::size_t e = 0; e < a[s].entries.size(); ++e) {
            if (a[s].entries[e].key != b[s].entries[e].key || a[s].entries[e].value != b[s].entries[e].value) {
                return false;
            }
        }
    }
    return true;
}

void checkRoundTrip(const ini::Ini& read) {
    const QByteArray written = ini::render(read);
    const std::optional<ini::Ini> again = ini::parse(written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(same(*again, read));
    FUZZ_CHECK(ini::render(*again) == written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::optional<ini::Ini> read = ini::parse(bytes);
    if (read) {
        checkRoundTrip(*read);
    }

    QString text(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, static_cast<std::size_t>(text.size()) * sizeof(QChar));
    const qsizetype third = text.size() / 3;
    ini::Ini written = read.value_or(ini::Ini{});
    written.push_back({text.left(third), {{text.mid(third, third), text.mid(2 * third)}}});
    checkRoundTrip(written);
    return 0;
}
