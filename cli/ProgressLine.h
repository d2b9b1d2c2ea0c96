// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TextCharset.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace fourmend {

// One line on a terminal that shows how far a long run has come: the files done out of the total
// and the name being worked on. It appears only once the command has run for a second, is drawn at
// most ten times a second (coming back at most that often after it was wiped for other output),
// and is wiped before other output and when it is destroyed. Where there is no terminal it does
// nothing.
class TProgressLine {
public:
    using TClock = std::function<std::chrono::steady_clock::time_point()>;

    // `terminal` is `columns` wide, or no terminal at all, and shows text in `charset`. `output`
    // is the command's other output, flushed before the line is drawn, so that on a shared
    // terminal the two never run together.
    TProgressLine(std::ostream& terminal, std::optional<std::size_t> columns, std::ostream& output,
                  TClock clock = std::chrono::steady_clock::now,
                  const TTextCharset& charset = Utf8Charset);
    TProgressLine(const TProgressLine&) = delete;
    TProgressLine& operator=(const TProgressLine&) = delete;
    ~TProgressLine();

    // `done` of `total` files are finished and `current` is being worked on.
    void Show(std::size_t done, std::size_t total, const std::string& current);
    // Shows `text`, its end when it is too long, under the same rules of time.
    void ShowText(const std::string& text);
    // Takes the line away, leaving the cursor at the start of the empty line.
    void Wipe();

private:
    // Whether the line may be drawn now; the width it may take when so.
    std::optional<std::size_t> WidthToDraw();
    void Draw(std::string line);

    std::ostream& Terminal;
    std::optional<std::size_t> Columns;
    std::ostream& Output;
    TClock Clock;
    TTextCharset Charset;
    std::chrono::steady_clock::time_point Started;
    // When the line was drawn last, if ever.
    std::optional<std::chrono::steady_clock::time_point> Drawn;
    // How many characters the line shows now; 0 when it is not shown.
    std::size_t Shown = 0;
};

} // namespace fourmend
