// libFuzzer target for the save panel's name check: a name the check calls
// usable must name a plain, visible file directly inside the records folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "recorder/record_file_name.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    const RecordName checked = checkRecordName(typed);
    if (checked.verdict == RecordNameVerdict::Refused && checked.problem.empty()) std::abort();
    if (checked.verdict != RecordNameVerdict::Usable) return 0;

    const std::filesystem::path folder = "/records/FlightRecorder";
    for (const std::string& fileName : {checked.name + ".txt", checked.name + " FlightRecord 01 01 2026 12 00 00.txt"}) {
        const std::filesystem::path target = (folder / fileName).lexically_normal();
        if (target.parent_path() != folder) std::abort();
        if (target.filename().string() != fileName || fileName.front() == '.') std::abort();
        if (fileName.size() > 255) std::abort();
    }
    return 0;
}
