#include "OutcomeText.h"

namespace fourmend {

namespace {

std::string TooShort(std::uint64_t size) {
    return "too short to hold a code (" + std::to_string(size) + " bytes)";
}

} // namespace

std::string PrintablePath(const std::string& path) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string printable;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            printable += "\\x";
            printable += Digits[byte >> 4];
            printable += Digits[byte & 0x0F];
        } else {
            printable += c;
        }
    }
    return printable;
}

std::string DescribeOutcome(const TFileOutcome& outcome) {
    using enum TFileOutcomeKind;
    std::string what;
    switch (outcome.Kind) {
    case foRewritten:
        what = DescribeCode(*outcome.CodeFound) + " -> " + DescribeCode(*outcome.CodeWritten);
        break;
    case foAlreadyRight:
        what = DescribeCode(*outcome.CodeFound) + ", already right";
        break;
    case foNotValid:
        what = DescribeCode(*outcome.CodeFound) + ", not a DIV3/div3 file";
        break;
    case foTooShort:
        what = TooShort(*outcome.Size) + ", not a DIV3/div3 file";
        break;
    case foNotOpened:
        what = "cannot open: " + outcome.Error->Message;
        break;
    case foNotRegularFile:
        what = "not a regular file, skipped";
        break;
    case foReadOnlySkipped:
        what = outcome.Error
                   ? "read-only, skipped (cannot clear read-only: " + outcome.Error->Message + ")"
                   : "read-only, skipped";
        break;
    case foStopped:
        what = "stopped: " + outcome.Error->Message;
        break;
    }
    return PrintablePath(outcome.Path) + ": " + what;
}

std::string DescribeReading(const std::string& path, const TCodeReading& reading) {
    using enum TCodeReadingKind;
    std::string what;
    switch (reading.Kind) {
    case crCode:
        what = DescribeCode(*reading.Code);
        break;
    case crTooShort:
        what = TooShort(*reading.Size);
        break;
    case crNotRegularFile:
        what = "not a regular file";
        break;
    case crNotOpened:
        what = "cannot open: " + reading.Error->Message;
        break;
    case crFailed:
        what = "cannot read: " + reading.Error->Message;
        break;
    }
    return PrintablePath(path) + ": " + what;
}

} // namespace fourmend
