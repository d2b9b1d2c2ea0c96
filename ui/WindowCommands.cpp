// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowCommands.h"

#include "BatchRun.h"
#include "FileNames.h"
#include "OutcomeText.h"
#include "Report.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace fourmend {

std::string AboutText() {
    const char* const lines[] = {
        "Fourmend, Version 1.0, Dec 2000",
        "Fourmend is used to make the video format of DivXMPG4 (DivX-Low/DIV3) files ('directly "
        "captured' and 'new compressed') compatible so that they can be joined ('appended') by "
        "VirtualDub.",
        "The DivX-Low-Codec uses to write 'DIV3' as video mode in directly captured files, but "
        "'div3' in new compressed ones. So VirtualDub thinks these are two different video "
        "formats and won't join them.",
        "",
        "If you still have not understood the sense of this program: DivX is a high-compressing "
        "video-codec which you can use for 'recording' video from a tv-card to your harddisk. "
        "Commercial breaks and trailers then have to be cut off the recording, for example with "
        "the free video editor VirtualDub.",
        "You can save much time when cutting DivX-video with VirtualDub: For video-sequences which "
        "begin with a 'keyframe' you can use 'direct-stream-copy' and so don't have to "
        "re-compress video. Just recompress sequences which don't begin with a keyframe, and this "
        "just till the frame before the next keyframe. Then you just have to 'open' the first "
        "sequence and 'append' all the following sequences in the right order. Now use "
        "'direct-stream-copy' and 'save avi' to save all to a single file.",
        "And this program enables VirtualDub to join two DivX-files by changing every 'div3' into "
        "'DIV3' or the other way round.",
    };
    std::string text = lines[0];
    for (std::size_t i = 1; i < std::size(lines); ++i) {
        text += std::string("\r\n") + lines[i];
    }
    return text;
}

namespace {

// Stops a run for a signal, as the command line's runs stop, or for the user's Cancel, and notes
// which of the two it was. A signal wins, since the program is to end then.
class TRunStopRequest final : public TInterruption {
public:
    explicit TRunStopRequest(const TRunWatch& watch) : Watch(watch) {}

    std::optional<int> Requested() const override {
        if (Watch.Interruption) {
            if (const auto signal = Watch.Interruption->Requested()) {
                return signal;
            }
        }
        if (Watch.Cancel.stop_requested()) {
            CancelAnswered = true;
            return CancelledRun;
        }
        return std::nullopt;
    }

    // Whether the run stopped for the Cancel rather than for a signal.
    bool Cancelled() const { return CancelAnswered; }

private:
    // What the run is told for a Cancel: no signal's number, and never read, as Cancelled()
    // tells the two stops apart.
    static constexpr int CancelledRun = 0;

    const TRunWatch& Watch;
    mutable bool CancelAnswered = false;
};

} // namespace

std::string DetailsText(const TRunResult& result, const TErrorWording& wording) {
    const std::vector<TFileOutcome>& outcomes = result.Outcomes;
    // Files chosen in one folder are told apart by their names, and the user knows the folder;
    // a drop can mix folders, where only the full path tells two "part 1.avi" apart.
    const bool oneFolder = std::all_of(outcomes.begin(), outcomes.end(), [&](const auto& outcome) {
        return FolderOf(outcome.Path) == FolderOf(outcomes.front().Path);
    });
    std::string text;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        TFileOutcome named = outcomes[i];
        if (oneFolder) {
            named.Path = FileNameOf(named.Path);
            // The earlier name of a repeat is one of the selection's, so in the same folder.
            if (named.SameFileAs) {
                named.SameFileAs = FileNameOf(*named.SameFileAs);
            }
        }
        if (i > 0) {
            text += "\r\n";
        }
        text += DescribeOutcome(named, wording);
    }
    return text;
}

void TWindowCommands::ConfirmSelection(std::vector<std::string> paths) {
    Files = std::move(paths);
    FileDates.CaptureDates(Services, Files);
}

TRunResult TWindowCommands::Run(const TRunOptions& options, const TRunWatch& watch) const {
    TRunResult result;
    TBatchTally tally;
    const TRunStopRequest stop(watch);
    TBatchContext context{Services, options, FileDates, tally};
    context.Interruption = &stop;
    context.OnFileStarting = watch.OnFileStarting;
    context.OnOutcome = [&](const TFileOutcome& outcome) { result.Outcomes.push_back(outcome); };
    try {
        RunBatch(Files, context);
    } catch (const EInterrupted& interrupted) {
        if (stop.Cancelled()) {
            result.Cancelled = true;
        } else {
            result.InterruptedBy = interrupted.Signal;
        }
    } catch (const std::exception& error) {
        result.ErrorBoxText = WithFullStop(error.what());
    }
    const std::string report =
        result.Cancelled ? BuildCancelledReport(tally, Files.size() - result.Outcomes.size())
                         : BuildReport(tally, result.ErrorBoxText.has_value() ||
                                                  result.InterruptedBy.has_value());
    result.Report = WithRestoreFailures(report, context.RestoreFailures);
    result.Details = DetailsText(result, Wording);
    return result;
}

} // namespace fourmend
