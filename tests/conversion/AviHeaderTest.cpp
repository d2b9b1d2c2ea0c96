// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Finding the video handler code in AVI headers of every layout, and how much of a file that
// reads.

#include "AviHeader.h"
#include "AviBytes.h"
#include "ForwardingFileServices.h"
#include "MemoryFileServices.h"
#include "OpenFileHeader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace fourmend {
namespace {

using namespace fourmend::testing;
using enum THeaderVerdict;

// Checks the AVI header code at two levels with files built in memory. The first two tests pass
// bytes straight to ScanAviHeader and compare its verdict, the place of the code and the format
// with a table of layouts. The last two run ReadOpenFileHeader over a memory file through
// TReadLog, which notes the offset and size of the reads asked for, so they also pin how many
// reads a header costs and how far into the file they go. The small builders at the top put
// together the lists and chunks that the tables share, and PlaceOf works out the expected offset
// from the built bytes, so that a row need not spell it out.
constexpr std::uint32_t Huge = 0xFFFFFFFF;

// Where `code` first occurs in `bytes`: the builder puts each code in one place only.
std::uint64_t PlaceOf(const TBytes& bytes, std::string_view code) {
    // The match is by exact bytes, so a second stream coded "DIV3" is not mistaken for "div3", and
    // where "div3" occurs twice the earlier place is the one returned.
    const auto found = std::search(bytes.begin(), bytes.end(), code.begin(), code.end());
    // A missing code fails the test here but does not stop it: the function goes on and returns
    // the size of the bytes, an offset just past the last one.
    EXPECT_NE(found, bytes.end()) << code;
    return static_cast<std::uint64_t>(found - bytes.begin());
}

// `first` is taken by value, so a caller that moves its buffer in, as the loop over 20,000 empty
// chunks does, appends to it without copying what is already there.
TBytes Concatenated(TBytes first, const TBytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Stands after the header list in most layouts; a row that puts it before the header list expects
// hvDamaged.
TBytes Movie() {
    return List("movi", {Chunk("00dc", Pattern(100))});
}

// The default is the very text PlaceOf is asked for, so a layout with a plain Video() needs no
// offset of its own.
TBytes Video(std::string_view code = "div3") {
    return StreamList("vids", code);
}
// The handler is anything but "div3", so that in a layout with audio first the search for the
// expected place passes over this stream and lands on the video stream.
TBytes Audio() {
    return StreamList("auds", "\x01");
}

// An OpenDML extended header list, as AVI 2.0 files carry in their header list.
TBytes OpenDmlList() {
    // The contents are all zero: the rows that use this list care only that an extra list after
    // the streams changes neither the verdict nor the code's place.
    return List("odml", {Chunk("dmlh", TBytes(248, 0))});
}

// One file layout and what the scan must say of it. Offset counts only in rows that expect hvCode;
// in the others the scan's CodeOffset is not looked at.
struct TLayoutCase {
    const char* Name;
    TBytes Bytes;
    THeaderVerdict Verdict;
    // The code's place, found by looking for "div3" when not given.
    std::optional<std::uint64_t> Offset = std::nullopt;
    // The file's size, where it is larger than the bytes given (a file beyond 4 GiB).
    std::optional<std::uint64_t> FileSize = std::nullopt;
};

// The scan must tell three failures apart: a sound header list without a video stream header, a
// file that is not an AVI file, and an AVI file whose structure breaks before the code is reached.
TEST(AviHeader, FindsTheFirstVideoStreamsCodeOrSaysWhyThereIsNone) {
    // Rows are grouped by verdict. Sizes are patched in at byte 4, where the RIFF chunk keeps its
    // size: "\x14\0\0\0" says 20, so the chunk ends at 8 + 20 = 28, while the header list that
    // starts at 12 runs on past it. Such strings are given an explicit length because a plain
    // literal would end at its first zero byte. In the padding row a JUNK chunk of 3 bytes takes 8
    // + 3 + 1 = 12 bytes, and a scan that forgot the pad byte would look for the video stream one
    // byte too early.
    const std::vector<TLayoutCase> cases = {
        {"usual layout", AviBytes("div3"), hvCode, HandlerCodeOffset},
        {"usual layout, smallest whole file", AviBytes("div3", UsualHeaderSize), hvCode,
         HandlerCodeOffset},
        {"audio first", Riff("AVI ", {List("hdrl", {MainHeader(), Audio(), Video()}), Movie()}),
         hvCode},
        {"JUNK before the streams",
         Riff("AVI ",
              {List("hdrl", {MainHeader(), Chunk("JUNK", Pattern(2001)), Video()}), Movie()}),
         hvCode},
        {"JUNK before the header list",
         Riff("AVI ",
              {Chunk("JUNK", Pattern(300)), List("hdrl", {MainHeader(), Video()}), Movie()}),
         hvCode},
        {"two video streams: the first counts",
         Riff("AVI ", {List("hdrl", {MainHeader(), Video("div3"), Video("DIV3")}), Movie()}),
         hvCode},
        {"OpenDML list and a RIFF AVIX after the first",
         Concatenated(Riff("AVI ", {List("hdrl", {MainHeader(), Video(), OpenDmlList()}), Movie()}),
                      Riff("AVIX", {Movie()})),
         hvCode, HandlerCodeOffset},
        {"OpenDML file beyond 4 GiB, of which the first RIFF is a small part",
         Riff("AVI ", {List("hdrl", {MainHeader(), Video(), OpenDmlList()}), Movie()}), hvCode,
         HandlerCodeOffset, 5ULL << 30},
        {"zero-sized chunks before the stream",
         Riff("AVI ",
              {Chunk("JUNK", {}), List("hdrl", {Chunk("JUNK", {}), MainHeader(), Video()})}),
         hvCode},
        {"odd-sized chunk padded to even before the stream",
         Riff("AVI ", {List("hdrl", {MainHeader(), Chunk("JUNK", Pattern(3)), Video()})}), hvCode},
        {"RIFF size past the end of the file (a copy cut short after its header)",
         WithCodeAt(Riff("AVI ", {List("hdrl", {MainHeader(), Video()})}), 4, "\xFF\xFF\xFF\xFF"),
         hvCode},

        {"no video stream", Riff("AVI ", {List("hdrl", {MainHeader(), Audio()}), Movie()}),
         hvNoVideoStream},
        {"stream list without a stream header",
         Riff("AVI ", {List("hdrl", {MainHeader(), List("strl", {Chunk("strf", TBytes(40))})})}),
         hvNoVideoStream},

        {"not RIFF", Pattern(512), hvNotAvi},
        {"RIFF but not AVI", Riff("WAVE", {Chunk("fmt ", TBytes(16)), Chunk("data", Pattern(400))}),
         hvNotAvi},
        {"RIFX (big-endian RIFF)", WithCodeAt(AviBytes("div3"), 0, "RIFX"), hvNotAvi},
        {"fewer bytes than a RIFF header", TBytes{'R', 'I', 'F', 'F'}, hvNotAvi},

        {"cut short within the stream list", AviBytes("div3", 150), hvDamaged},
        {"cut short within the stream header, code whole", AviBytes("div3", 130), hvDamaged},
        {"header list past the end of the file",
         Riff("AVI ", {ChunkSaying("LIST", 4000,
                                   Concatenated(TBytes{'h', 'd', 'r', 'l'},
                                                Concatenated(MainHeader(), Video())))}),
         hvDamaged},
        {"header list past the end of the RIFF chunk",
         WithCodeAt(Riff("AVI ", {List("hdrl", {MainHeader(), Video()}), Movie()}), 4,
                    std::string("\x14\0\0\0", 4)),
         hvDamaged},
        {"stream list past the end of the header list",
         Riff("AVI ",
              {List("hdrl",
                    {MainHeader(),
                     ChunkSaying("LIST", 400, Concatenated(TBytes{'s', 't', 'r', 'l'}, Video()))}),
               Movie()}),
         hvDamaged},
        {"stream header too small for its handler",
         Riff("AVI ",
              {List("hdrl", {MainHeader(), List("strl", {Chunk("strh", {'v', 'i', 'd', 's'}),
                                                         Chunk("strf", TBytes(40))})})}),
         hvDamaged},
        {"zero-sized header list", Riff("AVI ", {ChunkSaying("LIST", 0, {}), Movie()}), hvDamaged},
        {"zero-sized RIFF chunk", WithCodeAt(AviBytes("div3"), 4, std::string("\0\0\0\0", 4)),
         hvDamaged},
        {"chunk size 0xFFFFFFFF before the stream",
         Riff("AVI ",
              {List("hdrl", {MainHeader(), ChunkSaying("JUNK", Huge, Pattern(100)), Video()})}),
         hvDamaged},
        {"header list size 0xFFFFFFFF",
         Riff("AVI ", {ChunkSaying("LIST", Huge,
                                   Concatenated(TBytes{'h', 'd', 'r', 'l'},
                                                Concatenated(MainHeader(), Video())))}),
         hvDamaged},
        {"audio stream damaged past its header, before the video stream's header",
         Riff("AVI ",
              {List("hdrl", {MainHeader(),
                             List("strl", {Chunk("strh", TBytes{'a', 'u', 'd', 's', 0, 0, 0, 0}),
                                           ChunkSaying("strf", 400, TBytes(18, 0))}),
                             VideoStreamList("div3")}),
               Movie()}),
         hvDamaged},
        {"audio stream whose last chunk runs past its list, before the video stream's header",
         Riff("AVI ", {List("hdrl", {MainHeader(),
                                     WithChunk(AudioStreamList(), ChunkSaying("JUNK", 400, {})),
                                     VideoStreamList("div3")}),
                       Movie()}),
         hvDamaged},
        {"movie data before any header list",
         Riff("AVI ", {Movie(), List("hdrl", {MainHeader(), Video()})}), hvDamaged},
        {"no header list at all", Riff("AVI ", {Chunk("JUNK", Pattern(200))}), hvDamaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The size is handed over apart from the bytes, so a row can claim 5ULL << 30 bytes, which
        // does not fit in 32 bits, while holding only the header and a little movie data.
        const std::uint64_t fileSize = c.FileSize.value_or(c.Bytes.size());
        const TAviHeaderScan scan = ScanAviHeader(c.Bytes, fileSize);
        EXPECT_EQ(scan.Verdict, c.Verdict);
        if (c.Verdict == hvCode) {
            // The argument of value_or is worked out even when Offset is given, so PlaceOf runs
            // for every row that expects hvCode, and the bytes of each such row must hold "div3"
            // or the check inside PlaceOf fails.
            EXPECT_EQ(scan.CodeOffset, c.Offset.value_or(PlaceOf(c.Bytes, "div3")));
        }
    }
}

// The format the builder's shapes stand for.
TMediaFormat FormatOf(const TVideoShape& video, const std::optional<TAudioShape>& audio) {
    // Only the fields named here are set. Audio keeps its default unless a shape is given, which
    // is how a file without an audio stream is expected to compare.
    TMediaFormat format{
        .Width = video.Width, .Height = video.Height, .Rate = video.Rate, .Scale = video.Scale};
    // Exactly four characters are copied, so a shape's Compression must have at least four.
    std::copy_n(video.Compression.begin(), 4, format.Compression.begin());
    if (audio) {
        format.Audio = TAudioFormat{.FormatTag = audio->FormatTag,
                                    .Channels = audio->Channels,
                                    .SampleRate = audio->SampleRate,
                                    .BitsPerSample = audio->BitsPerSample,
                                    .BlockAlign = audio->BlockAlign};
    }
    return format;
}

// The format is all or nothing: a row expects either the whole format or none, and losing it must
// never cost the code, which a run still needs.
TEST(AviHeader, ReadsTheVideoAndFirstAudioFormatsOrKeepsTheCodeWithoutThem) {
    // The default shapes are also what the builders use when no shape is passed, so
    // FormatOf(video, ...) is the expectation for a plain VideoStreamList("div3").
    const TVideoShape video;
    const TAudioShape audio;
    // Differs from the default audio shape, so that the row with two audio streams can show which
    // was read. The block alignment fits the rest: 1 channel of 16 bits is 2 bytes.
    const TAudioShape pcm{
        .FormatTag = 1, .Channels = 1, .SampleRate = 22050, .BitsPerSample = 16, .BlockAlign = 2};
    // 30000 / 1001 is about 29.97 frames a second, a rate that survives only if both numbers are
    // kept. The compression "MP43" differs from the handler "div3", so taking one field for the
    // other would show.
    const TVideoShape ntsc{
        .Width = 720, .Height = 480, .Rate = 30000, .Scale = 1001, .Compression = "MP43"};
    // A stream list whose format is shorter than the fields compared.
    const auto shortFormat = [](std::string_view type) {
        // 56 bytes are a whole stream header: the type stands in bytes 0 to 3, the handler in 4 to
        // 7, and the rest, the rate fields included, stays zero.
        TBytes header(56, 0);
        std::copy(type.begin(), type.end(), header.begin());
        // The handler is "div3" for an audio stream too. That does no harm to the expected place,
        // since the row with shortFormat("auds") puts its video stream first and PlaceOf returns
        // the first occurrence.
        std::copy_n("div3", 4, header.begin() + 4);
        // 12 bytes are too few for either kind of stream: a bitmap header has its compression at
        // bytes 16 to 19, and a wave format has its block alignment at 12 and 13.
        return List("strl", {Chunk("strh", header), Chunk("strf", TBytes(12, 7))});
    };
    // There is no verdict or offset here because each row expects hvCode at the first "div3". An
    // empty Format means that the scan must give no format at all, not a partly filled one.
    struct TFormatCase {
        const char* Name;
        TBytes Bytes;
        std::optional<TMediaFormat> Format;
    };
    // The main header gives the time of a frame in microseconds instead of a rate. As a rate over
    // a scale that is 1000000 / 40000 = 25 frames a second, and the numbers are expected as they
    // stand, not reduced to 25 / 1.
    TMediaFormat mainHeaderRate = FormatOf(video, std::nullopt);
    mainHeaderRate.Rate = 1000000;
    mainHeaderRate.Scale = 40000;
    // Only the type and an empty handler. The row with the oldest wave format uses this header and
    // still expects its audio, so an audio stream header needs no rate fields.
    const TBytes audioHeader = {'a', 'u', 'd', 's', 0, 0, 0, 0};
    // WAVEFORMAT: MPEG layer 3, 2 channels, 44100 Hz, 16000 bytes a second, block alignment 1.
    const TBytes oldWaveFormat = {0x55, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x80, 0x3E, 0, 0, 1, 0};
    // The 14 bytes end with the block alignment, so BitsPerSample is left at its default in the
    // expected value as well.
    TMediaFormat oldWaveAudio = FormatOf(video, std::nullopt);
    oldWaveAudio.Audio =
        TAudioFormat{.FormatTag = 0x55, .Channels = 2, .SampleRate = 44100, .BlockAlign = 1};
    // Damage is judged by where it lies. An audio stream broken before the video stream's header
    // gives hvDamaged in the layout test; the same break after it, as here, keeps the code and
    // drops only the format. That holds for a second audio stream too, although the format would
    // come from the first. The last row has the shortest stream header that still gives a code: 8
    // bytes, the type and the handler.
    const std::vector<TFormatCase> cases = {
        {"usual layout, no audio", AviBytes("div3"), FormatOf(video, std::nullopt)},
        {"video and audio", AviBytesShaped("div3", ntsc, pcm), FormatOf(ntsc, pcm)},
        {"audio first",
         Riff("AVI ", {List("hdrl", {MainHeader(), AudioStreamList(pcm), VideoStreamList("div3")}),
                       Movie()}),
         FormatOf(video, pcm)},
        {"two audio streams: the first counts",
         Riff("AVI ", {List("hdrl", {MainHeader(), VideoStreamList("div3"), AudioStreamList(audio),
                                     AudioStreamList(pcm)}),
                       Movie()}),
         FormatOf(video, audio)},
        {"two video streams: the first counts",
         Riff("AVI ",
              {List("hdrl", {MainHeader(), VideoStreamList("div3"), VideoStreamList("DIV3", ntsc)}),
               Movie()}),
         FormatOf(video, std::nullopt)},
        {"no rate in the stream header: the main header's frame time",
         AviBytesShaped("div3", TVideoShape{.Rate = 0}, std::nullopt), mainHeaderRate},
        {"audio format too short: no format",
         Riff("AVI ", {List("hdrl", {MainHeader(), VideoStreamList("div3"), shortFormat("auds")}),
                       Movie()}),
         std::nullopt},
        {"audio stream without a format: no format",
         Riff("AVI ", {List("hdrl", {MainHeader(), VideoStreamList("div3"),
                                     List("strl", {Chunk("strh", audioHeader)})}),
                       Movie()}),
         std::nullopt},
        {"the oldest wave format, without bits per sample",
         Riff("AVI ", {List("hdrl", {MainHeader(), VideoStreamList("div3"),
                                     List("strl", {Chunk("strh", audioHeader),
                                                   Chunk("strf", oldWaveFormat)})}),
                       Movie()}),
         oldWaveAudio},
        {"video format too short: no format",
         Riff("AVI ", {List("hdrl", {MainHeader(), shortFormat("vids")}), Movie()}), std::nullopt},
        {"damaged past the video stream: the code without a format",
         Riff("AVI ", {List("hdrl", {MainHeader(), VideoStreamList("div3"),
                                     ChunkSaying("JUNK", Huge, Pattern(100))})}),
         std::nullopt},
        {"audio stream whose last chunk runs past its list, after a whole format: no format",
         Riff("AVI ", {List("hdrl", {MainHeader(), VideoStreamList("div3"),
                                     WithChunk(AudioStreamList(), ChunkSaying("JUNK", 400, {}))}),
                       Movie()}),
         std::nullopt},
        {"audio stream's format past the list: no format",
         Riff("AVI ",
              {List("hdrl", {MainHeader(), VideoStreamList("div3"),
                             List("strl", {Chunk("strh", TBytes{'a', 'u', 'd', 's', 0, 0, 0, 0}),
                                           ChunkSaying("strf", 400, TBytes(18, 0))})}),
               Movie()}),
         std::nullopt},
        {"second audio stream damaged: no format",
         Riff("AVI ", {List("hdrl", {MainHeader(), VideoStreamList("div3"), AudioStreamList(),
                                     WithChunk(AudioStreamList(), ChunkSaying("JUNK", 400, {}))}),
                       Movie()}),
         std::nullopt},
        // The audio list begins 70 bytes before the bound: its stream header lies within it,
        // its format past it.
        {"audio stream's format past the first mebibyte: no format",
         Riff("AVI ",
              {List("hdrl", {MainHeader(), VideoStreamList("div3"),
                             Chunk("JUNK", Pattern(MaxHeaderBytes - 70 - UsualHeaderSize - 8)),
                             AudioStreamList()}),
               Movie()}),
         std::nullopt},
        {"stream header without rate fields",
         Riff("AVI ",
              {List("hdrl", {MainHeader(), List("strl", {Chunk("strh", {'v', 'i', 'd', 's', 'd',
                                                                        'i', 'v', '3'})})})}),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The row about the first mebibyte is longer than the part passed to the scan, so the full
        // length goes along as the file's size, and PlaceOf searches the whole file.
        const TBytes& bytes = c.Bytes;
        // As a run has them: no more than the first MaxHeaderBytes.
        const TAviHeaderScan scan = ScanAviHeader(
            std::span(bytes).first(std::min<std::size_t>(bytes.size(), MaxHeaderBytes)),
            bytes.size());
        EXPECT_EQ(scan.Verdict, hvCode);
        EXPECT_EQ(scan.CodeOffset, PlaceOf(bytes, "div3"));
        // Compares two optionals: an empty one equals only an empty one, so a format given where
        // none is expected fails as well.
        EXPECT_EQ(scan.Format, c.Format);
    }
}

// Reads the header through file services that note each read.
class TReadLog final : public TForwardingFileServices {
public:
    using TForwardingFileServices::TForwardingFileServices;

    // Notes the request before passing it on, so a read that fails is logged too, and the size is
    // what was asked for, not what the file could give.
    TFileStatus ReadAt(TFileHandle file, std::uint64_t offset,
                       std::span<std::uint8_t> buffer) override {
        Reads.emplace_back(offset, buffer.size());
        return TForwardingFileServices::ReadAt(file, offset, buffer);
    }

    // Offset and requested size of each read, in the order they were made.
    std::vector<std::pair<std::uint64_t, std::size_t>> Reads;
};

// What was found in a header, with the reads it took to find it; it holds its own copy of the log,
// which ends with ReadPlaceOf.
struct TPlaceRead {
    TOpenFileHeader Place;
    std::vector<std::pair<std::uint64_t, std::size_t>> Reads;
};

// Runs ReadOpenFileHeader on a memory file that holds just these bytes. Opening, reading and
// closing all go through the log, so no read can slip past the counts.
TPlaceRead ReadPlaceOf(const TBytes& bytes) {
    TMemoryFileServices files;
    files.AddFile("a.avi", bytes);
    // Built over `files`, which is declared first and is therefore destroyed after it.
    TReadLog log(files);
    const auto handle = log.Open("a.avi", TOpenAccess::oaRead);
    // The EXPECT form is used because gtest's ASSERT macros can stand only in functions that
    // return void.
    EXPECT_TRUE(handle);
    const auto place = ReadOpenFileHeader(log, *handle, bytes.size());
    EXPECT_TRUE(place);
    (void)log.Close(*handle);
    return {*place, log.Reads};
}

// Adds up the sizes asked for, so a stretch of the file read twice counts twice.
std::size_t BytesRead(const TPlaceRead& read) {
    std::size_t total = 0;
    for (const auto& [offset, size] : read.Reads) {
        total += size;
    }
    return total;
}

// Compares the whole list of reads, not only their number, so a second read or a first one of
// another size or place fails.
TEST(AviHeader, AUsualHeaderIsReadInOneReadFromTheStart) {
    const TPlaceRead small = ReadPlaceOf(AviBytes("div3"));
    // The request is 512 bytes here but FirstHeaderRead for the file of 100,000 bytes below: the
    // first read must not ask for more than a small file has.
    EXPECT_EQ(small.Reads, (std::vector<std::pair<std::uint64_t, std::size_t>>{{0, 512}}));
    EXPECT_EQ(small.Place.CodeOffset, HandlerCodeOffset);
    EXPECT_EQ(std::string(small.Place.Code.begin(), small.Place.Code.end()), "div3");
    EXPECT_EQ(small.Place.Format, FormatOf({}, std::nullopt));

    // Long enough that the end of the file does not shorten the first read.
    const TPlaceRead large = ReadPlaceOf(AviBytes("DIV3", 100'000));
    EXPECT_EQ(large.Reads,
              (std::vector<std::pair<std::uint64_t, std::size_t>>{{0, FirstHeaderRead}}));
    EXPECT_EQ(std::string(large.Place.Code.begin(), large.Place.Code.end()), "DIV3");

    // A header list of about 8.9 KB, as ffmpeg writes one with video and audio: each stream list
    // keeps room for an index, and an OpenDML list follows. Code and format in the first read.
    const TBytes ffmpegStyle =
        Riff("AVI ",
             {List("hdrl",
                   {MainHeader(), WithChunk(VideoStreamList("div3"), Chunk("JUNK", TBytes(4120))),
                    WithChunk(AudioStreamList(), Chunk("JUNK", TBytes(4120))), OpenDmlList()}),
              List("movi", {Chunk("00dc", Pattern(90'000))})});
    // The two JUNK chunks alone take 2 * (8 + 4120) = 8256 bytes, and the audio stream comes after
    // the first of them, more than 4 KB into the file. A first read of a few kilobytes would find
    // the code but not the audio format.
    const TPlaceRead ffmpegRead = ReadPlaceOf(ffmpegStyle);
    EXPECT_EQ(ffmpegRead.Reads,
              (std::vector<std::pair<std::uint64_t, std::size_t>>{{0, FirstHeaderRead}}));
    EXPECT_EQ(ffmpegRead.Place.CodeOffset, HandlerCodeOffset);
    EXPECT_EQ(ffmpegRead.Place.Format, FormatOf({}, TAudioShape{}));
}

// Three ways a header can outgrow the first read: one long chunk inside the header list, very many
// tiny chunks before it, and a stream that lies beyond the limit.
TEST(AviHeader, ALongerHeaderIsReadOnInAFewReadsOfAtMostAMebibyteInAll) {
    // The stream after 20,000 bytes of JUNK: the rest of the header list in one more read.
    const TBytes longHeader = Riff(
        "AVI ", {List("hdrl", {MainHeader(), Chunk("JUNK", Pattern(20'000)), Video()}), Movie()});
    const TPlaceRead longRead = ReadPlaceOf(longHeader);
    EXPECT_EQ(longRead.Place.Verdict, hvCode);
    EXPECT_EQ(longRead.Place.CodeOffset, PlaceOf(longHeader, "div3"));
    // Exactly two: the size of the header list is known from the first read, so the rest can be
    // asked for at once instead of in growing steps.
    EXPECT_EQ(longRead.Reads.size(), 2u);

    // Thousands of empty chunks before the header list: the reads grow, so they stay few.
    TBytes empties;
    // Each empty chunk is 8 bytes of header, 160,000 bytes in all, and none of them tells how far
    // away the header list is, so the reader cannot ask for the right amount at once.
    for (int i = 0; i < 20'000; ++i) {
        empties = Concatenated(std::move(empties), Chunk("JUNK", {}));
    }
    // `empties` goes in as one part although it holds 20,000 chunks, since the parts are simply
    // laid one after another.
    const TBytes manyChunks =
        Riff("AVI ", {empties, List("hdrl", {MainHeader(), Video()}), Movie()});
    const TPlaceRead manyRead = ReadPlaceOf(manyChunks);
    EXPECT_EQ(manyRead.Place.Verdict, hvCode);
    EXPECT_EQ(manyRead.Place.CodeOffset, PlaceOf(manyChunks, "div3"));
    // From FirstHeaderRead, doubling, to MaxHeaderBytes: eight reads at most.
    EXPECT_LE(manyRead.Reads.size(), 8u);

    // The stream beyond the first mebibyte: damaged, and no more than a mebibyte read.
    const TBytes tooLong = Riff(
        "AVI ", {List("hdrl", {MainHeader(), Chunk("JUNK", Pattern(2 << 20)), Video()}), Movie()});
    // 2 << 20 is 2,097,152 bytes of JUNK, twice the limit, so the stream stays out of reach
    // although the file itself is whole.
    const TPlaceRead tooLongRead = ReadPlaceOf(tooLong);
    EXPECT_EQ(tooLongRead.Place.Verdict, hvDamaged);
    EXPECT_LE(BytesRead(tooLongRead), MaxHeaderBytes);
    // The total alone would allow a small read far into the file, and the end of each read alone
    // would allow reading the same part again and again; together they keep the cost to the first
    // MaxHeaderBytes.
    for (const auto& [offset, size] : tooLongRead.Reads) {
        EXPECT_LE(offset + size, MaxHeaderBytes);
    }
}

} // namespace
} // namespace fourmend
