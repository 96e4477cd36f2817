#include "sound/devices/JackMidiClient.h"

#include <jack/midiport.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <thread>

#include "sound/MidiResult.h"
#include "sound/devices/SoundLibraries.h"
#include "sound/devices/StepLateMargin.h"

namespace rollavox {
namespace {

constexpr const char* kPortName = "MIDI out";
// Room for a device reset (a note-off for every note on every channel) several times over.
constexpr std::size_t kQueueBytes = std::size_t{1} << 18;
// How long a send waits for room in a full queue, and the port's closing for it to empty, before
// the server counts as stuck.
constexpr std::chrono::seconds kQueueWait{2};
constexpr std::chrono::milliseconds kQueuePoll{1};

// Waits until `ready` holds, polling, and tells whether it does: false once the server has gone
// or the wait has lasted so long that the server counts as stuck.
template <typename Ready>
bool WaitOnServer(const std::atomic<bool>& gone, Ready ready) {
    const auto deadline = std::chrono::steady_clock::now() + kQueueWait;
    while (!ready()) {
        if (gone || std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(kQueuePoll);
    }
    return true;
}

jack_time_t Microseconds(Nanoseconds span) {
    return static_cast<jack_time_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(span).count());
}

}  // namespace

std::unique_ptr<JackMidiClient> JackMidiClient::Create() {
    sound_libraries::Prepare();
    jack_client_t* client = jack_client_open(kMidiClientName, JackNoStartServer, nullptr);
    if (client == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<JackMidiClient>(new JackMidiClient(client));
}

JackMidiClient::JackMidiClient(jack_client_t* client)
    : queue_(jack_ringbuffer_create(kQueueBytes)), client_(client) {
    // The process thread must not wait for a page of it to come in.
    jack_ringbuffer_mlock(queue_.get());
    jack_on_shutdown(
        client_.get(), [](void* gone) { static_cast<std::atomic<bool>*>(gone)->store(true); },
        &gone_);
}

JackMidiClient::~JackMidiClient() {
    if (active_ && !gone_) {
        WaitOnServer(gone_, [this] { return jack_ringbuffer_read_space(queue_.get()) == 0; });
        jack_deactivate(client_.get());
    }
}

std::vector<std::string> JackMidiClient::PortNames() {
    std::vector<std::string> names;
    const char** ports =
        jack_get_ports(client_.get(), nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput);
    for (const char** port = ports; port != nullptr && *port != nullptr; ++port) {
        names.emplace_back(*port);
    }
    jack_free(static_cast<void*>(ports));
    return names;
}

bool JackMidiClient::OpenPort(unsigned int index) {
    const std::vector<std::string> names = PortNames();
    if (index >= names.size() || port_ != nullptr) {
        return false;
    }
    port_ =
        jack_port_register(client_.get(), kPortName, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (port_ == nullptr || jack_set_process_callback(client_.get(), &OnProcess, this) != 0 ||
        jack_activate(client_.get()) != 0) {
        return false;
    }
    active_ = true;
    const int connected = jack_connect(client_.get(), jack_port_name(port_), names[index].c_str());
    return connected == 0 || connected == EEXIST;
}

int JackMidiClient::Send(std::span<const std::uint8_t> bytes) {
    return Queue(bytes, jack_get_time());
}

int JackMidiClient::SendAt(std::span<const std::uint8_t> bytes, Nanoseconds due) {
    // A due time ahead of now (a test's own clock) counts as now.
    const Nanoseconds late = std::max(SteadyClock().Now() - due, Nanoseconds{0});
    const jack_time_t now = jack_get_time();
    const jack_time_t lateUs = std::min(Microseconds(late), now);
    return Queue(bytes, now - lateUs + Microseconds(kStepLateMargin));
}

int JackMidiClient::Queue(std::span<const std::uint8_t> bytes, jack_time_t sendAt) {
    // The queue keeps one byte free to tell full from empty.
    if (!active_ || gone_ || bytes.empty() || sizeof(Header) + bytes.size() >= kQueueBytes) {
        return midi_result::kError;
    }
    const Header header{sendAt, static_cast<std::uint32_t>(bytes.size())};
    const std::lock_guard lock(sending_);
    const std::size_t needed = sizeof header + bytes.size();
    if (!WaitOnServer(gone_, [&] { return jack_ringbuffer_write_space(queue_.get()) >= needed; })) {
        return midi_result::kError;
    }
    // The process thread takes a message only once its bytes are there too.
    jack_ringbuffer_write(queue_.get(), reinterpret_cast<const char*>(&header), sizeof header);
    jack_ringbuffer_write(queue_.get(), reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return midi_result::kOk;
}

int JackMidiClient::OnProcess(jack_nframes_t frames, void* self) {
    static_cast<JackMidiClient*>(self)->Process(frames);
    return 0;
}

void JackMidiClient::Process(jack_nframes_t frames) {
    void* buffer = jack_port_get_buffer(port_, frames);
    jack_midi_clear_buffer(buffer);
    const jack_nframes_t cycleStart = jack_last_frame_time(client_.get());
    jack_ringbuffer_t* queue = queue_.get();
    jack_nframes_t earliest = 0;  // where the last message went: nothing goes before it
    bool written = false;
    Header header{};
    while (jack_ringbuffer_peek(queue, reinterpret_cast<char*>(&header), sizeof header) ==
               sizeof header &&
           jack_ringbuffer_read_space(queue) >= sizeof header + header.size) {
        // A message sent during the last period goes to the same place in this one; the frame
        // counter wraps, and so does the difference.
        const jack_nframes_t frame = jack_time_to_frames(client_.get(), header.sendAt) + frames;
        const auto offset = static_cast<std::int32_t>(frame - cycleStart);
        if (offset >= static_cast<std::int32_t>(frames)) {
            break;  // a later period's
        }
        const jack_nframes_t at =
            std::max(earliest, static_cast<jack_nframes_t>(std::max(offset, 0)));
        jack_midi_data_t* out = jack_midi_event_reserve(buffer, at, header.size);
        if (out == nullptr) {
            if (written) {
                break;  // the period's buffer is full: the rest goes in the next
            }
            // Larger than a whole period's buffer can ever hold.
            jack_ringbuffer_read_advance(queue, sizeof header + header.size);
            continue;
        }
        jack_ringbuffer_read_advance(queue, sizeof header);
        jack_ringbuffer_read(queue, reinterpret_cast<char*>(out), header.size);
        earliest = at;
        written = true;
    }
}

}  // namespace rollavox
