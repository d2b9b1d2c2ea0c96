// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "InterruptibleInput.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace fourmend {

namespace {

// How long one wait for input lasts before the interruption is asked again. A signal usually
// cuts the wait short; this bounds the delay when it came just before the wait began.
constexpr int PollMilliseconds = 100;

} // namespace

TInterruptibleInputBuffer::TInterruptibleInputBuffer(int descriptor,
                                                     const TInterruption& interruption)
    : Descriptor(descriptor), Interruption(interruption) {}

bool TInterruptibleInputBuffer::AwaitInput() const {
    const int errorBefore = errno;
    for (;;) {
        if (Interruption.Requested()) {
            return false;
        }
        pollfd input{.fd = Descriptor, .events = POLLIN, .revents = 0};
        const int ready = ::poll(&input, 1, PollMilliseconds);
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return true; // the read that follows says what is wrong
        }
        errno = errorBefore; // a wait cut short by a signal is no failure to read
    }
}

TInterruptibleInputBuffer::int_type TInterruptibleInputBuffer::underflow() {
    const int errorBefore = errno;
    for (;;) {
        if (!AwaitInput()) {
            return traits_type::eof();
        }
        const ssize_t count = ::read(Descriptor, Buffer.data(), Buffer.size());
        if (count > 0) {
            setg(Buffer.data(), Buffer.data(), Buffer.data() + count);
            return traits_type::to_int_type(Buffer.front());
        }
        // A descriptor that does not block says that nothing has come yet, which the next wait
        // waits for.
        if (count == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            return traits_type::eof();
        }
        errno = errorBefore;
    }
}

TInterruptibleFileInput::TInterruptibleFileInput(int descriptor, const TInterruption& interruption)
    : std::istream(nullptr), Descriptor(descriptor), Input(descriptor, interruption) {
    rdbuf(&Input);
}

TInterruptibleFileInput::~TInterruptibleFileInput() {
    ::close(Descriptor);
}

std::unique_ptr<std::istream> OpenInterruptibleInput(const std::string& path,
                                                     const TInterruption& interruption) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        return nullptr;
    }
    return std::make_unique<TInterruptibleFileInput>(descriptor, interruption);
}

} // namespace fourmend
