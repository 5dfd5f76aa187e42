// The whole-file transform: output byte k = input byte n-1-k XOR key, same length, no header.
#pragma once

#include <string>
#include <string_view>

namespace kavrino::engine {

// What a run tells its caller, and how the caller stops it.
class CryptFileObserver {
public:
    virtual ~CryptFileObserver() = default;
    virtual void showBar(bool visible) = 0;
    // Bar width in pixels, 0..280.
    virtual void setBarWidth(int width) = 0;
    // The percentage label, such as "42%".
    virtual void setPercentText(const std::string& text) = 0;
    // Lets the caller's event loop run; handlers may run in here.
    virtual void yield() = 0;
    // Read after every yield: false stops the run.
    virtual bool running() = 0;
};

// Writes the output under a temporary name and renames it only when complete; a stop or failure
// leaves no file at outputPath. Returns true when the output file was written.
bool CryptFile(const std::string& inputPath, const std::string& outputPath, std::string_view keyword, bool encrypt,
               CryptFileObserver& observer);

} // namespace kavrino::engine
