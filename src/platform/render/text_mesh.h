#pragma once
// Text as a flat mesh of glyph quads in its object's XY plane, read from the -Z side (a camera
// looking down +Z at it sees it the right way round): number plates, signs.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/enabled_list.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace vd {

enum class TextAlignment { Left, Center, Right };

class TextMesh : public Component {
public:
    TextMesh() = default;
    explicit TextMesh(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void SetText(std::string utf8);
    const Vec4& color() const { return color_; }
    void SetColor(const Vec4& c);
    // Height of one line in metres.
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float metres);
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment a);
    bool castShadows = false;

    // Built on first use after a change (headless nobody asks, so nothing is rasterized).
    // Sub-mesh i samples atlas page i of the font with material i.
    const std::shared_ptr<Mesh>& mesh();
    const std::vector<std::shared_ptr<Material>>& materials();

    ~TextMesh() override {
        if (isActiveAndEnabled()) enabledTexts.Remove(this);
    }
    void OnEnable() override { enabledTexts.Add(this); }
    void OnDisable() override { enabledTexts.Remove(this); }
    static inline EnabledList<TextMesh> enabledTexts;

private:
    void Rebuild();
    std::string text_;
    Vec4 color_{0.05f, 0.05f, 0.08f, 1.0f};
    float characterSize_ = 0.1f;
    TextAlignment alignment_ = TextAlignment::Center;
    std::shared_ptr<Mesh> mesh_;
    std::vector<std::shared_ptr<Material>> materials_;
    bool dirty_ = true;
};

}  // namespace vd
