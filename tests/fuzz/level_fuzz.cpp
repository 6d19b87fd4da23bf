// Level files: any bytes either check out or name their fault; nothing aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "content/level_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto level = vd::ParseParkingLevel(text, &error);
    // A refused file always says why.
    if (!level && error.empty()) std::abort();
    return 0;
}
