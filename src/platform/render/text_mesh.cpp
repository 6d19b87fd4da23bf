/*
 * Turns a string into a flat mesh with one quad for each glyph that has a visible width. The
 * setters for text, size and alignment store the value and mark the mesh dirty; the next call to
 * mesh() or material() rebuilds it, so several changes in a row cost one rebuild. Colour skips
 * this path, because it lives in the material and moves no vertices.
 */
#include "platform/render/text_mesh.h"

#include "platform/resources/font.h"

namespace vd {

void TextMesh::SetText(std::string utf8) {
    if (utf8 == text_) return;
    text_ = std::move(utf8);
    dirty_ = true;
}

// Before the first build there is no material yet; the stored colour is then handed over when
// Rebuild makes one.
void TextMesh::SetColor(const Vec4& c) {
    color_ = c;
    if (material_) material_->SetColor(c);
}

void TextMesh::SetCharacterSize(float metres) {
    characterSize_ = metres;
    dirty_ = true;
}

void TextMesh::SetAlignment(TextAlignment a) {
    alignment_ = a;
    dirty_ = true;
}

const std::shared_ptr<Mesh>& TextMesh::mesh() {
    if (dirty_ || !mesh_) Rebuild();
    return mesh_;
}

const std::shared_ptr<Material>& TextMesh::material() {
    if (dirty_ || !material_) Rebuild();
    return material_;
}

void TextMesh::Rebuild() {
    dirty_ = false;
    if (!font_) font_ = Font::Default();
    if (!material_) material_ = Material::Make("TextMesh", MaterialKind::Cutout, color_);
    if (!mesh_) mesh_ = std::make_shared<Mesh>();
    Mesh& m = *mesh_;
    m.vertices.clear();
    m.indices.clear();
    // The same Mesh object is refilled, so holders keep their pointer and the version is what
    // tells them that its contents changed.
    ++m.version;
    if (!font_) {
        m.RecalculateBounds();
        return;
    }
    material_->SetMainTexture(&font_->atlas());
    std::u32string text = DecodeUtf8(text_);
    // Layout runs in font pixels and is scaled to metres at the end: a line height of 40 and a
    // character size of 0.1 give 0.0025 m per pixel.
    float scale = characterSize_ / font_->lineHeight();
    // Lines stack downwards; the block is centred vertically on the object.
    std::vector<std::u32string> lines(1);
    for (char32_t c : text) {
        if (c == U'\n') lines.emplace_back();
        else lines.back().push_back(c);
    }
    float blockHeight = font_->lineHeight() * static_cast<float>(lines.size());
    // Two lines of height 40 with an ascent of 30 put the first baseline at 40 - 30 = 10 and the
    // second at -30.
    float baseline = blockHeight * 0.5f - font_->ascent();
    Vec3 normal(0, 0, -1);
    for (const std::u32string& line : lines) {
        float width = font_->MeasureWidth(line);
        float pen = alignment_ == TextAlignment::Left ? 0 : alignment_ == TextAlignment::Center ? -width * 0.5f : -width;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const Glyph& g = font_->GetGlyph(line[i]);
            if (g.size.x > 0) {
                float x0 = (pen + g.offset.x) * scale, x1 = (pen + g.offset.x + g.size.x) * scale;
                // Glyph offsets count downwards from the baseline while the mesh's y counts up,
                // hence the subtraction.
                float y0 = (baseline - g.offset.y) * scale, y1 = (baseline - g.offset.y - g.size.y) * scale;
                auto base = static_cast<std::uint32_t>(m.vertices.size());
                // Mesh uvs count up from the bottom; the atlas rows count down.
                m.vertices.push_back({{x0, y0, 0}, normal, {g.uvMin.x, 1 - g.uvMin.y}});
                m.vertices.push_back({{x1, y0, 0}, normal, {g.uvMax.x, 1 - g.uvMin.y}});
                m.vertices.push_back({{x1, y1, 0}, normal, {g.uvMax.x, 1 - g.uvMax.y}});
                m.vertices.push_back({{x0, y1, 0}, normal, {g.uvMin.x, 1 - g.uvMax.y}});
                // Clockwise as seen from -Z, the game's front-face winding.
                for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + k);
            }
            pen += g.advance;
            if (i + 1 < line.size()) pen += font_->Kerning(line[i], line[i + 1]);
        }
        baseline -= font_->lineHeight();
    }
    m.RecalculateBounds();
}

}  // namespace vd
