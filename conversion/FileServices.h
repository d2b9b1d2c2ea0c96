#pragma once

#include "FileError.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace fourmend {

// A value, or the error that kept it from being had.
template <typename T> class TFileResult {
public:
    TFileResult(T value) : Outcome(std::move(value)) {}
    TFileResult(TFileError error) : Outcome(std::move(error)) {}

    explicit operator bool() const { return std::holds_alternative<T>(Outcome); }
    const T& operator*() const { return std::get<T>(Outcome); }
    const T* operator->() const { return &std::get<T>(Outcome); }
    const TFileError& Error() const { return std::get<TFileError>(Outcome); }

private:
    std::variant<T, TFileError> Outcome;
};

// Success, or the error of a failed call.
using TFileStatus = std::optional<TFileError>;

// A file's attributes as the platform keeps them. Word is restored whole; the flags are what the
// run decides by.
struct TFileAttributes {
    std::uint32_t Word = 0;
    bool ReadOnly = false;
    bool RegularFile = true;

    friend bool operator==(const TFileAttributes&, const TFileAttributes&) = default;
};

// An open file, as the file services identify it.
struct TFileHandle {
    std::int64_t Value = -1;
};

enum class TOpenAccess { oaRead, oaReadWrite };

// A moment in the local time of the machine, to the second.
struct TLocalDateTime {
    int Year = 0;  // for example 2026
    int Month = 0; // 1 to 12
    int Day = 0;   // 1 to 31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;

    friend bool operator==(const TLocalDateTime&, const TLocalDateTime&) = default;
};

// The few file calls the conversion needs. Reads and writes are positional and move all bytes
// asked for or fail: a short read fails with "Read beyond end of file", a short write with
// "Disk full".
class TFileServices {
public:
    virtual ~TFileServices() = default;

    virtual TFileResult<TFileAttributes> GetAttributes(const std::string& path) = 0;
    virtual TFileStatus SetAttributes(const std::string& path,
                                      const TFileAttributes& attributes) = 0;
    // Sets the attributes to `attributes` with the read-only attribute taken away.
    virtual TFileStatus ClearReadOnly(const std::string& path,
                                      const TFileAttributes& attributes) = 0;

    // Opens an existing file, shared with other programs.
    virtual TFileResult<TFileHandle> Open(const std::string& path, TOpenAccess access) = 0;
    virtual TFileResult<std::uint64_t> GetSize(TFileHandle file) = 0;
    virtual TFileStatus ReadAt(TFileHandle file, std::uint64_t offset,
                               std::span<std::uint8_t> buffer) = 0;
    virtual TFileStatus WriteAt(TFileHandle file, std::uint64_t offset,
                                std::span<const std::uint8_t> bytes) = 0;
    // Releases the handle whether or not the close reports an error.
    virtual TFileStatus Close(TFileHandle file) = 0;

    virtual TFileResult<TLocalDateTime> GetLastWriteTime(TFileHandle file) = 0;
    // Sets the last-write time only; other times stay as they are.
    virtual TFileStatus SetLastWriteTime(TFileHandle file, const TLocalDateTime& time) = 0;
};

} // namespace fourmend
