#include "scenes/gallery_scene.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/graphics.h"
#include "scenes/gallery_3d.h"
#include "scenes/gallery_ui.h"

namespace vd {

void BuildGalleryScene(World& world) {
    BuildGallery3D(world);
    BuildGalleryUi(world);
    // The widgets float over the scene: the backdrop becomes a faint veil.
    if (GameObject* backdrop = world.FindPath("GalleryUi/Backdrop", true)) {
        if (auto* img = backdrop->GetComponent<UiImage>()) img->color = {0.05f, 0.06f, 0.09f, 0.25f};
    }
    SetGalleryMirror(world, Gallery3DMirrorTexture());
}

}  // namespace vd
