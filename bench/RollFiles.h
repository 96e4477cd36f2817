#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace rollavox::bench {

// A roll of `steps` steps with `notes` numbered notes each, an "L" every fourth step and a
// melody note on each. "Length" is a 16-bit value, so a longer roll plays its first 32767 steps.
inline void WriteRoll(const std::filesystem::path& file, int steps, int notes, int tempoMs) {
    std::ofstream out(file, std::ios::binary);
    out << "[0]\r\nTitle=Bench\r\nLines=3\r\nTempo=" << tempoMs
        << "\r\nLength=" << std::min(steps, 32767)
        << "\r\nIntro=0\r\nKey=C\r\n[Words]\r\n0=a\r\n1=b\r\n2=c\r\n3=d\r\n";
    for (int step = 1; step <= steps; ++step) {
        out << "[" << step << "]\r\n";
        for (int k = 1; k <= notes; ++k) {
            out << k << "=" << (36 + (step + 3 * k) % 48) << "\r\n";
        }
        out << "M=" << (60 + step % 12) << "\r\n";
        if (step % 4 == 0) {
            out << "L=" << (step / 4) % 4 << "\r\n";
        }
    }
}

// A roll as WriteRoll writes it, in a folder of its own under the temporary folder that goes
// with it.
class TempRoll {
  public:
    TempRoll(const std::string& folderName, int steps, int notes, int tempoMs)
        : folder_(std::filesystem::temp_directory_path() / folderName) {
        std::filesystem::create_directories(folder_);
        WriteRoll(file(), steps, notes, tempoMs);
    }
    ~TempRoll() {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    TempRoll(const TempRoll&) = delete;
    TempRoll& operator=(const TempRoll&) = delete;

    std::filesystem::path file() const { return folder_ / "song.rvx"; }

  private:
    std::filesystem::path folder_;
};

}  // namespace rollavox::bench
