// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "JoinRun.h"

#include "PrintableText.h"

#include <cstdlib>

namespace fourmend {

namespace {

// Turns the outcome of a join into the text shown for it, one or more lines that each end in a
// newline. JoinReport chooses the wording by the outcome's Kind and reads just the fields that
// kind fills. Sound notes and refusals carry a piece's index, not its name, so the names must come
// in the order in which the pieces were joined; an index past their end gives an empty name. File
// names pass through PrintableText for the catalogue's character set before they enter a sentence.
std::string NameOf(const std::vector<std::string>& names, std::size_t index,
                   const TTextCatalogue& texts) {
    return index < names.size() ? PrintableText(names[index], texts.Charset()) : std::string();
}

// "1:02:03" or "2:03", seconds rounded down.
std::string DurationText(std::uint64_t milliseconds) {
    // Whole-number division drops the rest: 3723999 ms is 3723 s, so 1 hour, 3723 / 60 % 60 = 2
    // minutes and 3 seconds, "1:02:03".
    const std::uint64_t seconds = milliseconds / 1000;
    const std::uint64_t hours = seconds / 3600;
    const auto twoDigits = [](std::uint64_t value) {
        std::string digits = std::to_string(value);
        if (value < 10) {
            digits.insert(digits.begin(), '0');
        }
        return digits;
    };
    // Minutes get a leading zero only behind an hour: 123000 ms is "2:03", not "02:03".
    const std::string minutesAndSeconds =
        (hours > 0 ? twoDigits(seconds / 60 % 60) : std::to_string(seconds / 60 % 60)) + ":" +
        twoDigits(seconds % 60);
    return hours > 0 ? std::to_string(hours) + ":" + minutesAndSeconds : minutesAndSeconds;
}

std::string SoundNoteText(const TSoundNote& note, const std::vector<std::string>& names,
                          const TTextCatalogue& texts) {
    // The sign is told by the words "longer" and "shorter", so the number is printed without it:
    // -40 becomes "40 ms shorter".
    const std::string milliseconds = std::to_string(std::llabs(note.Milliseconds));
    // Needed for ssReported alone; padding and trimming each imply the direction.
    const bool longer = note.Milliseconds > 0;
    std::string what;
    switch (note.Step) {
    case TSoundStep::ssReported:
        // Translators: both numbers are the same count of milliseconds.
        what = FormatText(
            longer ? texts.Text("audio %s ms longer than its video: from here on the sound runs "
                                "%s ms late")
                   : texts.Text("audio %s ms shorter than its video: from here on the sound runs "
                                "%s ms early"),
            {milliseconds, milliseconds});
        break;
    case TSoundStep::ssPadded:
        what = FormatText(texts.Text("audio %s ms shorter than its video: made up with silence"),
                          {milliseconds});
        break;
    case TSoundStep::ssTrimmed:
        what = FormatText(texts.Text("audio %s ms longer than its video: cut to its length"),
                          {milliseconds});
        break;
    }
    return NamedText(NameOf(names, note.Piece, texts), what, texts);
}

} // namespace

std::string JoinReport(const TJoinOutcome& outcome, const std::vector<std::string>& pieceNames,
                       const std::string& outputName, const TTextCatalogue& texts) {
    const std::string output = PrintableText(outputName, texts.Charset());
    using enum TJoinOutcomeKind;
    std::string text;
    switch (outcome.Kind) {
    case joJoined: {
        // Translators: the output's name, its size in bytes, its frames and its duration
        // (hours:minutes:seconds).
        text =
            FormatText(texts.Plural("%s: %s bytes, %s frame, %s", "%s: %s bytes, %s frames, %s",
                                    outcome.VideoFrames),
                       {output, std::to_string(outcome.Size), std::to_string(outcome.VideoFrames),
                        DurationText(outcome.DurationMilliseconds)});
        // Added after the formatted sentence and before the newline, so that it stays on the
        // output's line.
        if (outcome.OpenDml) {
            text += texts.Text(" (OpenDML)");
        }
        text += "\n";
        for (const TSoundNote& note : outcome.SoundNotes) {
            text += SoundNoteText(note, pieceNames, texts) + "\n";
        }
        return text;
    }
    // One line for the output, then one for each refused piece in the order of Refusals. Without
    // any refusal, as when there were no pieces, the first line stands alone.
    case joRefused:
        text =
            FormatText(texts.Text("These pieces will not join, so %s was not written:"), {output}) +
            "\n";
        for (const TJoinRefusal& refusal : outcome.Refusals) {
            text +=
                NamedText(NameOf(pieceNames, refusal.Piece, texts), refusal.Reason, texts) + "\n";
        }
        return text;
    case joOutputExists:
        return FormatText(texts.Text("%s exists already: nothing was written"), {output}) + "\n";
    // The first refusal serves here only to carry the index of the piece that is the output; its
    // Reason is empty. The list is tested first because front() on an empty vector is undefined.
    case joOutputIsPiece:
        return FormatText(
                   texts.Text("%s is one of the pieces (%s): nothing was written"),
                   {output, outcome.Refusals.empty()
                                ? std::string()
                                : NameOf(pieceNames, outcome.Refusals.front().Piece, texts)}) +
               "\n";
    // FailedPath can be a piece, the output or its folder, so a second line names the output
    // whichever of them failed.
    case joFailed:
        // "b.avi: cannot read: Disk full": the step and the system's words take the same colon as
        // the name and what is said of it.
        return NamedText(PrintableText(outcome.FailedPath, texts.Charset()),
                         NamedText(outcome.FailedStep,
                                   outcome.Error ? TranslatedErrorMessage(*outcome.Error, texts)
                                                 : std::string(),
                                   texts),
                         texts) +
               "\n" +
               FormatText(texts.Text("The join stopped, and %s was not written."), {output}) + "\n";
    // What counts is whether Signal is set, not its value: JoinPieces leaves it unset for a
    // request numbered 0, the user's Cancel.
    case joInterrupted:
        return FormatText(outcome.Signal
                              ? texts.Text("The join was interrupted, and %s was not written.")
                              : texts.Text("The join was cancelled, and %s was not written."),
                          {output}) +
               "\n";
    }
    // Each case above returns, so this is reached only by a Kind outside the enumerators, and the
    // text is then empty.
    return text;
}

} // namespace fourmend
