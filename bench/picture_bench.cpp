// What a promotion picture costs the frames it arrives in. The old way decoded it inside a
// frame, so that frame took the whole decode; now the decode runs on a thread of its own and a
// frame only starts it and, later, hands the finished picture to the panel.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ads/cross_promotion.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/net/reachability.h"
#include "platform/resources/image_codec.h"
#include "platform/resources/outside_picture.h"
#include "platform/store/data_folder.h"
#include "platform/ui/graphics.h"

using namespace vd;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Jpeg4096() {
    // Smooth shading with a little grain, as a photo has: a few megabytes, like a real one.
    Image image(4096, 4096);
    for (int y = 0; y < 4096; ++y) {
        for (int x = 0; x < 4096; ++x) {
            std::uint8_t* p = image.Pixel(x, y);
            const unsigned grain = (static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y) * 40503u) >> 28;
            p[0] = static_cast<std::uint8_t>(x / 16 + grain);
            p[1] = static_cast<std::uint8_t>(y / 16 + grain);
            p[2] = static_cast<std::uint8_t>((x + y) / 32);
            p[3] = 255;
        }
    }
    return EncodeJpeg(image, 85);
}

// A PNG header claiming 16000 x 16000 before a long run of compressed zeros, and a 49-byte PIC.
Bytes HostilePng() {
    const std::uint8_t head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0, 0, 0x3e, 0x80, 0, 0, 0x3e, 0x80, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    Bytes png(746 * 1024, 0);
    std::copy(std::begin(head), std::end(head), png.begin());
    return png;
}
Bytes HostilePic() {
    Bytes pic(49, 0xff);  // the PIC format's magic, then a header asking for a lot
    const std::uint8_t magic[] = {0x53, 0x80, 0xf6, 0x34};
    std::copy(std::begin(magic), std::end(magic), pic.begin());
    return pic;
}

// Runs frames while a cached picture is read and decoded by the promotion panel; the longest
// frame, in milliseconds, until the panel has the picture (or has given up on it).
double WorstFrameWhileShowing(const Bytes& picture) {
    const std::string folder = (std::filesystem::temp_directory_path() / "velmora-picture-bench").string();
    std::filesystem::create_directories(folder + "/Velmora Games");
    SetPersistentDataPath(folder);
    Reachability::SetMode(NetworkMode::Offline);  // the panel's own record request stays home
    World world;
    world.MakeCurrent();
    Engine engine(world);
    auto* promo = world.CreateObject("Menu")->AddComponent<CrossPromotion>();
    promo->Image_Background = world.CreateObject("Image_Background")->AddComponent<RawImage>()->HandleAs<RawImage>();
    std::ofstream(promo->GetImagePath("bench"), std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
    CrossPromotion_Game game;
    game.name = "bench";
    engine.RunFrame(1.0 / 60);
    promo->StartRoutine(promo->DisplayCrossPromotion(game));
    double worst = 0;
    for (int frame = 0; frame < 2000; ++frame) {
        auto t0 = std::chrono::steady_clock::now();
        engine.RunFrame(1.0 / 60);
        worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (PicturesInFlight() == 0 && frame > 3) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const int shownWidth = promo->picture().width;
    world.ClearScene();
    Reachability::Shutdown();
    std::filesystem::remove_all(folder);
    // -1: a real picture that never reached the panel (the hostile ones never do, rightly).
    return shownWidth > 0 || picture.size() < 1024 * 1024 || ReadPictureHeader(picture.data(), picture.size()).width > 4096
               ? worst
               : -1;
}

void RunWorstFrame(benchmark::State& state, const Bytes& picture) {
    Log::SetEchoToStderr(false);
    double worst = 0;
    for (auto _ : state) {
        double frame = WorstFrameWhileShowing(picture);
        if (frame < 0) {
            state.SkipWithError("the picture never reached the panel");
            break;
        }
        worst = std::max(worst, frame);
    }
    state.counters["worst_frame_ms"] = worst;
    Log::SetEchoToStderr(true);
}

void BM_PromotionWorstFrameJpeg4096(benchmark::State& state) {
    const Bytes jpeg = Jpeg4096();
    state.counters["file_mb"] = static_cast<double>(jpeg.size()) / (1 << 20);
    RunWorstFrame(state, jpeg);
}
void BM_PromotionWorstFrameHostilePng(benchmark::State& state) { RunWorstFrame(state, HostilePng()); }
void BM_PromotionWorstFrameHostilePic(benchmark::State& state) { RunWorstFrame(state, HostilePic()); }

// The whole decode of the 4096 x 4096 JPEG: what one frame used to take, now off the main thread.
void BM_DecodeJpeg4096(benchmark::State& state) {
    const Bytes jpeg = Jpeg4096();
    for (auto _ : state) {
        Image out;
        benchmark::DoNotOptimize(DecodeOutsidePicture(jpeg.data(), jpeg.size(), 4096, out));
    }
}

// The same picture through the game's own loader, as the panel did before inside one frame.
void BM_OldInFrameDecodeJpeg4096(benchmark::State& state) {
    const Bytes jpeg = Jpeg4096();
    for (auto _ : state) {
        Image out;
        benchmark::DoNotOptimize(DecodeImage(jpeg.data(), jpeg.size(), out));
    }
}

}  // namespace

BENCHMARK(BM_OldInFrameDecodeJpeg4096)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PromotionWorstFrameJpeg4096)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PromotionWorstFrameHostilePng)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PromotionWorstFrameHostilePic)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DecodeJpeg4096)->Unit(benchmark::kMillisecond)->Iterations(3);
