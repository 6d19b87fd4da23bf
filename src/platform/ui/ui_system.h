#pragma once
// The interface's place in the frame: before Update it lays the canvases out and routes the
// pointers (so a handler that loads a scene takes effect the next frame); at render time it
// lays out again and fills the frame's 2D draw list, which OnGUI drawing then adds to.
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/draw_list_2d.h"
#include "platform/ui/event_system.h"
#include "platform/ui/navigation.h"
#include "platform/ui/sprites.h"

namespace vd {

class Canvas;
class RectTransform;

class UiSystem : public EngineSystem {
public:
    // Canvases at or above this sort order (the advert overlay) are drawn over OnGUI drawing.
    static constexpr int kTopSortOrder = 30000;

    UiSystem();
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;
    static UiSystem* Current();

    void BeforeUpdate() override;
    void Render() override;
    void Present() override;

    // Rectangles and raycast targets as of now (the script runner aims with these).
    void Layout();
    DrawList2D& drawList() { return drawList_; }
    EventSystem& eventSystem() { return events_; }
    UiNavigator& navigator() { return navigator_; }
    // Every laid-out element in drawing order.
    const std::vector<RectTransform*>& elements() const { return elements_; }
    // Lays out and paints everything at once (benchmarks, tests).
    void BuildFrame();
    // Off when nobody draws the list (headless): render time then neither lays out again nor
    // paints. Pointers are still routed against the layout made before Update.
    void SetPainting(bool on) { painting_ = on; }

private:
    void LayoutChildren(RectTransform& parent, Canvas& canvas);
    void Paint(bool top);

    DrawList2D drawList_;
    EventSystem events_;
    UiNavigator navigator_;
    std::vector<RectTransform*> elements_;
    std::vector<bool> topElement_;
    bool painting_ = true;
};

// A rectangle in drawing coordinates: pixels, origin top left, y down.
struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// Immediate drawing from OnGUI, on top of the canvases.
class GUI {
public:
    static void DrawTexture(const GuiRect& rect, const TextureRef& texture, const Vec4& color = Vec4(1));
    static void DrawTexture(const GuiRect& rect, const Sprite& sprite, const Vec4& color = Vec4(1));
    // Turned by angleDegrees about pivot (drawing coordinates, so a positive angle turns
    // clockwise on screen).
    static void DrawTextureRotated(const GuiRect& rect, const TextureRef& texture, float angleDegrees, Vec2 pivot,
                                   const Vec4& color = Vec4(1));
    static void DrawTextureRotated(const GuiRect& rect, const Sprite& sprite, float angleDegrees, Vec2 pivot,
                                   const Vec4& color = Vec4(1));
};

}  // namespace vd
