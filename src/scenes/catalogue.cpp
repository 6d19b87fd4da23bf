#include "scenes/catalogue.h"

#include <string>

#include "platform/log/log.h"
#include "scenes/gallery_3d.h"
#include "scenes/sandbox_scene.h"
#include "scenes/showroom_scene.h"

namespace vd {

void RegisterCatalogueScene(std::string_view name, SceneBuilder builder) {
    for (const CatalogueEntry& e : kSceneCatalogue) {
        if (e.name == name) {
            SceneManager::Register(std::string(name), e.buildIndex, std::move(builder));
            return;
        }
    }
    Log::Error("Scene '" + std::string(name) + "' is not in the catalogue");
}

void RegisterScenes() {
    // Diagnostic scenes: loaded with --scene NAME, never by the game itself.
    SceneManager::Register("Sandbox", SceneManager::kNoBuildIndex, BuildSandboxScene);
    SceneManager::Register("Gallery3D", SceneManager::kNoBuildIndex, BuildGallery3D);
    RegisterCarScenes();
}

}  // namespace vd
