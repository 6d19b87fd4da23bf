// The text tables: any bytes, split and turned into a table within the loader's size limit.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "localization/csv.h"
#include "localization/localization_service.h"
#include "platform/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vd::Log::SetEchoToStderr(false);
    if (size > vd::CSVReader::kMaxTableBytes) return 0;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    vd::CsvGrid grid = vd::CSVReader::SplitCsvGrid(text);
    vd::Localization::LocalizationService::ParseLocalizeFile(grid);
    for (std::size_t x = 0; x < grid.size(); ++x) (void)grid[x][grid.rows() - 1];
    vd::Log::ClearCaptured();
    return 0;
}
