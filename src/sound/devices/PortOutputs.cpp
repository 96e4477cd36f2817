#include "sound/devices/PortOutputs.h"

#include "sound/MidiMessage.h"
#include "sound/MidiResult.h"
#include "sound/devices/DeviceMessages.h"
#include "sound/devices/JackMidiClient.h"
#include "sound/devices/RtMidiClient.h"

namespace rollavox {
namespace {

struct SystemPorts {
    std::unique_ptr<PortClient> client;
    std::vector<std::string> names;
    std::vector<unsigned int> indices;  // each name's place in its client's own list
};

std::vector<SystemPorts> ListPorts() {
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    std::vector<SystemPorts> systems;
    for (RtMidi::Api api : apis) {
        // JACK's ports get a client of the program's own, which can place each message at its
        // own frame; RtMidi's sends everything at the start of the next period.
        std::unique_ptr<PortClient> client =
            api == RtMidi::UNIX_JACK ? std::unique_ptr<PortClient>(JackMidiClient::Create())
                                     : std::unique_ptr<PortClient>(RtMidiClient::Create(api));
        if (client) {
            SystemPorts system{.client = std::move(client), .names = {}, .indices = {}};
            const std::vector<std::string> names = system.client->PortNames();
            for (unsigned int index = 0; index < names.size(); ++index) {
                // The program's own input would hear what it sends, without end.
                if (!IsOwnPort(names[index])) {
                    system.names.push_back(names[index]);
                    system.indices.push_back(index);
                }
            }
            systems.push_back(std::move(system));
        }
    }
    return systems;
}

}  // namespace

PortOutputs::PortOutputs() = default;
PortOutputs::~PortOutputs() = default;

std::vector<std::string> PortOutputs::Names() {
    std::vector<std::string> names;
    for (SystemPorts& system : ListPorts()) {
        names.insert(names.end(), system.names.begin(), system.names.end());
    }
    return names;
}

int PortOutputs::Open(int deviceId, std::string_view name) {
    Close();
    if (deviceId < 0) {
        return midi_result::kBadDeviceId;
    }
    // The list is taken again and the port opened through the very client that listed it,
    // so the check of the name and the open see the same ports.
    auto index = static_cast<std::size_t>(deviceId);
    for (SystemPorts& system : ListPorts()) {
        if (index >= system.names.size()) {
            index -= system.names.size();
            continue;
        }
        if (!name.empty() && system.names[index] != name) {
            return midi_result::kBadDeviceId;
        }
        if (!system.client->OpenPort(system.indices[index])) {
            return midi_result::kAllocated;
        }
        open_ = std::move(system.client);
        return midi_result::kOk;
    }
    return midi_result::kBadDeviceId;
}

int PortOutputs::Close() {
    if (!open_) {
        return midi_result::kInvalidHandle;
    }
    open_.reset();  // queued messages leave before the port goes
    return midi_result::kOk;
}

int PortOutputs::SendShort(std::uint32_t message) {
    if (!open_) {
        return midi_result::kInvalidHandle;
    }
    return open_->Send(ShortMessageBytes(message));
}

int PortOutputs::SendShortAt(std::uint32_t message, Nanoseconds due) {
    if (!open_) {
        return midi_result::kInvalidHandle;
    }
    return open_->SendAt(ShortMessageBytes(message), due);
}

int PortOutputs::SendLong(std::span<const std::uint8_t> message) {
    if (!open_) {
        return midi_result::kInvalidHandle;
    }
    if (!IsCompleteSysEx(message)) {
        return midi_result::kError;
    }
    return open_->Send(message);
}

int PortOutputs::Reset() {
    if (!open_) {
        return midi_result::kInvalidHandle;
    }
    int result = midi_result::kOk;
    for (std::uint32_t message : SilencingMessages()) {
        if (const int sent = open_->Send(ShortMessageBytes(message)); sent != midi_result::kOk) {
            result = sent;
        }
    }
    return result;
}

}  // namespace rollavox
