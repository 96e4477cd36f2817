// Rewrites the key map in the folder it is given, the whole map each time, for as long as it
// lives: "Restore Default", then "Clear All Keys", over and over. It prints "writing" once it
// is about to start. The kill test ends it with SIGKILL; should nobody do so, it ends with its
// parent or after half a minute.
#include <sys/prctl.h>

#include <chrono>
#include <csignal>
#include <cstdio>

#include "keymap/KeyMapFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: keymap_writer_child <program folder>\n", stderr);
        return 2;
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    rollavox::ProfileStore store;
    rollavox::KeyMapFile keyMap(store, argv[1]);
    std::puts("writing");
    std::fflush(stdout);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!keyMap.RestoreAllKeys() || !keyMap.ClearAllKeys()) {
            std::puts("a write was refused");
            return 1;
        }
    }
    return 0;
}
