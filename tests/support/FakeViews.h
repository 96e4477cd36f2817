#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "playback/KeyLights.h"
#include "playback/LyricsView.h"
#include "playback/TransportSituation.h"

namespace rollavox::testing {

// Keeps what the players asked of the lyrics box, as short words in order.
class FakeLyricsView final : public LyricsView {
  public:
    void ScrollLyrics() override { calls.push_back("scroll"); }
    void HighlightWordsLine(int line) override {
        calls.push_back("line " + std::to_string(line));
        highlighted = line;
    }
    void ShowIdleText() override {
        calls.push_back("idle");
        idle = true;
    }
    void SetLyricsText(const std::string& newText) override {
        calls.push_back("text");
        text = newText;
        idle = false;
    }

    std::vector<std::string> calls;
    int highlighted = -1;
    bool idle = false;
    std::string text;
};

// The lit keys, as notes.
class FakeKeyLights final : public KeyLights {
  public:
    void LightKey(int note) override {
        if (onLight) {
            onLight(note);
        }
        if (note >= 29 && note <= 88) {
            lit.insert(note);
        }
    }
    void UnlightKey(int note) override { lit.erase(note); }
    void UnlightAllKeys() override { lit.clear(); }

    std::set<int> lit;
    std::function<void(int)> onLight;  // sees every call, before the key is lit
};

// The transport labels' enabled states, as last shown.
class FakeTransportLabels final : public TransportLabelsView {
  public:
    void ShowEnabledLabels(const TransportLabelStates& states) override { shown = states; }
    TransportLabelStates shown;
};

// Counts the times the transposition bar was set back to 0.
class FakeTranspositionBar final : public TranspositionBar {
  public:
    void ClearTransposition() override { ++cleared; }
    int cleared = 0;
};

}  // namespace rollavox::testing
