/*
 * Keeps a material's colours, floats and textures in three lists of name and value, searched front
 * to back by comparing names. The setters overwrite an entry or append one. The getters copy the
 * value out, or return a default when the name was never set, so a default is never stored and
 * HasProperty can tell the two apart.
 */
#include "platform/render/material.h"

#include <atomic>

namespace vd {
namespace {
std::uint64_t NextMaterialId() {
    // Counting starts at 1, and the atomic keeps ids distinct even when materials are made on
    // several threads.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

Material::Material(std::string name, MaterialKind kind) : name_(std::move(name)), kind_(kind), id_(NextMaterialId()) {}

std::shared_ptr<Material> Material::Make(std::string name, MaterialKind kind, const Vec4& color) {
    auto m = std::make_shared<Material>(std::move(name), kind);
    m->SetColor(color);
    return m;
}

template <class T>
const T* Material::Lookup(const Table<T>& t, std::string_view name) {
    for (const auto& [key, value] : t) {
        // The pointer leads into the table, so it holds only until a Store appends and moves the
        // entries.
        if (key == name) return &value;
    }
    return nullptr;
}

template <class T>
void Material::Store(Table<T>& t, std::string_view name, const T& value) {
    for (auto& [key, v] : t) {
        if (key == name) {
            v = value;
            return;
        }
    }
    t.emplace_back(std::string(name), value);
}

void Material::SetColor(std::string_view property, const Vec4& value) { Store(colors_, property, value); }

Vec4 Material::GetColor(std::string_view property) const {
    if (const Vec4* v = Lookup(colors_, property)) return *v;
    // Emission is added to the surface, so a white default would make unset materials glow.
    if (property == "_EmissionColor") return Vec4(0, 0, 0, 1);
    return Vec4(1.0f);
}

void Material::SetFloat(std::string_view property, float value) { Store(floats_, property, value); }

float Material::GetFloat(std::string_view property) const {
    if (const float* v = Lookup(floats_, property)) return *v;
    if (property == "_Intensity") return 1.0f;
    return 0.0f;
}

// A null image is stored too: nothing is drawn from it, yet HasProperty then answers true.
void Material::SetTexture(std::string_view property, const Image* image) { Store(textures_, property, TextureRef{image, 0}); }

void Material::SetTexture(std::string_view property, TextureRef texture) { Store(textures_, property, texture); }

TextureRef Material::GetTexture(std::string_view property) const {
    if (const TextureRef* t = Lookup(textures_, property)) return *t;
    return {};
}

bool Material::HasProperty(std::string_view property) const {
    return Lookup(colors_, property) || Lookup(floats_, property) || Lookup(textures_, property);
}

}  // namespace vd
