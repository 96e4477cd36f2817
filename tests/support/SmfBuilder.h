#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rollavox::testing {

using Bytes = std::vector<std::uint8_t>;

// A MIDI variable-length number: seven bits a byte, most significant first.
inline Bytes VarLen(std::uint32_t value) {
    Bytes bytes{static_cast<std::uint8_t>(value & 0x7F)};
    while ((value >>= 7) != 0) {
        bytes.insert(bytes.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
    }
    return bytes;
}

inline void Append(Bytes& to, const Bytes& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

inline void AppendBigEndian(Bytes& to, std::uint32_t value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) {
        to.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// One track of a Standard MIDI File, event by event, each after a delta time in ticks. Channels
// are 0..15 (9 is the drum channel). The end-of-track event is added when the file is built unless
// the track was told to leave it out.
class SmfTrack {
  public:
    SmfTrack& NoteOn(std::uint32_t delta, int channel, int note, int velocity = 100) {
        return Channel(delta, 0x90 | channel, note, velocity);
    }
    SmfTrack& NoteOff(std::uint32_t delta, int channel, int note, int velocity = 0) {
        return Channel(delta, 0x80 | channel, note, velocity);
    }
    SmfTrack& Program(std::uint32_t delta, int channel, int program) {
        return Channel(delta, 0xC0 | channel, program);
    }
    // Any channel message; a two-byte message (program, channel pressure) gives no data2.
    SmfTrack& Channel(std::uint32_t delta, int status, int data1, std::optional<int> data2 = {}) {
        Delta(delta);
        body_.push_back(static_cast<std::uint8_t>(status));
        return Data(data1, data2);
    }
    // Data bytes under the previous status, which is not repeated.
    SmfTrack& Running(std::uint32_t delta, int data1, std::optional<int> data2 = {}) {
        Delta(delta);
        return Data(data1, data2);
    }

    SmfTrack& Meta(std::uint32_t delta, int type, std::string_view payload) {
        Delta(delta);
        body_.push_back(0xFF);
        body_.push_back(static_cast<std::uint8_t>(type));
        Append(body_, VarLen(static_cast<std::uint32_t>(payload.size())));
        body_.insert(body_.end(), payload.begin(), payload.end());
        return *this;
    }
    SmfTrack& Text(std::uint32_t delta, std::string_view text) { return Meta(delta, 0x01, text); }
    SmfTrack& TrackName(std::uint32_t delta, std::string_view name) {
        return Meta(delta, 0x03, name);
    }
    SmfTrack& Lyric(std::uint32_t delta, std::string_view text) { return Meta(delta, 0x05, text); }
    SmfTrack& Tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter) {
        Bytes value;
        AppendBigEndian(value, microsecondsPerQuarter, 3);
        return Meta(delta, 0x51, std::string(value.begin(), value.end()));
    }
    // numerator/2^denominatorPower, e.g. 3/4 is (3, 2).
    SmfTrack& TimeSignature(std::uint32_t delta, int numerator, int denominatorPower) {
        const std::string value{static_cast<char>(numerator), static_cast<char>(denominatorPower),
                                24, 8};
        return Meta(delta, 0x58, value);
    }
    // sharps: -7..7 (negative for flats).
    SmfTrack& KeySignature(std::uint32_t delta, int sharps, bool minor = false) {
        const std::string value{static_cast<char>(sharps), static_cast<char>(minor ? 1 : 0)};
        return Meta(delta, 0x59, value);
    }
    // kind 0xF0 (a complete message, F0 itself not repeated in data) or 0xF7 (an escape).
    SmfTrack& SysEx(std::uint32_t delta, const Bytes& data, int kind = 0xF0) {
        Delta(delta);
        body_.push_back(static_cast<std::uint8_t>(kind));
        Append(body_, VarLen(static_cast<std::uint32_t>(data.size())));
        Append(body_, data);
        return *this;
    }
    SmfTrack& EndOfTrack(std::uint32_t delta = 0) {
        Meta(delta, 0x2F, "");
        ended_ = true;
        return *this;
    }
    // Bytes exactly as given, for damage.
    SmfTrack& Raw(const Bytes& bytes) {
        Append(body_, bytes);
        return *this;
    }
    SmfTrack& WithoutEndOfTrack() {
        ended_ = true;
        return *this;
    }
    // The length the chunk header claims, when it should not be the true one.
    SmfTrack& DeclaredLength(std::uint32_t length) {
        declaredLength_ = length;
        return *this;
    }

    Bytes Chunk() const {
        Bytes body = body_;
        if (!ended_) {
            Append(body, {0x00, 0xFF, 0x2F, 0x00});
        }
        Bytes chunk{'M', 'T', 'r', 'k'};
        AppendBigEndian(chunk, declaredLength_.value_or(static_cast<std::uint32_t>(body.size())),
                        4);
        Append(chunk, body);
        return chunk;
    }

  private:
    void Delta(std::uint32_t delta) { Append(body_, VarLen(delta)); }
    SmfTrack& Data(int data1, std::optional<int> data2) {
        body_.push_back(static_cast<std::uint8_t>(data1));
        if (data2) {
            body_.push_back(static_cast<std::uint8_t>(*data2));
        }
        return *this;
    }

    Bytes body_;
    bool ended_ = false;
    std::optional<std::uint32_t> declaredLength_;
};

// The bytes of a Standard MIDI File: the header, then tracks and any other chunks in the order
// they were added.
//     SmfBuilder smf(1, 480);
//     smf.AddTrack().Tempo(0, 500000);
//     smf.AddTrack().NoteOn(0, 0, 60).NoteOff(480, 0, 60);
//     Bytes file = smf.Build();
class SmfBuilder {
  public:
    explicit SmfBuilder(int format = 1, int ticksPerQuarter = 480)
        : format_(format), division_(static_cast<std::uint16_t>(ticksPerQuarter)) {}

    // Timed in SMPTE frames instead: 24, 25, 29 (drop frame) or 30 frames a second.
    SmfBuilder& Smpte(int framesPerSecond, int ticksPerFrame) {
        division_ = static_cast<std::uint16_t>(((256 - framesPerSecond) << 8) | ticksPerFrame);
        return *this;
    }
    // The track count the header claims, when it should not be the true one.
    SmfBuilder& DeclaredTracks(int count) {
        declaredTracks_ = count;
        return *this;
    }

    SmfTrack& AddTrack() {
        chunks_.push_back({std::nullopt, &tracks_.emplace_back()});
        return tracks_.back();
    }
    // A chunk of another kind, which readers skip.
    SmfBuilder& AddChunk(std::string_view id, const Bytes& body) {
        Bytes chunk(id.begin(), id.end());
        AppendBigEndian(chunk, static_cast<std::uint32_t>(body.size()), 4);
        Append(chunk, body);
        chunks_.push_back({chunk, nullptr});
        return *this;
    }

    Bytes Build() const {
        Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6};
        AppendBigEndian(file, static_cast<std::uint32_t>(format_), 2);
        AppendBigEndian(
            file,
            static_cast<std::uint32_t>(declaredTracks_.value_or(static_cast<int>(tracks_.size()))),
            2);
        AppendBigEndian(file, division_, 2);
        for (const auto& chunk : chunks_) {
            Append(file, chunk.track != nullptr ? chunk.track->Chunk() : *chunk.raw);
        }
        return file;
    }

  private:
    struct Chunk {
        std::optional<Bytes> raw;
        const SmfTrack* track;
    };

    int format_;
    std::uint16_t division_;
    std::optional<int> declaredTracks_;
    std::deque<SmfTrack> tracks_;  // a deque, so the tracks handed out stay where they are
    std::vector<Chunk> chunks_;
};

// A file wrapped as RIFF RMID, as some players save them.
inline Bytes RmidWrapped(const Bytes& smf) {
    Bytes data{'R', 'M', 'I', 'D', 'd', 'a', 't', 'a'};
    const auto littleEndian = [&data](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            data.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    };
    littleEndian(static_cast<std::uint32_t>(smf.size()));
    Append(data, smf);
    if (smf.size() % 2 != 0) {
        data.push_back(0);
    }
    Bytes file{'R', 'I', 'F', 'F'};
    const auto size = static_cast<std::uint32_t>(data.size());
    for (int i = 0; i < 4; ++i) {
        file.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
    }
    Append(file, data);
    return file;
}

}  // namespace rollavox::testing
