// Key to sound, as the listener meets it. How the two times are put on one clock:
//  - The key: a KeyPress event sent by the X server to the window holding the input focus (the
//    main window); its time is taken on the steady clock once the request has been flushed to
//    the server, so the server's and the program's handling count in.
//  - The sound: the null sink's monitor is recorded here through the sound server's own client
//    library in two-millisecond reads. After each read the stream's latency (what the server
//    still held between capture and this read) is asked for, so the read's last frame was
//    captured at (read time - latency). Each read thus names the steady-clock time of the
//    recording's first frame; the median over all reads stands for it, so that a read woken
//    late does not move it. A frame's time is then that origin plus its index over the rate.
// The onset is the first frame after the key that rises well above what sounded just before
// it. The sink plays at the rate the program feeds it, so its own buffering is part of what is
// measured, as a sound card's would be.
#include "KeyToSound.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <pulse/simple.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <vector>

#include "Figures.h"
#include "ProgramWindow.h"

namespace rollavox::bench {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;
constexpr int kRate = 48000;
constexpr int kFramesPerRead = kRate / 500;  // two milliseconds
constexpr int kPresses = 20;
constexpr auto kHeld = std::chrono::milliseconds(150);
constexpr auto kBetweenPresses = std::chrono::milliseconds(700);
// Sound before the key is never its onset; the clocks agree to better than this.
constexpr double kEarliestOnsetS = -0.002;
constexpr double kLatestOnsetS = 0.3;
constexpr int kSilenceFloor = 200;  // of 32767: above the dither of a quiet synthesizer
const char* const kSinkName = "rollavox_keys";
const std::filesystem::path kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

pid_t Spawn(const std::vector<std::string>& argv, const std::string& runtimeFolder) {
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// A sound server of our own, whose only output is a null sink; nothing the user runs is heard
// or disturbed.
class PrivateSoundServer {
  public:
    explicit PrivateSoundServer(const std::filesystem::path& folder) : folder_(folder) {
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        pid_ = Spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                      "--log-target=file:" + (folder / "server.log").string(),
                      std::string("--load=module-null-sink sink_name=") + kSinkName +
                          " rate=" + std::to_string(kRate),
                      "--load=module-native-protocol-unix"},
                     folder.string());
    }
    ~PrivateSoundServer() { Stop(pid_); }
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    std::string address() const { return "unix:" + (folder_ / "pulse" / "native").string(); }

  private:
    std::filesystem::path folder_;
    pid_t pid_;
};

// The sink's sound, recorded on a thread, with the steady-clock time of its first frame.
class SinkRecording {
  public:
    explicit SinkRecording(const std::string& server) {
        const pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, 1};
        pa_buffer_attr attributes{};
        attributes.maxlength = static_cast<std::uint32_t>(-1);
        attributes.fragsize = kFramesPerRead * sizeof(std::int16_t);
        const std::string monitor = std::string(kSinkName) + ".monitor";
        for (int attempt = 0; attempt < 50 && stream_ == nullptr; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            stream_ =
                pa_simple_new(server.c_str(), "rollavox-bench", PA_STREAM_RECORD, monitor.c_str(),
                              "key to sound", &spec, nullptr, &attributes, nullptr);
        }
        if (stream_ != nullptr) {
            reader_ = std::jthread([this](const std::stop_token& stop) { Read(stop); });
        }
    }
    ~SinkRecording() {
        reader_ = {};
        if (stream_ != nullptr) {
            pa_simple_free(stream_);
        }
    }
    SinkRecording(const SinkRecording&) = delete;
    SinkRecording& operator=(const SinkRecording&) = delete;

    bool recording() const { return stream_ != nullptr; }

    // Ends the recording; its frames and the time of the first.
    std::pair<std::vector<std::int16_t>, Clock::time_point> Finish() {
        reader_ = {};
        std::vector<double> origins;
        origins.reserve(origins_.size());
        for (const auto& origin : origins_) {
            origins.push_back(static_cast<double>(origin.time_since_epoch().count()));
        }
        const auto origin = Clock::time_point(
            Clock::duration(static_cast<Clock::rep>(origins.empty() ? 0 : Median(origins))));
        return {std::move(frames_), origin};
    }

  private:
    void Read(const std::stop_token& stop) {
        std::int16_t chunk[kFramesPerRead];
        while (!stop.stop_requested()) {
            if (pa_simple_read(stream_, chunk, sizeof chunk, nullptr) < 0) {
                return;
            }
            const auto readAt = Clock::now();
            const pa_usec_t latency = pa_simple_get_latency(stream_, nullptr);
            frames_.insert(frames_.end(), chunk, chunk + kFramesPerRead);
            const auto lastCaptured = readAt - std::chrono::microseconds(latency);
            const Seconds beforeLast(static_cast<double>(frames_.size() - 1) / kRate);
            origins_.push_back(lastCaptured -
                               std::chrono::duration_cast<Clock::duration>(beforeLast));
        }
    }

    pa_simple* stream_ = nullptr;
    std::vector<std::int16_t> frames_;
    std::vector<Clock::time_point> origins_;
    std::jthread reader_;
};

void SendKey(Display* x, Window window, int type, KeyCode key) {
    XKeyEvent event{};
    event.type = type;
    event.display = x;
    event.window = window;
    event.root = DefaultRootWindow(x);
    event.subwindow = None;
    event.time = CurrentTime;
    event.keycode = key;
    event.same_screen = True;
    const long mask = type == KeyPress ? KeyPressMask : KeyReleaseMask;
    XSendEvent(x, window, True, mask, reinterpret_cast<XEvent*>(&event));
    XFlush(x);
}

// Presses Z (a note in the shipped key map) on the focused window; the times the presses left.
std::vector<Clock::time_point> PressKeys() {
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) {
        return {};
    }
    Window focus = None;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    const KeyCode key = XKeysymToKeycode(x, XK_z);
    std::vector<Clock::time_point> sent;
    for (int press = 0; press < kPresses; ++press) {
        SendKey(x, focus, KeyPress, key);
        sent.push_back(Clock::now());
        std::this_thread::sleep_for(kHeld);
        SendKey(x, focus, KeyRelease, key);
        std::this_thread::sleep_for(kBetweenPresses);
    }
    XCloseDisplay(x);
    return sent;
}

std::optional<double> OnsetAfterMs(const std::vector<std::int16_t>& frames,
                                   Clock::time_point origin, Clock::time_point key) {
    const double keyIndex = Seconds(key - origin).count() * kRate;
    const auto index = [&](double seconds) {
        return static_cast<std::ptrdiff_t>(
            std::clamp<double>(keyIndex + seconds * kRate, 0, static_cast<double>(frames.size())));
    };
    int before = 0;
    for (std::ptrdiff_t i = index(-0.1); i < index(kEarliestOnsetS); ++i) {
        before = std::max(before, std::abs(static_cast<int>(frames[i])));
    }
    const int threshold = std::max(kSilenceFloor, 4 * before);
    for (std::ptrdiff_t i = index(kEarliestOnsetS); i < index(kLatestOnsetS); ++i) {
        if (std::abs(static_cast<int>(frames[i])) > threshold) {
            return (static_cast<double>(i) - keyIndex) * 1000.0 / kRate;
        }
    }
    return std::nullopt;
}

}  // namespace

bool KeyToSoundFigures(const std::string& program, const std::string& song) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("rollavox-key-sound-" + std::to_string(getpid()));
    std::vector<std::int16_t> frames;
    Clock::time_point origin;
    std::vector<Clock::time_point> keys;
    {
        const PrivateSoundServer server(folder / "run");
        SinkRecording recording(server.address());
        if (!recording.recording()) {
            std::printf("key-to-sound: no sound server of our own could be started\n");
            std::filesystem::remove_all(folder);
            return false;
        }
        const auto started =
            StartAndWaitForWindow({program, song}, {"ROLLAVOX_SOUNDFONT=" + kSoundFont.string(),
                                                    "XDG_RUNTIME_DIR=" + (folder / "run").string(),
                                                    "XDG_CONFIG_HOME=" + (folder / "home").string(),
                                                    "XDG_DATA_HOME=" + (folder / "home").string()});
        if (started) {
            // The synthesizer opens once the window shows; its output stays awake between
            // presses, as it does while someone plays.
            std::this_thread::sleep_for(std::chrono::seconds(3));
            keys = PressKeys();
            EndProgram(started->pid);
        }
        std::tie(frames, origin) = recording.Finish();
    }
    std::filesystem::remove_all(folder);
    std::vector<double> latencies;
    for (const Clock::time_point key : keys) {
        if (const auto onset = OnsetAfterMs(frames, origin, key)) {
            latencies.push_back(*onset);
        }
    }
    if (latencies.empty()) {
        std::printf("key-to-sound: no key was heard\n");
        return false;
    }
    PrintInfo("key-to-sound-presses-heard", static_cast<double>(latencies.size()), "of 20");
    PrintInfo("key-to-sound-p90", Percentile(latencies, 0.9), "ms");
    return PrintFigure("key-to-sound", Median(latencies), "ms", "<=", 10);
}

}  // namespace rollavox::bench
