#pragma once
// Surface looks, shared: every renderer holding the same material changes with it, the way a
// repaint of the car's body material repaints every part drawn with it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_list_2d.h"

namespace vd {

enum class MaterialKind {
    Opaque,       // lit, shadowed
    Cutout,       // lit, texels with alpha under 0.5 are holes (glyphs, decals, fences)
    Transparent,  // tinted glass: blended, drawn after opaques, back to front
    Emissive,     // unlit bright colour: lamps, neon, screens
};

// Property names the renderer reads:
//   "_Color"          Vec4, base colour (white)
//   "_TintColor"      Vec4, multiplies colour and alpha of transparent kinds (white)
//   "_EmissionColor"  Vec4, added light, also on lit kinds (black)
//   "_MainTex"        texture: an Image or a render target, times the colour (none: white)
//   "_Glossiness"     float 0..1, strength and tightness of the sun's highlight (0: matte)
//   "_Intensity"      float, brightness of emissive kinds (1)
//   "_DepthLayer"     float, paint on a surface: 0 the surface itself, each layer up drawn over
//                     the ones below wherever they lie in one plane (0)
class Material {
public:
    explicit Material(std::string name = "Material", MaterialKind kind = MaterialKind::Opaque);
    static std::shared_ptr<Material> Make(std::string name, MaterialKind kind, const Vec4& color);

    const std::string& name() const { return name_; }
    MaterialKind kind() const { return kind_; }
    void SetKind(MaterialKind kind) { kind_ = kind; }
    std::uint64_t id() const { return id_; }

    void SetColor(std::string_view property, const Vec4& value);
    Vec4 GetColor(std::string_view property) const;  // unset: the property's default
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetTexture(std::string_view property, const Image* image);
    void SetTexture(std::string_view property, TextureRef texture);
    TextureRef GetTexture(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    // "_Color", the one the game sets most.
    Vec4 color() const { return GetColor("_Color"); }
    void SetColor(const Vec4& value) { SetColor("_Color", value); }
    TextureRef mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(const Image* image) { SetTexture("_MainTex", image); }

private:
    template <class T>
    using Table = std::vector<std::pair<std::string, T>>;
    template <class T>
    static const T* Lookup(const Table<T>& t, std::string_view name);
    template <class T>
    static void Store(Table<T>& t, std::string_view name, const T& value);

    std::string name_;
    MaterialKind kind_;
    std::uint64_t id_;
    Table<Vec4> colors_;
    Table<float> floats_;
    Table<TextureRef> textures_;
};

}  // namespace vd
