#include "sound/devices/PortInputs.h"

#include <RtMidi.h>

#include <chrono>
#include <thread>

#include "sound/devices/CerrToChatter.h"
#include "sound/devices/PortClient.h"
#include "sound/devices/SoundLibraries.h"

namespace rollavox {
namespace {

constexpr const char* kPortName = "MIDI in";
// As for an output: a JACK process cycle that began before the port closed may still be
// handing a message over.
constexpr std::chrono::milliseconds kJackCycleGrace{20};

void OnError(RtMidiError::Type /*type*/, const std::string& text, void* /*unused*/) {
    sound_libraries::Chatter("rtmidi", text);
}

// Null when the API does not work here (no ALSA sequencer device, for one).
std::unique_ptr<RtMidiIn> MakeInput(RtMidi::Api api) {
    auto in = sound_libraries::MakeRtMidiClient<RtMidiIn>(api, kMidiClientName);
    if (in) {
        in->setErrorCallback(&OnError, nullptr);
    }
    return in;
}

struct SystemPorts {
    std::unique_ptr<RtMidiIn> in;
    // Each listed port's place in its system's own list, the program's own left out.
    std::vector<std::pair<std::string, unsigned int>> ports;
};

std::vector<SystemPorts> ListPorts() {
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    std::vector<SystemPorts> systems;
    for (RtMidi::Api api : apis) {
        std::unique_ptr<RtMidiIn> in = MakeInput(api);
        if (!in) {
            continue;
        }
        SystemPorts system{.in = std::move(in), .ports = {}};
        const unsigned int count = system.in->getPortCount();
        for (unsigned int index = 0; index < count; ++index) {
            std::string name = system.in->getPortName(index);
            if (!name.empty() && !IsOwnPort(name)) {
                system.ports.emplace_back(std::move(name), index);
            }
        }
        systems.push_back(std::move(system));
    }
    return systems;
}

}  // namespace

// The deliver function outlives the RtMidi client, whose thread calls it until the client goes.
struct PortInputs::OpenInput {
    Deliver deliver;
    std::unique_ptr<RtMidiIn> in;

    OpenInput(Deliver given, std::unique_ptr<RtMidiIn> client)
        : deliver(std::move(given)), in(std::move(client)) {}
    ~OpenInput() {
        if (in->isPortOpen() && in->getCurrentApi() == RtMidi::UNIX_JACK) {
            in->closePort();
            std::this_thread::sleep_for(kJackCycleGrace);
        }
    }
    OpenInput(const OpenInput&) = delete;
    OpenInput& operator=(const OpenInput&) = delete;

    // On RtMidi's thread: only the note is passed on, to whatever deliver hands it to.
    static void Received(double /*stamp*/, std::vector<unsigned char>* message, void* open) {
        if (const auto note = DecodeInputNote(*message)) {
            static_cast<OpenInput*>(open)->deliver(*note);
        }
    }
};

PortInputs::PortInputs() = default;
PortInputs::~PortInputs() = default;

std::vector<std::string> PortInputs::Names() {
    std::vector<std::string> names;
    for (SystemPorts& system : ListPorts()) {
        for (auto& [name, index] : system.ports) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

bool PortInputs::Open(std::string_view name, Deliver deliver) {
    Close();
    // Opened through the very client that listed it, so the name and the port agree.
    for (SystemPorts& system : ListPorts()) {
        for (const auto& [listed, index] : system.ports) {
            if (listed != name) {
                continue;
            }
            auto open = std::make_unique<OpenInput>(std::move(deliver), std::move(system.in));
            // Sysex, clock and active sensing are not even handed over.
            open->in->ignoreTypes(true, true, true);
            open->in->setCallback(&OpenInput::Received, open.get());
            open->in->openPort(index, kPortName);
            if (!open->in->isPortOpen()) {
                return false;
            }
            open_ = std::move(open);
            return true;
        }
    }
    return false;
}

void PortInputs::Close() {
    open_.reset();
}

}  // namespace rollavox
