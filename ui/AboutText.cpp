// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AboutText.h"

#include <iterator>

namespace fourmend {

// Builds the About box's text by looking up each line in the catalogue and joining the results.
// The lines are translated one at a time, so one without a translation can stay English among
// translated ones. Each array element, made of adjacent literals the compiler joins, is a single
// lookup key: changing a character of it loses its translation until the catalogues follow. A
// comma between two of its literals would split it into two keys.
std::string AboutText(const TTextCatalogue& texts) {
    const char* const lines[] = {
        N_("Fourmend, Version 1.0, Dec 2000"),
        N_("Fourmend is used to make the video format of DivXMPG4 (DivX-Low/DIV3) files ('directly "
           "captured' and 'new compressed') compatible so that they can be joined ('appended') by "
           "VirtualDub."),
        N_("The DivX-Low-Codec uses to write 'DIV3' as video mode in directly captured files, but "
           "'div3' in new compressed ones. So VirtualDub thinks these are two different video "
           "formats and won't join them."),
        "",
        N_("If you still have not understood the sense of this program: DivX is a high-compressing "
           "video-codec which you can use for 'recording' video from a tv-card to your harddisk. "
           "Commercial breaks and trailers then have to be cut off the recording, for example with "
           "the free video editor VirtualDub."),
        N_("You can save much time when cutting DivX-video with VirtualDub: For video-sequences "
           "which "
           "begin with a 'keyframe' you can use 'direct-stream-copy' and so don't have to "
           "re-compress video. Just recompress sequences which don't begin with a keyframe, and "
           "this "
           "just till the frame before the next keyframe. Then you just have to 'open' the first "
           "sequence and 'append' all the following sequences in the right order. Now use "
           "'direct-stream-copy' and 'save avi' to save all to a single file."),
        N_("And this program enables VirtualDub to join two DivX-files by changing every 'div3' "
           "into "
           "'DIV3' or the other way round."),
    };
    // The first line stands outside the loop so that breaks come only between lines: seven lines
    // have six, two of them in a row around the empty one.
    std::string text = texts.Text(lines[0]);
    for (std::size_t i = 1; i < std::size(lines); ++i) {
        // The empty line stays empty: a catalogue answers the empty text with its own header.
        text += "\r\n" + (*lines[i] == '\0' ? std::string() : texts.Text(lines[i]));
    }
    return text;
}

} // namespace fourmend
