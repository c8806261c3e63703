// libFuzzer target for the flight record reader: arbitrary bytes as one line
// and as a whole file (byte-order marks, UTF-16, every kind of line end).
// The reader must answer with samples or a reason, never crash, and whatever
// it accepts must write back to text that it accepts again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "recorder/flight_record_format.h"

namespace {

void requireRoundTrip(const DataReadingStructure& sample) {
    const std::string line = formatRecordLine(sample);
    auto again = parseRecordLine(line);
    if (!again) std::abort();
    // Canonical text is a fixed point of reading and writing.
    if (formatRecordLine(again.value()) != line) std::abort();
}

// The file the whole-file read goes through; removed when the run ends.
struct ScratchFile {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("record-reader-fuzz-" + std::to_string(::getpid()) + ".txt");
    ~ScratchFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

const std::filesystem::path& scratchFile() {
    static const ScratchFile file;
    return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    auto line = parseRecordLine(bytes);
    if (line) requireRoundTrip(line.value());
    else if (line.error().empty()) std::abort();   // a refusal always says why

    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    auto file = readFlightRecordFile(scratchFile());
    if (file) {
        for (const DataReadingStructure& sample : file.value()) requireRoundTrip(sample);
    } else if (file.error().rfind("line ", 0) != 0) {
        std::abort();   // the file exists, so only a line can be at fault, and it is named
    }
    return 0;
}
