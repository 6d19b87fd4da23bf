#pragma once
// Labels that show a text of the current language and follow every language change.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class GameObject;
class Text;
class TextMesh;

enum class TextType : int { None = 0, UiText = 1, MeshText = 2, RichText = 3 };

// The one text-bearing component of an object: a UI label or a 3D text mesh. No rich-text
// package ships with the game, so RichText is never detected.
class TextObject {
public:
    explicit TextObject(GameObject& object);
    std::string Text() const;
    void Text(const std::string& text);
    vd::TextType TextType() const { return type_; }
    void Delete();

    Handle<vd::Text> UiText;
    Handle<vd::TextMesh> MeshText;

private:
    vd::TextType type_ = vd::TextType::None;
};

class UILocalization : public Component {
public:
    std::string Key;

    void Start() override;
    void OnDestroy() override;

    virtual void Initialize();
    virtual void Localize();
    void OnChangeLocalization() { Localize(); }
    void SetTextValue(const std::string& value);
    std::string ParceText(const std::string& text) const;
    TextType InitializeTextObject();
    TextType GetTextType() const;
    bool IsHasTextObject() const { return _textObject != nullptr; }

protected:
    std::unique_ptr<TextObject> _textObject;
};

// Key is a template with "{0}", "{1}", ...; Keys holds the table keys that fill them in order.
class UILocalizationKeys : public UILocalization {
public:
    std::vector<std::string> Keys;

    void Localize() override;
    std::vector<std::string> GetParceKeys() const;
    void CreateLocalKeys();
};

}  // namespace vd
