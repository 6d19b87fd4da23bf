/*
 * Handles an object's teardown, its active flag and the attaching of components, and leaves the
 * consequences to its world. The static lookups work on the current world and give null or an
 * empty list when there is none; the free functions pass requests to the object's own world and
 * ignore null.
 */
#include "platform/core/game_object.h"

#include "platform/core/world.h"

namespace vd {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this), life_(MakeLifeToken()) {}

GameObject::~GameObject() {
    // The life tokens are given up first, because the components' destructors run only after this
    // body.
    life_.reset();
    for (auto& c : components_) c->life_.reset();
    // Children are owned by the world too; only unlink them so none points back here.
    for (Transform* t : transform_.children_) t->parent_ = nullptr;
    transform_.children_.clear();
    // Otherwise the parent's child list would keep a pointer to the destroyed transform.
    transform_.DetachFromParent();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    World* w = World::Current();
    return w ? w->CreateObject(std::move(name), parent) : nullptr;
}

GameObject* GameObject::Find(std::string_view path) {
    World* w = World::Current();
    return w ? w->FindPath(path) : nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    World* w = World::Current();
    return w ? w->FindWithTag(tag) : nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    World* w = World::Current();
    return w ? w->FindAllWithTag(tag) : std::vector<GameObject*>{};
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->UpdateActive(this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Stored before the world is told, so the component is already owned and found by GetComponent
    // when the world acts on it.
    components_.push_back(std::move(c));
    world_->OnAttached(this, raw);
}

// A new parent can change whether the object is active in the hierarchy although its own flag
// stays the same.
void GameObject::OnParentChanged() { world_->UpdateActive(this); }

void Destroy(GameObject* object) {
    if (object) object->world().Destroy(object);
}

void Destroy(Component* component) {
    if (component) component->gameObject().world().Destroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object) object->world().MarkSurvivor(object);
}

}  // namespace vd
