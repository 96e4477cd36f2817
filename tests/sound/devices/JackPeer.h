#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

namespace rollavox::devices::testing {

using rollavox::testing::ChildProcess;
using rollavox::testing::OnPath;

// A private JACK server on the dummy driver (no sound card needed) with jack_midi_dump
// listening on it. JACK clients of this process reach that server while the peer lives. When
// it goes, it takes away what its server left in shared memory, and nothing else.
class JackPeer {
  public:
    JackPeer();
    ~JackPeer();
    JackPeer(const JackPeer&) = delete;
    JackPeer& operator=(const JackPeer&) = delete;

    // Empty when the server runs and the dump's input is listed among our ports; otherwise
    // why not. skippable tells whether the reason is the machine (no jackd, server would not
    // start) rather than a fault of ours.
    struct StartResult {
        std::string failure;
        bool skippable = false;
    };
    StartResult Start();
    // Start() for a test: skips it where the machine cannot run the server and fails it where
    // the server would not start for a fault of ours. Called from SetUp, the test's body then
    // does not run; SetUp itself goes on unless it asks IsSkipped() or HasFatalFailure().
    void StartForTest();

    // The dump's input port, as our port list names it.
    std::string inputPortName() const;
    // The messages the dump has printed so far, as "90 3C 64", waiting up to timeout for at
    // least `count` of them.
    std::vector<std::string> Received(std::size_t count, std::chrono::milliseconds timeout) const;
    // The same with the frame each arrived on, counted from the dump's start.
    struct Arrival {
        long long frame;
        std::string message;
    };
    std::vector<Arrival> Arrivals(std::size_t count, std::chrono::milliseconds timeout) const;
    static constexpr double kSampleRate = 44100;
    static constexpr int kPeriodFrames = 256;
    // Ends jack_midi_dump, and waits until its port has left the list.
    bool StopDump();
    // Ends the JACK server under its clients, as a crash of it would.
    void StopServer();

    // The names of what a server of that name has left in the shared memory folder: the
    // semaphores of its clients, which are not taken away when the server goes first.
    static std::vector<std::string> LeftInSharedMemory(const std::string& serverName);
    const std::string& serverName() const { return serverName_; }

  private:
    bool WaitForPortListed(bool listed, std::chrono::milliseconds timeout) const;
    void RemoveLeftovers() const;
    std::string ServerLog() const;

    rollavox::testing::TempFolder folder_;
    std::string serverName_;
    rollavox::testing::ScopedEnvironment serverEnv_;
    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> dump_;
};

}  // namespace rollavox::devices::testing
