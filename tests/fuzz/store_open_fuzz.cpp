// The settings file: any bytes on disk open as a store (moved aside when damaged), read, take a
// write and close, without a crash. Each input gets a fresh folder.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/log/log.h"
#include "platform/store/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vd::Log::SetEchoToStderr(false);
    static const std::string root = [] {
        // In memory when the machine has a tmpfs for it: the target spends its time in file I/O.
        std::error_code ec;
        std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string name = (base / "velmora-fuzz-store-XXXXXX").string();
        if (!mkdtemp(name.data())) std::abort();
        static std::string made = name;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return name;
    }();
    const std::string path = root + "/settings.db";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    {
        vd::SettingsStore store(path);
        store.GetInt("money", 17500);
        store.GetString("plaka", "VELMORA GAMES");
        store.GetFloat("sound", 0.5f);
        store.SetInt("money", store.GetInt("money", 17500) + 100);
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec)) std::filesystem::remove_all(entry.path(), ec);
    vd::Log::ClearCaptured();
    return 0;
}
