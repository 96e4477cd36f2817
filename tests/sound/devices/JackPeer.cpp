/*
 * Runs a private JACK server and a jack_midi_dump client as child processes, and learns what
 * arrived by reading the client's log. The constructor points JACK_DEFAULT_SERVER at a name of
 * this process's own before any child starts, and the dump, which is given no server name, depends
 * on that. Start launches the server, waits for it, launches the dump and polls the port list
 * until its input shows. Received and Arrivals then parse the log afresh on each poll.
 */
#include "sound/devices/JackPeer.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "sound/devices/PortOutputs.h"

namespace rollavox::devices::testing {
namespace {

// Also the first half of the port's name, "rollavox-peer:input", so the dump must run under
// exactly this name to be found in the list.
constexpr const char* kDumpClient = "rollavox-peer";
// Where JACK keeps its semaphores on Linux: "jack_sem.<user id>_<server>_<client>".
const std::filesystem::path kSharedMemory = "/dev/shm";
// Start also gives jack_wait its own limit, "-t 10"; keep the two in step.
constexpr std::chrono::seconds kServerStart{10};
constexpr std::chrono::seconds kPortAppears{10};
constexpr std::chrono::milliseconds kPoll{50};

// One name per test process, so tests run in parallel each talk to their own server.
std::string UniqueServerName() {
    return "rollavox-test-" + std::to_string(getpid());
}

// The casts matter because isxdigit is undefined for negative values, which a plain char can hold.
bool IsHexByte(const std::string& token) {
    return token.size() == 2 && std::isxdigit(static_cast<unsigned char>(token[0])) &&
           std::isxdigit(static_cast<unsigned char>(token[1]));
}

// "   1234: 90 3c 64 note on  (channel  0): ..." -> {1234, "90 3C 64"}; an empty message for
// other lines.
JackPeer::Arrival ArrivalOfDumpLine(const std::string& line) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) {
        return {};
    }
    JackPeer::Arrival arrival{0, {}};
    // The number's leading spaces are skipped, and text that is no number leaves the frame at 0.
    std::istringstream(line.substr(0, colon)) >> arrival.frame;
    std::istringstream tokens(line.substr(colon + 1));
    std::string token;
    // Stops at the first token that is not a byte: in "90 3c 64 note on" that is "note", so
    // nothing in the description is taken for data.
    while (tokens >> token && IsHexByte(token)) {
        std::transform(token.begin(), token.end(), token.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        arrival.message += arrival.message.empty() ? token : " " + token;
    }
    return arrival;
}

}  // namespace

// serverEnv_ is built from serverName_, so the name must stay declared first in the class.
JackPeer::JackPeer()
    : serverName_(UniqueServerName()), serverEnv_("JACK_DEFAULT_SERVER", serverName_) {}

// The members outlive this body, so the log folder and the server's name are still there while the
// children end. The leftovers go last, once no server of ours uses them.
JackPeer::~JackPeer() {
    dump_.reset();  // the client goes before its server
    server_.reset();
    RemoveLeftovers();
}

// On failure, children already started stay in their members until the destructor ends them, and
// the log can still be quoted in the reason.
JackPeer::StartResult JackPeer::Start() {
    for (const char* tool : {"jackd", "jack_wait", "jack_midi_dump"}) {
        if (!OnPath(tool)) {
            return {std::string(tool) + " is not installed (package jackd2)", true};
        }
    }
    // Real-time scheduling, jackd's default, is kept: without it the dummy driver's cycles
    // race with the clients', and MIDI events just after a connection get lost or doubled.
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"jackd", "-n", serverName_, "-d", "dummy", "-r",
                                 std::to_string(static_cast<int>(kSampleRate)), "-p",
                                 std::to_string(kPeriodFrames)},
        folder_ / "jackd.log");
    ChildProcess wait({"jack_wait", "-s", serverName_, "-w", "-t", "10"}, folder_ / "wait.log");
    const auto waited =
        wait.WaitForExit(std::chrono::duration_cast<std::chrono::milliseconds>(kServerStart));
    // An empty `waited` means jack_wait itself had not finished in time. The server is checked as
    // well, since it may have exited in the meantime.
    if (!server_->Running() || !waited || *waited != 0) {
        return {"jackd -d dummy did not start here: " + ServerLog(), true};
    }
    // With -a the dump prints times counted from its own start, which Arrival::frame relies on.
    dump_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"jack_midi_dump", "-a", kDumpClient}, folder_ / "dump.log");
    if (!WaitForPortListed(true, kPortAppears)) {
        return {"the port list never showed " + inputPortName() + "; jackd said: " + ServerLog(),
                false};
    }
    return {};
}

std::string JackPeer::inputPortName() const {
    return std::string(kDumpClient) + ":input";
}

std::vector<std::string> JackPeer::Received(std::size_t count,
                                            std::chrono::milliseconds timeout) const {
    std::vector<std::string> messages;
    for (Arrival& arrival : Arrivals(count, timeout)) {
        messages.push_back(std::move(arrival.message));
    }
    return messages;
}

// Returns whatever the log holds when the wait ends, which may be more or fewer than `count`.
// Asking for one more than expected therefore waits out the timeout and shows any straggler. The
// log is read at least once, even with a timeout of zero.
std::vector<JackPeer::Arrival> JackPeer::Arrivals(std::size_t count,
                                                  std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::vector<Arrival> arrivals;
    do {
        // Each pass reads the log from its beginning, so keeping the earlier results would double
        // them.
        arrivals.clear();
        std::ifstream dump(folder_ / "dump.log");
        std::string line;
        while (std::getline(dump, line)) {
            if (Arrival arrival = ArrivalOfDumpLine(line); !arrival.message.empty()) {
                arrivals.push_back(std::move(arrival));
            }
        }
        if (arrivals.size() >= count) {
            break;
        }
        std::this_thread::sleep_for(kPoll);
    } while (std::chrono::steady_clock::now() < deadline);
    return arrivals;
}

bool JackPeer::StopDump() {
    dump_.reset();
    return WaitForPortListed(false, kPortAppears);
}

// The server goes first, the reverse of the destructor's order, so the dump loses it while still
// connected. The destructor's own resets then find nothing left to end.
void JackPeer::StopServer() {
    server_.reset();
    dump_.reset();
}

bool JackPeer::WaitForPortListed(bool listed, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    PortOutputs ports;
    do {
        const std::vector<std::string> names = ports.Names();
        // Comparing with `listed` lets one loop wait either for the port to appear or for it to
        // go.
        if ((std::find(names.begin(), names.end(), inputPortName()) != names.end()) == listed) {
            return true;
        }
        std::this_thread::sleep_for(kPoll);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

std::vector<std::string> JackPeer::LeftInSharedMemory(const std::string& serverName) {
    // For user 1000 and server "rollavox-test-42" this is "jack_sem.1000_rollavox-test-42_". The
    // closing underscore keeps server 421 from matching.
    const std::string prefix = "jack_sem." + std::to_string(getuid()) + "_" + serverName + "_";
    std::vector<std::string> left;
    std::error_code error;
    // With an error code given, a folder that cannot be opened yields an empty range and so an
    // empty list.
    for (const auto& entry : std::filesystem::directory_iterator(kSharedMemory, error)) {
        if (std::string name = entry.path().filename().string(); name.starts_with(prefix)) {
            left.push_back(std::move(name));
        }
    }
    return left;
}

void JackPeer::RemoveLeftovers() const {
    for (const std::string& name : LeftInSharedMemory(serverName_)) {
        // The error is dropped because this runs in the destructor, and a file that is already
        // gone needs no removal.
        std::error_code error;
        std::filesystem::remove(kSharedMemory / name, error);
    }
}

std::string JackPeer::ServerLog() const {
    return folder_.Read("jackd.log");
}

// GTEST_SKIP and FAIL each return from this function alone, and both need it to return void.
void JackPeer::StartForTest() {
    const StartResult started = Start();
    if (started.failure.empty()) {
        return;
    }
    if (started.skippable) {
        GTEST_SKIP() << started.failure;
    }
    FAIL() << started.failure;
}

}  // namespace rollavox::devices::testing
