// The settings file's text, apart from the file: sections of key/value pairs in the order they stand, read from
// and written to UTF-8 bytes. Its own header so that the reader can be driven on any bytes without a file.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace kavrino::toolkit::ini {

struct Entry {
    QString key, value;
};
struct Section {
    QString name;
    std::vector<Entry> entries;
};
using Ini = std::vector<Section>;

// Empty when the bytes are not a well-formed file.
std::optional<Ini> parse(const QByteArray& bytes);

// What parse reads back as the same sections, keys and values, whatever texts they hold.
QByteArray render(const Ini& ini);

} // namespace kavrino::toolkit::ini
