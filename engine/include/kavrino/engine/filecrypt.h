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
    // Write into a nameless file where the file system has them; false takes the path of file systems that
    // have none (a hidden temporary name), as tests need.
    bool unnamedTemporary = true;
};

// How a run ended.
enum class CryptFileStatus {
    Written,           // the output file is complete at its name
    Stopped,           // running() turned false
    InputUnreadable,   // the input could not be opened or read
    InputNotFile,      // the input is not a regular file (a folder, a pipe, a device)
    InputChanged,      // the input changed size during the run
    OutputNotMade,     // no file could be made in the output folder (missing, read-only, ...)
    OutputNotWritten,  // writing or flushing the output failed (a full disk, ...)
    OutputTaken,       // a file is at the output name (before or during the run); it was left as it was
    OutputIsFolder,    // the output name is a folder
    OutputDangling,    // the output name is a link to nothing
    OutputNameTooLong, // the output's name is longer than its disk allows (error: the limit in bytes)
    OutputNameRefused, // the output's disk refuses its name (a character FAT cannot hold, ...)
};

// Every caller must look at how the run ended.
struct [[nodiscard]] CryptFileResult {
    CryptFileStatus status = CryptFileStatus::Written;
    // The system's error number (errno) of the call that failed; 0 when there was none.
    int error = 0;
    explicit operator bool() const { return status == CryptFileStatus::Written; }
};

// The key is KeyToNumber(keyword) mod 256, or 71 for the empty keyword; encrypting and decrypting are
// the same transform, so `encrypt` changes nothing. The input is opened without blocking and only read; it
// must be a regular file. The output name is checked before any byte is read: anything already there, a name
// its disk cannot hold. The output gets the input's permission bits less the umask, where its disk keeps
// modes (a disk without them, such as FAT, is no failure); it is written nameless (or, where the
// file system cannot, under a hidden temporary name that tells this program and process) in its folder and
// given outputPath only when complete, never replacing a file that appeared there meanwhile. A stop, a
// failure or an exception leaves no file at outputPath and no temporary file; a run also removes temporary
// files in its output folder left by processes of this program that no longer exist. A run that cannot
// open its files calls nothing on the observer. An exception thrown by the observer passes through after that
// clean-up.
CryptFileResult CryptFile(const std::string& inputPath, const std::string& outputPath, std::string_view keyword,
                          bool encrypt, CryptFileObserver& observer);
CryptFileResult CryptFile(const std::string& inputPath, const std::string& outputPath, std::string_view keyword,
                          bool encrypt, CryptFileObserver& observer, const CryptFileOptions& options);

} // namespace kavrino::engine
