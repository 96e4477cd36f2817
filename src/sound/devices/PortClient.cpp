#include "sound/devices/PortClient.h"

namespace rollavox {

bool IsOwnPort(std::string_view name) {
    // JACK names a second client of the same name "Rollavox-01"; ALSA and JACK both put the
    // client's name before a colon.
    const std::string_view client = kMidiClientName;
    return name.starts_with(client) && name.size() > client.size() &&
           (name[client.size()] == ':' || name[client.size()] == '-');
}

}  // namespace rollavox
