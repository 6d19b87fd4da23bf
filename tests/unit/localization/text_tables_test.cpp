// The shipped text tables: English and Turkish hold the same keys, every text is there and
// well formed, the key header names exactly the keys of the tables, and the Turkish table is
// Turkish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "localization/csv.h"
#include "localization/localization_service.h"
#include "localization/text_keys.h"
#include "platform/log/log.h"
#include "platform/resources/text_resources.h"

using namespace vd;
using Localization::LocalizationService;

namespace {

// Code points of a UTF-8 text, or nothing when the bytes are not valid UTF-8 (stray
// continuation bytes, truncated or overlong sequences, surrogates, values past U+10FFFF).
std::optional<std::u32string> DecodeUtf8(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra;
        char32_t cp;
        if (b < 0x80) {
            extra = 0;
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            return std::nullopt;
        }
        if (i + extra >= s.size()) return std::nullopt;  // truncated at the end
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        out += cp;
        i += extra + 1;
    }
    return out;
}

// The "{n}" placeholders of a text, or nothing when a brace is not part of one.
std::optional<std::multiset<int>> Placeholders(std::string_view text) {
    std::multiset<int> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '}') return std::nullopt;
        if (text[i] != '{') continue;
        std::size_t j = i + 1;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
        if (j == i + 1 || j >= text.size() || text[j] != '}') return std::nullopt;
        found.insert(std::stoi(std::string(text.substr(i + 1, j - i - 1))));
        i = j;
    }
    return found;
}

// Placeholders numbered 0, 1, ... without a gap (a text may use one more than once).
bool PlaceholdersAreNumberedFromZero(const std::multiset<int>& found) {
    int next = 0;
    for (int n : std::set<int>(found.begin(), found.end())) {
        if (n != next++) return false;
    }
    return true;
}

// A line break is written as backslash-n; any other backslash, a real line break or a tab
// would show as garbage in a label.
bool EscapesAreOnlyLineBreaks(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n' || text[i] == '\t') return false;
        if (text[i] == '\\' && (i + 1 >= text.size() || text[i + 1] != 'n')) return false;
    }
    return true;
}

// Signs of UTF-8 read as Latin-1 and saved again ("Ã§" for "ç", "Ä±" for "ı", "Å" for "ş"),
// and the replacement character a broken conversion leaves.
bool HasMojibake(const std::u32string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char32_t c) { return c == 0xC3 || c == 0xC4 || c == 0xC5 || c == 0xFFFD; });
}

constexpr char32_t kTurkishLetters[] = {U'ç', U'ğ', U'ı', U'ö', U'ş', U'ü', U'İ'};

bool IsSnakeCaseKey(const std::string& key) {
    static const std::regex pattern("[a-z][a-z0-9]*(_[a-z0-9]+)+");
    return std::regex_match(key, pattern);
}

constexpr const char* kPrefixes[] = {"menu_",   "modes_",   "garage_", "settings_", "unlock_", "store_",
                                     "rate_",   "quit_",    "loading_", "select_",  "level_",  "car_",
                                     "gear_",   "drift_",   "promo_",  "panel_",    "ad_",     "common_"};

// Texts that are the same in both languages on purpose: letters on the gear selector, the
// names of the driving aids, and words Turkish drivers use as they are.
const std::set<std::string> kSameInBothLanguages = {"car_drive", "car_reverse", "car_abs", "car_tcs",
                                                    "car_esp",   "garage_neon", "modes_drift"};

struct TextTable {
    std::string language;
    bool found = false;
    LocalizationService::Grid grid;
    std::vector<std::string> keys;                        // column 0 of every row after the header, in order
    std::vector<std::pair<std::string, std::string>> rows;  // (key, text) of every non-blank row
    LocalizationService::Table table;
};

TextTable LoadTable(const std::string& language) {
    TextTable t;
    t.language = language;
    std::optional<std::string> text = TextResources::Load(std::string(LocalizationService::LocalizationPath) + language);
    if (!text) return t;
    t.found = true;
    t.grid = CSVReader::SplitCsvGrid(*text);
    t.table = LocalizationService::ParseLocalizeFile(t.grid);
    if (t.grid.empty()) return t;
    for (std::size_t row = 1; row < t.grid[0].size(); ++row) {
        bool blank = true;
        for (const auto& column : t.grid) blank = blank && column[row].empty();
        if (blank) continue;  // the grid's closing empty row (and the file's final line end)
        const std::string text1 = t.grid.size() > 1 ? t.grid[1][row] : std::string();
        t.keys.push_back(t.grid[0][row]);
        t.rows.emplace_back(t.grid[0][row], text1);
    }
    return t;
}

std::filesystem::path SourceTree() {
#ifdef VELMORA_SOURCE_RESOURCES
    return std::filesystem::path(VELMORA_SOURCE_RESOURCES).parent_path();
#else
    return std::filesystem::current_path();
#endif
}

}  // namespace

class TextTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The tables under test are the ones in the source tree, whatever another test pointed
        // the resources at.
        const std::string oldRoot = TextResources::root();
        TextResources::SetRoot((SourceTree() / "resources").string());
        english = new TextTable(LoadTable("English"));
        turkish = new TextTable(LoadTable("Turkish"));
        TextResources::SetRoot(oldRoot);
    }
    static void TearDownTestSuite() {
        delete english;
        delete turkish;
        english = turkish = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(english->found) << "resources/Localization/English.csv is missing";
        ASSERT_TRUE(turkish->found) << "resources/Localization/Turkish.csv is missing";
    }
    static std::vector<const TextTable*> Both() { return {english, turkish}; }

    static TextTable* english;
    static TextTable* turkish;
};

TextTable* TextTables::english = nullptr;
TextTable* TextTables::turkish = nullptr;

TEST(TextTablesCheckers, CatchBadTexts) {
    struct PlaceholderCase {
        const char* text;
        bool wellFormed;
        std::multiset<int> found;
        bool fromZero;
    };
    const PlaceholderCase placeholders[] = {
        {"Play", true, {}, true},
        {"{0} coins", true, {0}, true},
        {"Ödül {0} sn {1}", true, {0, 1}, true},
        {"{1} then {0} then {1}", true, {0, 1, 1}, true},
        {"{1} alone", true, {1}, false},
        {"{0} and {2}", true, {0, 2}, false},
        {"{10}", true, {10}, false},
        {"{ 0}", false, {}, false},
        {"{0", false, {}, false},
        {"0}", false, {}, false},
        {"{}", false, {}, false},
        {"{a}", false, {}, false},
    };
    for (const auto& c : placeholders) {
        auto found = Placeholders(c.text);
        EXPECT_EQ(found.has_value(), c.wellFormed) << c.text;
        if (found && c.wellFormed) {
            EXPECT_EQ(*found, c.found) << c.text;
            EXPECT_EQ(PlaceholdersAreNumberedFromZero(*found), c.fromZero) << c.text;
        }
    }

    struct Utf8Case {
        std::string bytes;
        bool valid;
    };
    const Utf8Case utf8[] = {
        {"Çıkış", true},        {"plain", true},       {"\xC3\xA7", true},       {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x9A\x97", true}, {"\xE7", false},  {"\xC3", false},          {"\xC3\x28", false},
        {"\xC0\xAF", false},    {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false}, {"\x80", false},
        {"ab\xE2\x82", false},
    };
    for (const auto& c : utf8) EXPECT_EQ(DecodeUtf8(c.bytes).has_value(), c.valid) << c.bytes;

    EXPECT_TRUE(HasMojibake(*DecodeUtf8("Ã‡Ä±kÄ±ÅŸ")));  // "Çıkış" read as Latin-1
    EXPECT_FALSE(HasMojibake(*DecodeUtf8("Çıkış İptal")));

    EXPECT_TRUE(EscapesAreOnlyLineBreaks("One\\nTwo"));
    EXPECT_FALSE(EscapesAreOnlyLineBreaks("One\\tTwo"));
    EXPECT_FALSE(EscapesAreOnlyLineBreaks("Ends with \\"));
    EXPECT_FALSE(EscapesAreOnlyLineBreaks("One\nTwo"));
    EXPECT_FALSE(EscapesAreOnlyLineBreaks("Tab\there"));

    EXPECT_TRUE(IsSnakeCaseKey("menu_play"));
    EXPECT_TRUE(IsSnakeCaseKey("garage_detail_on"));
    EXPECT_FALSE(IsSnakeCaseKey("Menu_play"));
    EXPECT_FALSE(IsSnakeCaseKey("menu play"));
    EXPECT_FALSE(IsSnakeCaseKey("menu__play"));
    EXPECT_FALSE(IsSnakeCaseKey("menu"));
}

TEST_F(TextTables, HaveTheHeaderRowAndTwoColumns) {
    for (const TextTable* t : Both()) {
        ASSERT_FALSE(t->grid.empty()) << t->language;
        // A third column would mean a stray comma or a Windows line end somewhere.
        EXPECT_EQ(t->grid.size(), 2u) << t->language << " has more than a key and a text per row";
        EXPECT_EQ(t->grid[0][0], "Key") << t->language;
        if (t->grid.size() > 1) {
            EXPECT_EQ(t->grid[1][0], "Text") << t->language;
        }
        EXPECT_FALSE(t->rows.empty()) << t->language;
    }
}

TEST_F(TextTables, ListNoKeyTwice) {
    for (const TextTable* t : Both()) {
        Log::ClearCaptured();
        LocalizationService::ParseLocalizeFile(t->grid);
        EXPECT_FALSE(Log::CapturedContains("already exist")) << t->language;
        std::map<std::string, int> seen;
        for (const auto& key : t->keys) ++seen[key];
        for (const auto& [key, n] : seen) EXPECT_EQ(n, 1) << t->language << ": " << key;
    }
    Log::ClearCaptured();
}

TEST_F(TextTables, GiveEveryKeyATextWithoutStraySpace) {
    for (const TextTable* t : Both()) {
        for (const auto& [key, text] : t->rows) {
            EXPECT_FALSE(key.empty()) << t->language << ": a text without a key: " << text;
            EXPECT_FALSE(text.empty()) << t->language << ": " << key << " has no text";
            if (text.empty()) continue;
            EXPECT_NE(text.front(), ' ') << t->language << ": " << key;
            EXPECT_NE(text.back(), ' ') << t->language << ": " << key;
            EXPECT_EQ(text.find("  "), std::string::npos) << t->language << ": " << key << ": " << text;
        }
        // What the game looks up is the same: every key of the file made it into the table.
        EXPECT_EQ(t->table.size(), t->rows.size()) << t->language;
    }
}

TEST_F(TextTables, HoldTheSameKeysInTheSameOrder) {
    EXPECT_EQ(english->keys, turkish->keys);
    for (const auto& key : english->keys) EXPECT_TRUE(turkish->table.count(key)) << "Turkish lacks " << key;
    for (const auto& key : turkish->keys) EXPECT_TRUE(english->table.count(key)) << "English lacks " << key;
}

TEST_F(TextTables, NameKeysInSnakeCaseUnderAScreenPrefix) {
    for (const auto& key : english->keys) {
        EXPECT_TRUE(IsSnakeCaseKey(key)) << key;
        const bool prefixed = std::any_of(std::begin(kPrefixes), std::end(kPrefixes),
                                          [&](const char* p) { return key.starts_with(p); });
        EXPECT_TRUE(prefixed) << key << " starts with no screen prefix";
    }
}

TEST_F(TextTables, HaveEveryKeyOfTheKeyHeaderAndNoOther) {
    std::set<std::string> listed;
    for (const char* key : TextKeys::kAll) {
        listed.insert(key);
        EXPECT_TRUE(english->table.count(key)) << "English lacks " << key;
        EXPECT_TRUE(turkish->table.count(key)) << "Turkish lacks " << key;
    }
    EXPECT_EQ(listed.size(), std::size(TextKeys::kAll)) << "a key is listed twice in TextKeys::kAll";
    for (const auto& key : english->keys) EXPECT_TRUE(listed.count(key)) << key << " has no constant in text_keys.h";

    // Every constant of the header carries its own name and is in the list above.
    std::ifstream in(SourceTree() / "src" / "localization" / "text_keys.h");
    ASSERT_TRUE(in) << "cannot read src/localization/text_keys.h";
    static const std::regex constant(R"re(inline constexpr const char\* (\w+) = "([^"]*)";)re");
    std::set<std::string> constants;
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, constant)) continue;
        EXPECT_EQ(m[1].str(), m[2].str()) << "the constant names another key: " << line;
        constants.insert(m[1].str());
    }
    for (const auto& key : constants) EXPECT_TRUE(listed.count(key)) << key << " is missing from TextKeys::kAll";
    for (const auto& key : listed) EXPECT_TRUE(constants.count(key)) << key << " has no constant line of its own";
}

TEST_F(TextTables, UseTheSamePlaceholdersInBothLanguages) {
    for (const auto& [key, englishText] : english->table) {
        auto en = Placeholders(englishText);
        ASSERT_TRUE(en.has_value()) << "English " << key << ": a brace outside a placeholder: " << englishText;
        EXPECT_TRUE(PlaceholdersAreNumberedFromZero(*en)) << "English " << key << ": " << englishText;
        auto it = turkish->table.find(key);
        if (it == turkish->table.end()) continue;  // reported by the key tests
        auto tr = Placeholders(it->second);
        ASSERT_TRUE(tr.has_value()) << "Turkish " << key << ": a brace outside a placeholder: " << it->second;
        EXPECT_EQ(std::set<int>(en->begin(), en->end()), std::set<int>(tr->begin(), tr->end()))
            << key << ": \"" << englishText << "\" and \"" << it->second << "\"";
    }
}

TEST_F(TextTables, WriteLineBreaksOnlyAsBackslashN) {
    for (const TextTable* t : Both()) {
        for (const auto& [key, text] : t->table) {
            EXPECT_TRUE(EscapesAreOnlyLineBreaks(text)) << t->language << ": " << key << ": " << text;
        }
    }
    // The multi-line hint is written with the escape, and a label shows it on two lines or more.
    ASSERT_TRUE(turkish->table.count(TextKeys::gear_tutorial));
    const std::string hint = StringExtension::ParceNewLine(turkish->table.at(TextKeys::gear_tutorial));
    EXPECT_NE(hint.find('\n'), std::string::npos);
    EXPECT_EQ(hint.find('\\'), std::string::npos);
}

TEST_F(TextTables, AreValidUtf8WithoutMojibake) {
    for (const TextTable* t : Both()) {
        for (const auto& [key, text] : t->rows) {
            auto decoded = DecodeUtf8(text);
            ASSERT_TRUE(decoded.has_value()) << t->language << ": " << key << " is not UTF-8";
            EXPECT_FALSE(HasMojibake(*decoded)) << t->language << ": " << key << ": " << text;
        }
    }
}

TEST_F(TextTables, WriteTurkishWithTurkishLettersAndEnglishWithout) {
    std::set<char32_t> used;
    for (const auto& [key, text] : turkish->table) {
        auto decoded = DecodeUtf8(text);
        if (decoded) used.insert(decoded->begin(), decoded->end());
    }
    for (char32_t letter : kTurkishLetters) {
        EXPECT_TRUE(used.count(letter)) << "the Turkish table never uses U+" << std::hex
                                        << static_cast<std::uint32_t>(letter);
    }
    for (const auto& [key, text] : english->table) {
        auto decoded = DecodeUtf8(text);
        if (!decoded) continue;
        for (char32_t letter : kTurkishLetters) {
            EXPECT_EQ(decoded->find(letter), std::u32string::npos) << "English " << key << ": " << text;
        }
    }
}

TEST_F(TextTables, TranslateEveryTextButTheFewThatStayTheSame) {
    for (const auto& [key, englishText] : english->table) {
        auto it = turkish->table.find(key);
        if (it == turkish->table.end() || kSameInBothLanguages.count(key)) continue;
        EXPECT_NE(it->second, englishText) << key << " is not translated";
    }
}
