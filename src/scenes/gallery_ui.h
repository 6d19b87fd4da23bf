#pragma once
// A diagnostic scene with every interface widget on one canvas, wired to readouts so a script
// can check what each one did.
#include <cstdint>

#include "platform/core/component.h"

namespace vd {

class World;
class Text;
class Slider;

void BuildGalleryUi(World& world);
// Shows a renderer's target (the mirror camera) in the gallery's raw image.
void SetGalleryMirror(World& world, std::uint32_t renderTarget);

class GalleryUiControl : public Component {
public:
    int clicks = 0;
    Text* clickText = nullptr;
    Text* pedalText = nullptr;
    Text* sliderText = nullptr;
    Text* toggleText = nullptr;
    Text* plateText = nullptr;
    Text* plateDoneText = nullptr;
    Text* dragText = nullptr;
    Slider* wheelSlider = nullptr;

    void Play();
    void Gaz();
    void Gaz_Cek();
    void Update() override;
    void OnGUI() override;
};

}  // namespace vd
