#include "platform/render/text_mesh.h"

#include "platform/resources/font.h"
#include "platform/resources/utf8.h"

namespace vd {

void TextMesh::SetText(std::string utf8) {
    if (utf8 == text_) return;
    text_ = std::move(utf8);
    dirty_ = true;
}

void TextMesh::SetColor(const Vec4& c) {
    color_ = c;
    for (auto& m : materials_) m->SetColor(c);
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

const std::vector<std::shared_ptr<Material>>& TextMesh::materials() {
    if (dirty_ || !mesh_) Rebuild();
    return materials_;
}

void TextMesh::Rebuild() {
    // Glyphs are rasterized once at this size and scaled to the character size in the world.
    constexpr int kPixelSize = 64;
    dirty_ = false;
    Font& font = Font::Default();
    if (!mesh_) mesh_ = std::make_shared<Mesh>();
    Mesh& m = *mesh_;
    m.vertices.clear();
    m.indices.clear();
    m.subMeshes.clear();
    ++m.version;

    std::vector<char32_t> text = utf8::ToCodepoints(text_);
    const float lineHeight = font.LineHeight(kPixelSize);
    const float scale = characterSize_ / lineHeight;
    std::vector<std::vector<char32_t>> lines(1);
    for (char32_t c : text) {
        if (c == U'\n') lines.emplace_back();
        else lines.back().push_back(c);
    }
    // Glyph quads sorted into one index list per atlas page.
    std::vector<std::vector<std::uint32_t>> pageIndices;
    float blockHeight = lineHeight * static_cast<float>(lines.size());
    float baseline = blockHeight * 0.5f - font.Ascent(kPixelSize);
    Vec3 normal(0, 0, -1);
    for (const auto& line : lines) {
        float width = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            width += font.GetGlyph(line[i], kPixelSize).advance;
            if (i + 1 < line.size()) width += font.Kerning(line[i], line[i + 1], kPixelSize);
        }
        float pen = alignment_ == TextAlignment::Left ? 0 : alignment_ == TextAlignment::Center ? -width * 0.5f : -width;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const Glyph& g = font.GetGlyph(line[i], kPixelSize);
            if (g.page >= 0 && g.size.x > 0) {
                float x0 = (pen + g.offset.x) * scale, x1 = (pen + g.offset.x + g.size.x) * scale;
                float y0 = (baseline - g.offset.y) * scale, y1 = (baseline - g.offset.y - g.size.y) * scale;
                auto base = static_cast<std::uint32_t>(m.vertices.size());
                // Mesh uvs count up from the bottom; the atlas rows count down.
                m.vertices.push_back({{x0, y0, 0}, normal, {g.uvMin.x, 1 - g.uvMin.y}});
                m.vertices.push_back({{x1, y0, 0}, normal, {g.uvMax.x, 1 - g.uvMin.y}});
                m.vertices.push_back({{x1, y1, 0}, normal, {g.uvMax.x, 1 - g.uvMax.y}});
                m.vertices.push_back({{x0, y1, 0}, normal, {g.uvMin.x, 1 - g.uvMax.y}});
                if (pageIndices.size() <= static_cast<std::size_t>(g.page)) pageIndices.resize(static_cast<std::size_t>(g.page) + 1);
                // Clockwise as seen from -Z, the game's front-face winding.
                for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) pageIndices[static_cast<std::size_t>(g.page)].push_back(base + k);
            }
            pen += g.advance;
            if (i + 1 < line.size()) pen += font.Kerning(line[i], line[i + 1], kPixelSize);
        }
        baseline -= lineHeight;
    }
    materials_.resize(pageIndices.size());
    for (std::size_t p = 0; p < pageIndices.size(); ++p) {
        m.subMeshes.push_back({static_cast<std::uint32_t>(m.indices.size()), static_cast<std::uint32_t>(pageIndices[p].size())});
        m.indices.insert(m.indices.end(), pageIndices[p].begin(), pageIndices[p].end());
        if (!materials_[p]) materials_[p] = Material::Make("TextMesh", MaterialKind::Cutout, color_);
        // The page may have been rasterized into since: the renderer re-uploads by version.
        materials_[p]->SetMainTexture(font.pages()[p].get());
    }
    if (m.subMeshes.empty()) m.subMeshes.push_back({0, 0});
    m.RecalculateBounds();
}

}  // namespace vd
