/*
 * Puts translated text into the text component on a label's object and refreshes it on each
 * language change. Start registers the label with LocalizationService, finds its text component
 * and shows the text for the first time; later changes arrive through the listener. Localize does
 * nothing until the text object exists or once the service has been destroyed.
 */
#include "localization/ui_localization.h"

#include <algorithm>

#include "localization/localization_service.h"
#include "platform/core/game_object.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/graphics.h"

namespace vd {

using Localization::LocalizationService;

TextObject::TextObject(GameObject& object) {
    // A Text component wins when the object has both kinds; with neither, reads give an empty
    // string and writes do nothing.
    if (auto* t = object.GetComponent<vd::Text>()) {
        UiText = t->HandleAs<vd::Text>();
        type_ = vd::TextType::UiText;
    } else if (auto* m = object.GetComponent<vd::TextMesh>()) {
        MeshText = m->HandleAs<vd::TextMesh>();
        type_ = vd::TextType::MeshText;
    }
}

std::string TextObject::Text() const {
    if (auto* t = UiText.get()) return t->text();
    if (auto* m = MeshText.get()) return m->text();
    return {};
}

void TextObject::Text(const std::string& text) {
    if (auto* t = UiText.get()) t->SetText(text);
    else if (auto* m = MeshText.get()) m->SetText(text);
}

void TextObject::Delete() {
    UiText.reset();
    MeshText.reset();
}

void UILocalization::Start() {
    Initialize();
    Localize();
}

void UILocalization::Initialize() {
    // The first Instance call may create the service, which loads its table and calls its
    // listeners before this one is added. Start therefore calls Localize itself.
    if (auto* s = LocalizationService::Instance()) s->AddListener(this, [this] { OnChangeLocalization(); });
    InitializeTextObject();
}

TextType UILocalization::InitializeTextObject() {
    if (!_textObject) _textObject = std::make_unique<TextObject>(gameObject());
    return _textObject->TextType();
}

TextType UILocalization::GetTextType() const { return _textObject ? _textObject->TextType() : TextType::None; }

std::string UILocalization::ParceText(const std::string& text) const { return StringExtension::ParceNewLine(text); }

void UILocalization::SetTextValue(const std::string& value) {
    if (_textObject) _textObject->Text(value);
}

void UILocalization::Localize() {
    auto* s = LocalizationService::IsLive() ? LocalizationService::Instance() : nullptr;
    if (!s || !_textObject) return;
    SetTextValue(ParceText(s->GetTextByKey(Key)));
}

void UILocalization::OnDestroy() {
    if (_textObject) _textObject->Delete();
    _textObject.reset();
    // The listener holds this label's pointer, so it must leave the list here. IsLive covers a
    // service destroyed first.
    if (LocalizationService::IsLive()) {
        if (auto* s = LocalizationService::Instance()) s->RemoveListener(this);
    }
}

std::vector<std::string> UILocalizationKeys::GetParceKeys() const {
    std::vector<std::string> found;
    // For "{0} {1} {0}" the result is "{0}" and "{1}", so CreateLocalKeys makes two entries.
    // Writing i + 2 < size avoids size - 2, which would wrap around for a short Key.
    for (std::size_t i = 0; i + 2 < Key.size(); ++i) {
        if (Key[i] == '{' && Key[i + 1] >= '0' && Key[i + 1] <= '9' && Key[i + 2] == '}') {
            std::string p = Key.substr(i, 3);
            if (std::find(found.begin(), found.end(), p) == found.end()) found.push_back(p);
        }
    }
    return found;
}

void UILocalizationKeys::CreateLocalKeys() { Keys.resize(GetParceKeys().size()); }

void UILocalizationKeys::Localize() {
    auto* s = LocalizationService::IsLive() ? LocalizationService::Instance() : nullptr;
    if (!s || !_textObject) return;
    // Each "{n}" takes the text of entry n; a placeholder with no entry stays as written.
    std::string out;
    for (std::size_t i = 0; i < Key.size(); ++i) {
        if (Key[i] == '{' && i + 2 < Key.size() && Key[i + 1] >= '0' && Key[i + 1] <= '9' && Key[i + 2] == '}') {
            auto n = static_cast<std::size_t>(Key[i + 1] - '0');
            if (n < Keys.size()) {
                out += s->GetTextByKey(Keys[n]);
                // Together with the loop's ++i this passes the three characters of the
                // placeholder.
                i += 2;
                continue;
            }
        }
        out += Key[i];
    }
    SetTextValue(ParceText(out));
}

}  // namespace vd
