#pragma once

#include <QObject>
#include <array>

#include "playback/KeyLights.h"
#include "windows/MainWindowLayout.h"

namespace rollavox {

class PianoKey;

// The 60 keys of the main window, as children of the window itself so that the background
// between them stays the window's. Lights keys by note and reports mouse presses by key index.
class OnScreenKeyboard final : public QObject, public KeyLights {
    Q_OBJECT

  public:
    explicit OnScreenKeyboard(QWidget& window);

    // Places and shows the keys, black ones above the white.
    void Place(const KeyboardGeometry& geometry);
    PianoKey& key(int keyIndex) const { return *keys_.at(keyIndex); }

    void LightKey(int note) override;
    void UnlightKey(int note) override;
    void UnlightAllKeys() override;

  signals:
    void keyPressed(int keyIndex);
    void keyReleased(int keyIndex);

  private:
    void SetNoteLit(int note, bool lit);

    std::array<PianoKey*, kKeyCount> keys_{};  // owned by the window
};

}  // namespace rollavox
