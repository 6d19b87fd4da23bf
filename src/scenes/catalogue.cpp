/*
 * Hands the scene manager a builder for each scene, under the name it is loaded by. Scenes of the
 * game take their build index from the catalogue table, so the order of calls here does not set
 * it; diagnostic scenes go to the manager directly. A builder that is not registered leaves its
 * scene unloadable even when the table lists it.
 */
#include "scenes/catalogue.h"

#include <string>

#include "platform/log/log.h"
#include "scenes/city_scenes.h"
#include "scenes/gallery_ui.h"
#include "scenes/main_menu_scene.h"
#include "scenes/course_scenes.h"
#include "scenes/depth_layers_scene.h"
#include "scenes/parking_scenes.h"
#include "scenes/free_roam_scenes.h"
#include "scenes/gallery_3d.h"
#include "scenes/gallery_scene.h"
#include "scenes/gauges_test_scene.h"
#include "scenes/proving_scene.h"
#include "scenes/sandbox_scene.h"
#include "scenes/showroom_scene.h"

namespace vd {

void RegisterCatalogueScene(std::string_view name, SceneBuilder builder) {
    for (const CatalogueEntry& e : kSceneCatalogue) {
        if (e.name == name) {
            // Moving the builder inside the loop is sound because the function returns straight
            // after, so no later pass sees the emptied one.
            SceneManager::Register(std::string(name), e.buildIndex, std::move(builder));
            return;
        }
    }
    // An unknown name is logged and registers nothing; start-up carries on.
    Log::Error("Scene '" + std::string(name) + "' is not in the catalogue");
}

void RegisterScenes() {
    RegisterCatalogueScene("MainMenu", BuildMainMenuScene);
    RegisterCatalogueScene("SelectParking", BuildSelectParkingScene);
    RegisterCatalogueScene("Parking", BuildParkingScene);
    RegisterFreeRoamScenes();
    // Career and checkpoint: their selection screens and the two city maps.
    RegisterCityScenes();

    // Lap and ramp modes.
    RegisterCatalogueScene("SelectLap", BuildSelectLapScene);
    RegisterCatalogueScene("SelectRamp", BuildSelectRampScene);
    RegisterCatalogueScene("Lap", BuildLapScene);
    RegisterCatalogueScene("Ramp", BuildRampScene);

    // Diagnostic scenes: loaded with --scene NAME, never by the game itself.
    SceneManager::Register("Sandbox", SceneManager::kNoBuildIndex, BuildSandboxScene);
    // These names are not in the catalogue, so RegisterCatalogueScene would only log an error for
    // them.
    SceneManager::Register("GalleryUi", SceneManager::kNoBuildIndex, BuildGalleryUi);
    SceneManager::Register("Gallery3D", SceneManager::kNoBuildIndex, BuildGallery3D);
    SceneManager::Register("Gallery", SceneManager::kNoBuildIndex, BuildGalleryScene);
    SceneManager::Register("Proving", SceneManager::kNoBuildIndex, BuildProvingScene);
    SceneManager::Register("DriveTest", SceneManager::kNoBuildIndex, BuildDriveTestScene);
    SceneManager::Register("DepthLayers", SceneManager::kNoBuildIndex, BuildDepthLayersScene);
    RegisterCarScenes();
}

}  // namespace vd
