/*
 * Holds the text table of the current language and answers lookups by key. Initialize() picks the
 * stored or system language and passes it to Localization(name), which loads and parses the table,
 * stores the language name and then calls the listeners. They therefore already read the new
 * texts. A failed lookup returns a visible placeholder, never an error.
 */
#include "localization/localization_service.h"

#include "localization/csv.h"
#include "platform/core/probes.h"
#include "platform/host/device.h"
#include "platform/log/log.h"
#include "platform/resources/text_resources.h"
#include "platform/store/settings_store.h"
#include "progress/keys.h"

namespace vd::Localization {

void LocalizationService::Localization(std::string name) {
    _localization = std::move(name);
    // The loader takes the language from _localization, so the name has to be set first.
    std::optional<Table> table = LoadLocalizeFileHelper();
    if (!table) {
        if (_localization != DefaultLocalizationName) {
            Log::Warning("No text table for " + _localization + "; using English");
            // This calls Localization() again with the default name, which cannot come back to
            // this branch. The inner call stores the name and notifies the listeners, so returning
            // here avoids doing both twice.
            LoadDefault();
            return;
        }
        // Not even English: every lookup shows its key's placeholder, and the game goes on.
        Log::Error("The English text table is missing");
        localizationLibrary.clear();
    } else {
        localizationLibrary = std::move(*table);
    }
    SetLocalization(_localization);
    // Copied: a listener may be added by a label that a listener activates.
    auto listeners = OnChangeLocalization;
    // Listeners added during this loop are first called at the next change.
    for (auto& [owner, listener] : listeners) {
        if (listener) listener();
    }
}

std::string LocalizationService::GetTextByKey(std::string_view key) const {
    if (key.empty()) return "[EMPTY]";
    auto it = localizationLibrary.find(key);
    if (it != localizationLibrary.end()) return it->second;
    return "[ERROR KEY " + std::string(key) + "]";
}

// Localization() writes the name back, so after a first run the store holds the system language,
// or the default if that had no table.
void LocalizationService::Initialize() { Localization(GetLocalization()); }

std::string LocalizationService::GetLocalization() const {
    if (Prefs::HasKey(Keys::localization)) return Prefs::GetString(Keys::localization, "");
    return Device::SystemLanguage();
}

void LocalizationService::SetLocalization(std::string_view name) { Prefs::SetString(Keys::localization, name); }

// Gives nullopt for a refused name, a text that cannot be loaded or one over the size limit; the
// caller treats all three as a missing table.
std::optional<LocalizationService::Table> LocalizationService::LoadLocalizeFileHelper() const {
    // A language name from a hand-edited store must not reach outside the tables' folder.
    if (_localization.find('/') != std::string::npos || _localization.find("..") != std::string::npos) {
        return std::nullopt;
    }
    std::optional<std::string> text = TextResources::Load(LocalizationFilePath());
    if (!text) return std::nullopt;
    if (text->size() > CSVReader::kMaxTableBytes) {
        Log::Error("Localization table " + LocalizationFilePath() + " is larger than " +
                   std::to_string(CSVReader::kMaxTableBytes / 1024) + " KiB; not loaded");
        return std::nullopt;
    }
    return ParseLocalizeFile(CSVReader::SplitCsvGrid(*text));
}

void LocalizationService::LoadDefault() { Localization(std::string(DefaultLocalizationName)); }

// Row 0 is the header and column 0 the key; the first filled cell after the key becomes its text.
// A line "play,,Go" maps play to Go. Further filled cells, on that line or under a repeated key,
// are logged and dropped, so the first text wins.
LocalizationService::Table LocalizationService::ParseLocalizeFile(const Grid& grid) {
    Table table;
    if (grid.empty()) return table;
    const std::size_t rows = grid.rows();
    // rows() counts one closing empty row; line() returns no fields for it, so the inner loop does
    // not run.
    for (std::size_t row = 1; row < rows; ++row) {
        // Only the cells a line has: the missing ones are empty and would be skipped anyway.
        const std::vector<std::string>& line = grid.line(row);
        for (std::size_t col = 1; col < line.size(); ++col) {
            const std::string& key = line[0];
            const std::string& text = line[col];
            if (key.empty() || text.empty()) continue;
            if (table.count(key)) {
                Log::Error("Key " + key + " already exist");
                continue;
            }
            table.emplace(key, text);
        }
    }
    return table;
}

// Returns the keys of the loaded table, not language names.
std::vector<std::string> LocalizationService::GetLocalizations() const {
    std::vector<std::string> keys;
    for (const auto& [k, v] : localizationLibrary) keys.push_back(k);
    return keys;
}

// The owner is only compared as an address, never dereferenced. One owner may add several
// listeners, and RemoveListener() drops them all.
void LocalizationService::AddListener(const void* owner, std::function<void()> listener) {
    OnChangeLocalization.emplace_back(owner, std::move(listener));
}

void LocalizationService::RemoveListener(const void* owner) {
    std::erase_if(OnChangeLocalization, [owner](const auto& p) { return p.first == owner; });
}

}  // namespace vd::Localization

namespace vd {

// Table fields cannot hold line breaks, so texts spell them as a backslash and an n. Any other
// backslash stays as it is.
std::string StringExtension::ParceNewLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string StringExtension::Translate(std::string_view key) {
    auto* s = Localization::LocalizationService::Instance();
    // Without a service even an empty key gives the error placeholder, not "[EMPTY]".
    return s ? s->GetTextByKey(key) : std::string("[ERROR KEY ") + std::string(key) + "]";
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"LocalizationService._localization", []() -> std::optional<std::string> {
         // With no live service the probe reports no value, which differs from an empty language
         // name.
         if (!Localization::LocalizationService::IsLive()) return std::nullopt;
         auto* s = FindObjectOfType<Localization::LocalizationService>(true);
         if (!s) return std::nullopt;
         return s->Localization();
     }},
};
}  // namespace

}  // namespace vd
