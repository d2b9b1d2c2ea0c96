// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProgressLine.h"

#include "OutcomeText.h"

#include <ostream>

namespace fourmend {

namespace {

using namespace std::chrono_literals;

constexpr auto QuietStart = 1s;
constexpr auto RedrawInterval = 100ms;
constexpr std::string_view Elision = "...";

// The end of `text`, at most `width` bytes, cut at the start of a character: in UTF-8 at the start
// of a sequence, in other sets anywhere. No character takes more columns than bytes, so the result
// fits in `width` columns.
std::string Tail(const std::string& text, std::size_t width, const TTextCharset& charset) {
    if (text.size() <= width) {
        return text;
    }
    std::size_t start = text.size() - width;
    while (charset.Utf8 && start < text.size() &&
           (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        ++start;
    }
    return text.substr(start);
}

} // namespace

TProgressLine::TProgressLine(std::ostream& terminal, std::optional<std::size_t> columns,
                             std::ostream& output, TClock clock, const TTextCharset& charset)
    : Terminal(terminal), Columns(columns), Output(output), Clock(std::move(clock)),
      Charset(charset) {
    if (Columns) {
        Started = Clock();
    }
}

TProgressLine::~TProgressLine() {
    Wipe();
}

std::optional<std::size_t> TProgressLine::WidthToDraw() {
    if (!Columns) {
        return std::nullopt;
    }
    const auto now = Clock();
    // The interval holds for a line wiped for other output too, so that a run that prints a line
    // per file does not redraw it per file.
    if (now - Started < QuietStart || (Drawn && now - *Drawn < RedrawInterval)) {
        return std::nullopt;
    }
    Drawn = now;
    // The last column stays free: writing into it makes some terminals wrap the line.
    return *Columns > 1 ? *Columns - 1 : 1;
}

void TProgressLine::Draw(std::string line) {
    const std::size_t length = line.size();
    if (length < Shown) {
        line.append(Shown - length, ' ');
    }
    Output.flush();
    Terminal << ('\r' + line) << std::flush;
    Shown = length;
}

void TProgressLine::Show(std::size_t done, std::size_t total, const std::string& current) {
    const auto width = WidthToDraw();
    if (!width) {
        return;
    }
    std::string line = std::to_string(done) + "/" + std::to_string(total) + " ";
    const std::string name = PrintableText(current, Charset);
    if (line.size() + name.size() <= *width) {
        line += name;
    } else if (line.size() + Elision.size() < *width) {
        line += std::string(Elision) + Tail(name, *width - line.size() - Elision.size(), Charset);
    }
    Draw(Tail(line, *width, Charset));
}

void TProgressLine::ShowText(const std::string& text) {
    if (const auto width = WidthToDraw()) {
        Draw(Tail(text, *width, Charset));
    }
}

void TProgressLine::Wipe() {
    if (Shown == 0) {
        return;
    }
    Terminal << ('\r' + std::string(Shown, ' ') + '\r') << std::flush;
    Shown = 0;
}

} // namespace fourmend
