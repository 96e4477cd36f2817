/*
 * Turns a key index into its note for the voice to start or stop.
 */
#include "playback/OnScreenKeys.h"

#include "sound/KeyTables.h"

namespace rollavox {

void OnScreenKeys::Press(int keyIndex) {
    voice_.Start(KeyIndexToNote(keyIndex));
}

void OnScreenKeys::Release(int keyIndex) {
    voice_.Stop(KeyIndexToNote(keyIndex));
}

}  // namespace rollavox
