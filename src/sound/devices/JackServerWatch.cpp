/*
 * Opens a JACK client only to learn of the server's end: a failed open and the shutdown callback
 * set the same flag.
 */
#include "sound/devices/JackServerWatch.h"

#include "sound/devices/SoundLibraries.h"

namespace rollavox {

JackServerWatch::JackServerWatch() {
    sound_libraries::Prepare();
    client_.reset(jack_client_open("Rollavox watch", JackNoStartServer, nullptr));
    if (!client_) {
        gone_ = true;
        return;
    }
    jack_on_shutdown(
        client_.get(), [](void* gone) { static_cast<std::atomic<bool>*>(gone)->store(true); },
        &gone_);
}

}  // namespace rollavox
