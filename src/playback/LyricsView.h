#pragma once

#include <string>

namespace rollavox {

// What the players ask of the lyrics box.
class LyricsView {
  public:
    virtual ~LyricsView() = default;
    // Scrolls the view down by two lines.
    virtual void ScrollLyrics() = 0;
    // Highlights words line n where it stands in the box (the title is box line 0, words line n
    // is box line n + 1), with its line end. A line the box does not hold keeps the old highlight.
    virtual void HighlightWordsLine(int line) = 0;
    // "ROLLAVOX", wholly selected.
    virtual void ShowIdleText() = 0;
    // A song's title and words; the title and its line end are selected.
    virtual void SetLyricsText(const std::string& text) = 0;
};

}  // namespace rollavox
