#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localization/csv.h"
#include "localization/scene_singleton.h"

namespace vd::Localization {

// Holds the chosen language and its text table for the whole process, and tells the labels
// when the language changes.
class LocalizationService : public SceneSingleton<LocalizationService> {
public:
    static constexpr const char* kObjectName = "LocalizationService";
    static constexpr std::string_view DefaultLocalizationName = "English";
    static constexpr std::string_view LocalizationPath = "Localization/";

    using Table = std::map<std::string, std::string, std::less<>>;
    using Grid = CsvGrid;

    const std::string& Localization() const { return _localization; }
    // Switches the language: loads its table (English when it has none), stores the name and
    // tells every listener in the order they were added.
    void Localization(std::string name);

    std::string GetTextByKey(std::string_view key) const;
    void Initialize();
    std::string GetLocalization() const;
    void SetLocalization(std::string_view name);
    std::optional<Table> LoadLocalizeFileHelper() const;
    void LoadDefault();
    static Table ParseLocalizeFile(const Grid& grid);
    std::string LocalizationFilePath() const { return std::string(LocalizationPath) + _localization; }
    std::vector<std::string> GetLocalizations() const;

    // Listeners are keyed by their owner so a label can leave the list when it goes.
    void AddListener(const void* owner, std::function<void()> listener);
    void RemoveListener(const void* owner);
    std::size_t listenerCount() const { return OnChangeLocalization.size(); }

    std::string _localization{DefaultLocalizationName};
    Table localizationLibrary;
    std::vector<std::pair<const void*, std::function<void()>>> OnChangeLocalization;

protected:
    void Wake() override { Initialize(); }
};

}  // namespace vd::Localization

namespace vd {

class StringExtension {
public:
    // Every two-character "\n" written in a table becomes a real line break.
    static std::string ParceNewLine(std::string_view text);
    static std::string Translate(std::string_view key);
};

}  // namespace vd
