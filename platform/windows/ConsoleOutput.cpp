// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ConsoleOutput.h"

#include "WideText.h"

#include <algorithm>

namespace fourmend {

namespace {

// How many bytes at the end of `text` begin a UTF-8 character that is not complete yet.
std::size_t IncompleteTail(const std::string& text) {
    const std::size_t lookBack = std::min<std::size_t>(text.size(), 3);
    for (std::size_t back = 1; back <= lookBack; ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80) {
            continue; // a continuation byte: the character began further back
        }
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

} // namespace

TConsoleStreamBuffer::TConsoleStreamBuffer(DWORD standardHandle)
    : Handle(::GetStdHandle(standardHandle)) {
    DWORD mode = 0;
    Console =
        Handle != nullptr && Handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(Handle, &mode) != 0;
    setp(Buffer.data(), Buffer.data() + Buffer.size());
}

TConsoleStreamBuffer::~TConsoleStreamBuffer() {
    Flush();
    // A character cut short at the very end is shown as what it is, an invalid one.
    if (Console && !Unwritten.empty()) {
        WriteToConsole(true);
    }
}

TConsoleStreamBuffer::int_type TConsoleStreamBuffer::overflow(int_type c) {
    if (!Flush()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int TConsoleStreamBuffer::sync() {
    return Flush() ? 0 : -1;
}

bool TConsoleStreamBuffer::Flush() {
    const auto count = static_cast<std::size_t>(pptr() - pbase());
    setp(Buffer.data(), Buffer.data() + Buffer.size());
    if (!Console) {
        return WriteBytes(Buffer.data(), count);
    }
    Unwritten.append(Buffer.data(), count);
    return WriteToConsole(false);
}

bool TConsoleStreamBuffer::WriteToConsole(bool all) {
    const std::size_t complete =
        all ? Unwritten.size() : Unwritten.size() - IncompleteTail(Unwritten);
    const std::wstring wide = WideShowingInvalid(std::string_view(Unwritten).substr(0, complete));
    Unwritten.erase(0, complete);
    std::size_t done = 0;
    while (done < wide.size()) {
        std::size_t chunk = std::min<std::size_t>(wide.size() - done, 8192);
        // A surrogate pair goes to the console in one piece.
        if (done + chunk < wide.size() && IS_HIGH_SURROGATE(wide[done + chunk - 1])) {
            --chunk;
        }
        DWORD written = 0;
        if (!::WriteConsoleW(Handle, wide.data() + done, static_cast<DWORD>(chunk), &written,
                             nullptr) ||
            written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

bool TConsoleStreamBuffer::WriteBytes(const char* bytes, std::size_t count) {
    while (count > 0) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(count, 1 << 20));
        if (!::WriteFile(Handle, bytes, chunk, &written, nullptr) || written == 0) {
            return false;
        }
        bytes += written;
        count -= written;
    }
    return true;
}

} // namespace fourmend
