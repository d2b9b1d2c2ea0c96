// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "JoinRun.h"

#include "FileGuards.h"
#include "FileNames.h"
#include "JoinCheck.h"
#include "NewFile.h"
#include "OpenFileHeader.h"
#include "OutcomeText.h"
#include "PrintableText.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace fourmend {

namespace {

// How many bytes are copied between two looks at an interruption and two progress reports: at
// the speed of a disk, a few tenths of a second.
constexpr std::uint64_t CopyBlock = 32ULL << 20;

// A piece as the join holds it: open for reading only, with what its header and index said.
struct TPiece {
    std::string Path;
    std::unique_ptr<TOpenFile> File;
    std::uint64_t Size = 0;
    TFileIdentity Identity;
    TCodeReading Reading;
    std::optional<TPieceIndex> Index;
};

// A failed file call, with which file and what was being done.
struct TFailure {
    std::string Path;
    std::string Step;
    TFileError Error;
};

TJoinOutcome Failed(const TFailure& failure) {
    TJoinOutcome outcome{.Kind = TJoinOutcomeKind::joFailed};
    outcome.FailedPath = failure.Path;
    outcome.FailedStep = failure.Step;
    outcome.Error = failure.Error;
    return outcome;
}

TJoinOutcome Interrupted(int requested) {
    TJoinOutcome outcome{.Kind = TJoinOutcomeKind::joInterrupted};
    // A request without a signal's number (0) is the user's Cancel.
    if (requested > 0) {
        outcome.Signal = requested;
    }
    return outcome;
}

// Opens the piece once, for reading only, and reads its header as the listing does.
void OpenPiece(TFileServices& files, TPiece& piece) {
    using enum TCodeReadingKind;
    const auto handle = files.Open(piece.Path, TOpenAccess::oaRead);
    if (!handle) {
        piece.Reading = {.Kind = crNotOpened, .Error = handle.Error()};
        return;
    }
    piece.File = std::make_unique<TOpenFile>(files, *handle);
    const auto info = files.GetInfo(*handle);
    if (!info) {
        piece.Reading = {.Kind = crFailed, .Error = info.Error()};
        return;
    }
    piece.Identity = *info->Attributes.Identity;
    if (!info->Attributes.RegularFile) {
        piece.Reading = {.Kind = crNotRegularFile, .Folder = info->Attributes.Folder};
        return;
    }
    piece.Size = info->Size;
    const auto header = ReadOpenFileHeader(files, *handle, piece.Size);
    if (!header) {
        piece.Reading = {.Kind = crFailed, .Size = piece.Size, .Error = header.Error()};
        return;
    }
    piece.Reading = {.Kind = crHeaderRead, .Header = header->Verdict, .Size = piece.Size};
    if (header->Verdict == THeaderVerdict::hvCode) {
        piece.Reading.Code = header->Code;
        piece.Reading.CodeOffset = header->CodeOffset;
        piece.Reading.Format = header->Format;
    }
}

bool IsJoinCode(const THandlerCode& code) {
    return SameCode(code, CapturedCode) || SameCode(code, NewCompressedCode);
}

// Why the piece cannot be joined whatever the others are, in the listing's words; none when
// its header allows it.
std::optional<std::string> HeaderRefusal(const TPiece& piece, const TTextCatalogue& texts) {
    const TCodeReading& reading = piece.Reading;
    if (reading.Header != THeaderVerdict::hvCode) {
        return ReadingText(reading, {}, texts);
    }
    if (!IsJoinCode(*reading.Code)) {
        return DescribeCode(*reading.Code) + texts.Text(", not a DIV3/div3 file");
    }
    if (!reading.Format) {
        return DescribeCode(*reading.Code) + texts.Text(", format not readable");
    }
    return std::nullopt;
}

std::string IndexRefusalText(TPieceRefusal refusal, const TTextCatalogue& texts) {
    using enum TPieceRefusal;
    switch (refusal) {
    case prNotAvi:
        return texts.Text("not an AVI file");
    case prDamaged:
        return texts.Text("damaged AVI index");
    case prNoVideoStream:
        return texts.Text("AVI file without a video stream");
    case prNoIndex:
        return texts.Text("no index");
    }
    return {};
}

// The pieces that stop the join, in their order: each header on its own, then the formats
// compared as a run's join check compares them, then each index.
std::vector<TJoinRefusal> Refusals(TFileServices& files, std::vector<TPiece>& pieces,
                                   const TTextCatalogue& texts) {
    std::vector<std::optional<std::string>> reasons(pieces.size());
    std::vector<TJoinFile> compared;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        reasons[i] = HeaderRefusal(pieces[i], texts);
        const TCodeReading& reading = pieces[i].Reading;
        compared.push_back({reading.Code, reading.Format ? &*reading.Format : nullptr});
    }
    const TJoinCheck check = CheckJoin(compared);
    for (const TJoinMismatch& mismatch : check.Mismatches) {
        // Translators: the name of the piece most pieces agree with, then what differs ("frame
        // size and audio format").
        reasons[mismatch.Index] =
            FormatText(texts.Text("differs from %s in %s"),
                       {PrintableText(pieces[*check.Reference].Path, texts.Charset()),
                        MismatchText(mismatch.Differences, texts)});
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (reasons[i]) {
            continue;
        }
        TPiece& piece = pieces[i];
        const TFileHandle handle = piece.File->Get();
        TPieceIndexReading reading = ReadPieceIndex(
            [&files, handle](std::uint64_t offset, std::span<std::uint8_t> bytes) {
                return files.ReadAt(handle, offset, bytes);
            },
            piece.Size);
        if (reading.Error) {
            reasons[i] = FormatText(texts.Text("cannot read: %s"),
                                    {TranslatedErrorMessage(*reading.Error, texts)});
        } else if (reading.Refusal) {
            reasons[i] = IndexRefusalText(*reading.Refusal, texts);
        } else {
            piece.Index = std::move(reading.Index);
        }
    }
    std::vector<TJoinRefusal> refusals;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (reasons[i]) {
            refusals.push_back({i, std::move(*reasons[i])});
        }
    }
    return refusals;
}

// Where the joined file's bytes go: the new file, written from its start on. Copies from a piece
// that follow on from each other in it are gathered into one, so that the system moves them in
// large blocks whatever size of chunks the plan names; between two blocks the interruption is
// asked and the progress told.
class TNewFileSink final : public TJoinSink {
public:
    TNewFileSink(TFileServices& files, const std::vector<TPiece>& pieces, TFileHandle target,
                 const std::string& outputPath, const TJoinProgress& total,
                 const TInterruption& interruption, const TJoinProgressReport& progress,
                 const TTextCatalogue& texts)
        : Files(files), Pieces(pieces), Target(target), OutputPath(outputPath), Progress(total),
          Interruption(interruption), Report(progress), Texts(texts) {}

    TFileStatus Append(std::span<const std::uint8_t> bytes) override {
        if (auto failed = CopyPending(0)) {
            return failed;
        }
        if (auto failed = Files.WriteAt(Target, Written, bytes)) {
            return Fail({OutputPath, Texts.Text("cannot write"), *failed});
        }
        Written += bytes.size();
        Tell();
        return std::nullopt;
    }

    TFileStatus AppendFrom(std::size_t piece, std::uint64_t offset, std::uint64_t length) override {
        if (Pending && Pending->Piece == piece && Pending->Offset + Pending->Length == offset) {
            Pending->Length += length;
        } else {
            if (auto failed = CopyPending(0)) {
                return failed;
            }
            Pending = TPendingCopy{piece, offset, length};
        }
        // Whole blocks are copied as they gather; the rest waits for what follows on.
        return CopyPending(CopyBlock);
    }

    // Copies what is still gathered.
    TFileStatus Finish() { return CopyPending(0); }

    const std::optional<TFailure>& Failure() const { return Failed; }
    std::optional<int> InterruptedBy() const { return Stopped; }

private:
    struct TPendingCopy {
        std::size_t Piece = 0;
        std::uint64_t Offset = 0;
        std::uint64_t Length = 0;
    };

    // Copies the gathered bytes in blocks, leaving fewer than `keep` bytes gathered.
    TFileStatus CopyPending(std::uint64_t keep) {
        while (Pending && Pending->Length > 0 && Pending->Length >= keep) {
            if (const auto requested = Interruption.Requested()) {
                Stopped = *requested;
                return TFileError::FromTable(ecFileAccessDenied);
            }
            const std::uint64_t length = std::min(Pending->Length, CopyBlock);
            const TPiece& piece = Pieces[Pending->Piece];
            if (auto failed =
                    Files.CopyRange(piece.File->Get(), Pending->Offset, Target, Written, length)) {
                // A full disk is the output's; a piece that ends too soon is the piece's; any
                // other error may be either's.
                if (failed->Code == ecDiskFull) {
                    return Fail({OutputPath, Texts.Text("cannot write"), *failed});
                }
                if (failed->Code == ecReadBeyondEndOfFile) {
                    return Fail({piece.Path, Texts.Text("cannot read"), *failed});
                }
                return Fail({OutputPath,
                             FormatText(Texts.Text("cannot copy from %s"),
                                        {PrintableText(piece.Path, Texts.Charset())}),
                             *failed});
            }
            Written += length;
            Pending->Offset += length;
            Pending->Length -= length;
            Progress.Piece = Pending->Piece;
            Tell();
        }
        if (Pending && Pending->Length == 0) {
            Pending.reset();
        }
        return std::nullopt;
    }

    void Tell() {
        Progress.BytesDone = Written;
        if (Report) {
            Report(Progress);
        }
    }

    TFileStatus Fail(TFailure failure) {
        TFileError error = failure.Error;
        Failed = std::move(failure);
        return error;
    }

    TFileServices& Files;
    const std::vector<TPiece>& Pieces;
    TFileHandle Target;
    const std::string& OutputPath;
    TJoinProgress Progress;
    const TInterruption& Interruption;
    const TJoinProgressReport& Report;
    const TTextCatalogue& Texts;
    std::uint64_t Written = 0;
    std::optional<TPendingCopy> Pending;
    std::optional<TFailure> Failed;
    std::optional<int> Stopped;
};

// The folder that holds `output`, as a name the file services open.
std::string FolderPathOf(const std::string& output) {
    const std::string folder(FolderOf(output));
    if (folder.empty()) {
        return ".";
    }
    return folder;
}

std::uint64_t DurationMilliseconds(const TJoinPlan& plan) {
    if (plan.Rate == 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(static_cast<long double>(plan.VideoFrames) * plan.Scale *
                                      1000 / plan.Rate);
}

// Writes the plan into a new file next to the output and puts it in place.
TJoinOutcome WriteOutput(TFileServices& files, const std::vector<TPiece>& pieces,
                         const TJoinPlan& plan, const std::string& output,
                         const TJoinOptions& options, const TInterruption& interruption,
                         const TJoinProgressReport& progress, const TTextCatalogue& texts) {
    const std::string folderPath = FolderPathOf(output);
    const std::string name(FileNameOf(output));
    const auto opened = files.OpenFolder(folderPath);
    if (!opened) {
        return Failed({folderPath, texts.Text("cannot open the folder"), opened.Error()});
    }
    const TOpenFolder folder(files, opened->Handle);
    TNewFile file(files, folder.Get(), name);
    if (auto failed = file.Create()) {
        return Failed({output, texts.Text("cannot create a new file next to it"), *failed});
    }
    const TJoinProgress total{
        .BytesDone = 0, .BytesTotal = plan.Size, .Piece = 0, .Pieces = pieces.size()};
    TNewFileSink sink(files, pieces, file.Get(), output, total, interruption, progress, texts);
    TFileStatus written = WriteJoin(plan, sink);
    if (!written) {
        written = sink.Finish();
    }
    if (sink.InterruptedBy()) {
        return Interrupted(*sink.InterruptedBy());
    }
    if (sink.Failure()) {
        return Failed(*sink.Failure());
    }
    if (written) {
        return Failed({output, texts.Text("cannot write"), *written});
    }
    if (const auto requested = interruption.Requested()) {
        return Interrupted(*requested);
    }
    const auto committed = file.Commit(options.ReplaceOutput);
    if (!committed) {
        return Failed({output, texts.Text("cannot put the new file in place"), committed.Error()});
    }
    if (!*committed) {
        return {.Kind = TJoinOutcomeKind::joOutputExists};
    }
    TJoinOutcome outcome{.Kind = TJoinOutcomeKind::joJoined};
    outcome.Size = plan.Size;
    outcome.VideoFrames = plan.VideoFrames;
    outcome.DurationMilliseconds = DurationMilliseconds(plan);
    outcome.OpenDml = plan.OpenDml;
    outcome.SoundNotes = plan.SoundNotes;
    return outcome;
}

} // namespace

TJoinOutcome JoinPieces(TFileServices& files, const std::vector<std::string>& pieceNames,
                        const std::string& output, const TJoinOptions& options,
                        const TInterruption& interruption, const TJoinProgressReport& progress,
                        const TTextCatalogue& texts) {
    std::vector<TPiece> pieces(pieceNames.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (const auto requested = interruption.Requested()) {
            return Interrupted(*requested);
        }
        pieces[i].Path = pieceNames[i];
        OpenPiece(files, pieces[i]);
    }
    // Whatever the output's name reaches now, through a link or another spelling, must be none
    // of the pieces: the join reads them to the end, and a replaced output would lose one.
    const auto existing = files.GetAttributes(output);
    if (existing && existing->Identity) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (pieces[i].File && pieces[i].Identity == *existing->Identity) {
                TJoinOutcome outcome{.Kind = TJoinOutcomeKind::joOutputIsPiece};
                outcome.Refusals.push_back({i, {}});
                return outcome;
            }
        }
    }
    if (existing && !options.ReplaceOutput) {
        return {.Kind = TJoinOutcomeKind::joOutputExists};
    }
    std::vector<TJoinRefusal> refusals = Refusals(files, pieces, texts);
    if (!refusals.empty()) {
        TJoinOutcome outcome{.Kind = TJoinOutcomeKind::joRefused};
        outcome.Refusals = std::move(refusals);
        return outcome;
    }
    std::vector<TPieceIndex> indexes;
    indexes.reserve(pieces.size());
    for (TPiece& piece : pieces) {
        indexes.push_back(std::move(*piece.Index));
        piece.Index.reset();
    }
    const TJoinLayout layout = PlanJoin(indexes, options.Code);
    indexes.clear();
    if (!layout.Plan) {
        TJoinOutcome outcome{.Kind = TJoinOutcomeKind::joRefused};
        // No pieces at all have nothing to name.
        if (pieces.empty()) {
            return outcome;
        }
        outcome.Refusals.push_back(
            {layout.RefusedPiece,
             FormatText(texts.Text("has other streams than %s"),
                        {PrintableText(pieces.front().Path, texts.Charset())})});
        return outcome;
    }
    if (const auto requested = interruption.Requested()) {
        return Interrupted(*requested);
    }
    return WriteOutput(files, pieces, *layout.Plan, output, options, interruption, progress, texts);
}

} // namespace fourmend
