/*
 * Takes a promotion from its web record to the player's answer. Start launches
 * Load_CrossPromotion, which downloads and parses the record, copies what the buttons need into
 * the component, and asks StoredChoice and ShouldShow whether to go on. If so,
 * DisplayCrossPromotion takes the record over, gets the picture from the cache or the web, and
 * deals with the panel. The two button handlers store the answer under a key made from gameId, so
 * they depend on a loaded record; the next load reads that answer back.
 */
#include "ads/cross_promotion.h"

#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "platform/core/probes.h"
#include "platform/core/game_object.h"
#include "platform/host/device.h"
#include "platform/host/host.h"
#include "platform/log/log.h"
#include "platform/net/reachability.h"
#include "platform/net/web.h"
#include "platform/resources/outside_picture.h"
#include "platform/store/data_folder.h"
#include "platform/store/settings_store.h"
#include "platform/ui/graphics.h"

namespace vd {
namespace {

using Json = nlohmann::json;

// A missing or null field counts as success and leaves out untouched, so the caller's default
// stands; a value of another type fails. The three readers share this rule, and error may be null.
bool ReadText(const Json& j, const char* key, std::string& out, std::string* error) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_string()) {
        if (error) *error = std::string("field '") + key + "' is not a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadBool(const Json& j, const char* key, bool& out, std::string* error) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_boolean()) {
        if (error) *error = std::string("field '") + key + "' is not true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool ReadInt(const Json& j, const char* key, int& out, std::string* error) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    // The library keeps parsed non-negative integers as unsigned, so they are compared unsigned:
    // 3000000000 is above 2147483647 and is refused, and 18446744073709551615 is not first turned
    // into -1 by a signed read. A number written as 5.0 is a float and is refused too.
    bool fits = it->is_number_integer() &&
                (it->is_number_unsigned() ? it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                          : it->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                                it->get<std::int64_t>() <= std::numeric_limits<int>::max());
    if (!fits) {
        if (error) *error = std::string("field '") + key + "' is not a 32-bit whole number";
        return false;
    }
    out = static_cast<int>(it->get<std::int64_t>());
    return true;
}

// A path that cannot be examined counts as absent: the error_code overload returns false instead
// of throwing.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::optional<CrossPromotion_Game> ParseJSON_ToGame(std::string_view json, std::string* error) {
    // The last argument turns a syntax error into a discarded value instead of an exception.
    Json j = Json::parse(json.begin(), json.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    CrossPromotion_Game g;
    // The chain stops at the first field that fails, so error names that one: with "rewardAmount":
    // "5" the image is not read any more, and the half-filled g is dropped. Unknown fields are
    // ignored.
    bool ok = ReadBool(j, "showPromo", g.showPromo, error) && ReadText(j, "id", g.id, error) &&
              ReadText(j, "name", g.name, error) && ReadText(j, "playStoreID", g.playStoreID, error) &&
              ReadText(j, "appStoreID", g.appStoreID, error) && ReadText(j, "btnText", g.btnText, error) &&
              ReadBool(j, "isReward", g.isReward, error) && ReadInt(j, "rewardAmount", g.rewardAmount, error) &&
              ReadText(j, "image", g.image, error);
    if (!ok) return std::nullopt;
    return g;
}

std::string CrossPromotion::SafeImageName(std::string_view name) {
    constexpr std::size_t kMaxName = 64;
    std::string out;
    // Works byte by byte, so a two-byte UTF-8 letter becomes two underscores. Dots and slashes go
    // the same way: "../Car 2" becomes "___Car_2".
    for (char c : name) {
        if (out.size() >= kMaxName) break;
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        out += plain ? c : '_';
    }
    // Nothing but underscores left means nothing of the name was usable.
    if (out.find_first_not_of('_') == std::string::npos) return "promotion";
    return out;
}

const std::string& CrossPromotion::GetImageDirectory() {
    // No separator is added here, so PersistentDataPath has to end in one.
    imageDirectory = PersistentDataPath() + "Velmora Games";
    return imageDirectory;
}

std::string CrossPromotion::GetImagePath(std::string_view name) {
    return GetImageDirectory() + "/" + SafeImageName(name) + ".jpg";
}

bool CrossPromotion::ShouldShow(int storedChoice) {
    if (storedChoice == 1) return false;
    // The draw gives 0, 1 or 2 and one of them shows the panel. The generator advances for choice
    // 2 alone, so other answers do not shift a seeded sequence.
    if (storedChoice == 2) return std::uniform_int_distribution<int>(0, 2)(random) == 1;
    return true;
}

int CrossPromotion::StoredChoice(std::string_view id) {
    const std::string key = ChoiceKey(id);
    if (!Prefs::HasKey(key)) {
        // Any other value under the bare id is taken as not being an answer: 500 there gives 0 and
        // nothing is written. After a copy HasKey succeeds, and the bare id is not read again.
        int earlier = Prefs::GetInt(id, 0);
        if (earlier != 1 && earlier != 2) return 0;
        Prefs::SetInt(key, earlier);
    }
    return Prefs::GetInt(key, 0);
}

void CrossPromotion::Start() {
    // The host's settings replace the component's own values, and must do so before the routine
    // starts, which builds its request from both. Without a connection nothing is requested, and
    // Start does not try again.
    if (std::optional<std::string> url = HostBridge::Setting("promotionUrl")) jsonRawURL = *url;
    if (HostBridge::Setting("allowHttp") == "true") allowHttp = true;
    if (Reachability::IsReachable()) StartRoutine(Load_CrossPromotion());
}

Routine CrossPromotion::Load_CrossPromotion() {
    WebOptions options;
    options.maxBytes = kMaxRecordBytes;
    options.allowHttp = allowHttp;
    std::shared_ptr<WebRequest> request = Web::Get(jsonRawURL, options);
    // The wait holds a plain pointer: the request itself lives in this routine's frame.
    co_await WaitUntil{[r = request.get()] { return r->done(); }};
    if (!request->answer().ok) {
        Log::Warning("Load json file error: " + request->answer().error);
        co_return;
    }
    std::string fault;
    std::optional<CrossPromotion_Game> game = ParseJSON_ToGame(request->answer().body, &fault);
    if (!game) {
        Log::Warning("Promotion record from " + jsonRawURL + " is not usable: " + fault);
        co_return;
    }
    // Leaves before anything is copied, so a record that is switched off changes neither the label
    // nor the stored ids.
    if (!game->showPromo) co_return;

    // The button handlers run later and read these members, not the record, which is moved away
    // below.
    gameId = game->id;
    global_appStoreID = game->appStoreID;
    global_playStoreID = game->playStoreID;
    if (Text* label = buttonText.get()) label->SetText(game->btnText);
    rewardAmount = game->rewardAmount;
    isReward = game->isReward;

    if (!ShouldShow(StoredChoice(gameId))) co_return;
    // The record is passed by value so that the display routine owns it in its own frame: this
    // routine ends here while the other may still be waiting for the picture.
    StartRoutine(DisplayCrossPromotion(std::move(*game)));
}

Routine CrossPromotion::DisplayCrossPromotion(CrossPromotion_Game game) {
    const std::string path = GetImagePath(game.name);
    const bool cached = FileExists(path);
    std::shared_ptr<PictureJob> job;
    if (!cached) {
        WebOptions options;
        options.maxBytes = kMaxPictureBytes;
        options.allowHttp = allowHttp;
        std::shared_ptr<WebRequest> request = Web::Get(game.image, options);
        // The wait holds a plain pointer: the request itself lives in this routine's frame.
        co_await WaitUntil{[r = request.get()] { return r->done(); }};
        if (!request->answer().ok) {
            Log::Warning("Promotion picture " + game.image + " did not arrive: " + request->answer().error);
        } else {
            std::error_code ec;
            // The folder has to exist before the job writes the picture to path. With the
            // error_code overload a failure does not throw, and the picture is still decoded.
            std::filesystem::create_directories(GetImageDirectory(), ec);
            const std::string& body = request->answer().body;
            // The bytes are copied into a vector of their own because the request, and body with
            // it, is released at the end of this block while the job may still be running.
            job = DecodeInBackground(std::vector<std::uint8_t>(body.begin(), body.end()), {}, kMaxPictureBytes,
                                     kMaxPictureSide, path, kShownSide);
        }
    } else {
        job = DecodeInBackground({}, path, kMaxPictureBytes, kMaxPictureSide, {}, kShownSide);
    }
    // There is no job when the download failed; the panel logic below runs all the same.
    if (job) {
        // Decoded on a thread of its own: no frame waits for a picture, however large.
        co_await WaitUntil{[j = job.get()] { return j->done(); }};
        if (job->ok) {
            if (!job->cacheError.empty()) Log::Warning("Promotion picture not cached: " + job->cacheError);
            ShowPicture(std::move(job->image));
        } else if (cached) {
            // A damaged cache file is dropped so the next display fetches the picture again.
            Log::Warning("Cached promotion picture " + path + " is unreadable (" + job->error + "); removed");
            std::error_code ec;
            std::filesystem::remove(path, ec);
        } else {
            // Nothing is shown or kept of an answer that is not a picture.
            Log::Warning("Promotion picture " + game.image + " is not a picture: " + job->error);
        }
    }
    // The flag is static, so it outlives this component. The first display of a run still fetches
    // and caches the picture but leaves the panel shut; the next one, from a later Start, opens it
    // and can use the cached file.
    if (!isFirstOpen) {
        if (GameObject* panel = Panel_CrossPromotion.get()) panel->SetActive(true);
    }
    isFirstOpen = false;
}

// Both numbers are read before the move overwrites them. With id 7 and version 3, the new picture
// goes out as id 7, version 4, which marks its content as changed. The texture points at the
// member picture_, so it must not outlive this component.
void CrossPromotion::ShowPicture(Image&& image) {
    const std::uint64_t id = picture_.id;
    const std::uint64_t version = picture_.version + 1;
    picture_ = std::move(image);
    picture_.id = id;  // the renderer keeps one texture for this element and updates it
    picture_.version = version;
    if (RawImage* raw = Image_Background.get()) raw->texture = TextureRef{&picture_, 0};
}

Routine CrossPromotion::WaitAndGivePrize() {
    // The prize is promised for a visit to the store, which the game cannot see happen: the
    // wait stays, nothing is paid.
    co_await WaitForSeconds{2.0f};
}

// Needs gameId, the store text and isReward from a loaded record. The stored 1 makes ShouldShow
// refuse this game from the next load on.
void CrossPromotion::OpenPlatformStore() {
    Device::OpenURL(global_playStoreID);
    Prefs::SetInt(ChoiceKey(gameId), 1);
    if (GameObject* panel = Panel_CrossPromotion.get()) panel->SetActive(false);
    if (isReward) StartRoutine(WaitAndGivePrize());
}

// The stored 2 leaves later loads to the draw in ShouldShow.
void CrossPromotion::CloseCrossPromotion() {
    if (GameObject* panel = Panel_CrossPromotion.get()) panel->SetActive(false);
    Prefs::SetInt(ChoiceKey(gameId), 2);
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"CrossPromotion.isFirstOpen", ValueProbe(&CrossPromotion::isFirstOpen)},
};
}  // namespace

}  // namespace vd
