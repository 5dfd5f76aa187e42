// The whole-file transform: output byte k = input byte n-1-k XOR key, same length, no header.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace kavrino::engine {

// What a run tells its caller, and how the caller stops it.
//
// A run that gets both files open calls, in this order: showBar(true), setBarWidth(1),
// setPercentText("0%"); then yield() and running() at the start and again after each slice of work
// (about 10 ms), with the bar width and label written just before a yield, and only when they change;
// at the end (finished, stopped or failed) showBar(false) and, unless it already reads so,
// setPercentText("0%"). At each yield the width and label are those that a byte-by-byte run would show
// after the bytes done so far: width floor(280 * done / n), and the label one step behind the bar (the
// percentage of the previous width, so never "100%"). A run that cannot open its files calls nothing.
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

// How a run is cut into pieces. The defaults are the program's; tests shrink them to see every step.
struct CryptFileOptions {
    // Bytes read, transformed and written at a time.
    std::size_t blockBytes = std::size_t{2} << 20;
    // Longest stretch of work between two yields; zero yields after every block.
    std::chrono::nanoseconds slice = std::chrono::milliseconds(10);
};

// The key is KeyToNumber(keyword) mod 256, or 71 for the empty keyword; encrypting and decrypting are
// the same transform, so `encrypt` changes nothing. The input is only read. The output is written under
// a hidden temporary name in its folder and renamed to outputPath only when complete; a stop, a failure
// or an exception leaves no file at outputPath and no temporary file. Returns true when the output file
// was written. An exception thrown by the observer passes through after that clean-up.
bool CryptFile(const std::string& inputPath, const std::string& outputPath, std::string_view keyword, bool encrypt,
               CryptFileObserver& observer);
bool CryptFile(const std::string& inputPath, const std::string& outputPath, std::string_view keyword, bool encrypt,
               CryptFileObserver& observer, const CryptFileOptions& options);

} // namespace kavrino::engine
