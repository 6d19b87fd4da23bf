#pragma once
// Advertises one of the maker's other games on the main menu. The record comes from a web
// address; its picture is fetched once and kept in a cache folder; the player's answer is kept
// under "promo_" and the promoted game's id: 1 opened the store (never promoted again), 2 closed
// the panel (promoted again now and then). The prefix keeps a record's id from ever naming a key
// of the game's own ("money", "LockFree", ...).
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/resources/image.h"

namespace vd {

class GameObject;
class RawImage;
class Text;

struct CrossPromotion_Game {
    bool showPromo = false;
    std::string id;
    std::string name;
    std::string playStoreID;
    std::string appStoreID;
    std::string btnText;
    bool isReward = false;
    int rewardAmount = 0;
    std::string image;
};

// A record by field name; a missing field keeps its default. Text that is not a JSON object, or
// a field of the wrong type, is no record: nothing, with the reason in error.
std::optional<CrossPromotion_Game> ParseJSON_ToGame(std::string_view json, std::string* error = nullptr);

class CrossPromotion : public Component {
public:
    // The answers are small: a record is a few hundred bytes, a picture well under a megabyte.
    static constexpr std::size_t kMaxRecordBytes = 64u << 10;
    static constexpr std::size_t kMaxPictureBytes = 4u << 20;
    static constexpr int kMaxPictureSide = 4096;
    // The panel shows the picture at about 900 x 560: a larger one is shrunk to this before it
    // reaches the renderer, whose upload would otherwise cost a frame.
    static constexpr int kShownSide = 1024;

    // Keeps the panel shut the first time a promotion would show in a run.
    inline static bool isFirstOpen = true;

    std::string jsonRawURL;
    Handle<GameObject> Panel_CrossPromotion;
    Handle<RawImage> Image_Background;
    Handle<Text> buttonText;

    std::string gameId, global_playStoreID, global_appStoreID;
    bool isReward = false;
    int rewardAmount = 0;
    std::string imageDirectory;
    // Record and picture over plain http too; only a host config for tests on the loopback says so.
    bool allowHttp = false;

    // The one-in-three draw for a dismissed game; tests seed it.
    std::mt19937 random{std::random_device{}()};

    void Start() override;

    Routine Load_CrossPromotion();
    Routine DisplayCrossPromotion(CrossPromotion_Game game);
    Routine WaitAndGivePrize();

    void OpenPlatformStore();
    void CloseCrossPromotion();

    std::string GetImagePath(std::string_view name);
    const std::string& GetImageDirectory();

    // The record's name as a file name: letters, digits, '-' and '_' kept, anything else '_',
    // no leading dot, at most 64 bytes, "promotion" when nothing is left. So no record can
    // name a file outside the cache folder.
    static std::string SafeImageName(std::string_view name);

    // The answer kept for this promoted game decides whether it is shown: 1 never, 2 on one draw
    // in three, anything else always.
    bool ShouldShow(int storedChoice);

    static constexpr std::string_view kChoicePrefix = "promo_";
    static std::string ChoiceKey(std::string_view id) { return std::string(kChoicePrefix) + std::string(id); }
    // The stored answer for a game. Earlier versions kept it under the bare id; a 1 or a 2 found
    // there is copied under the prefix once, and the bare key is left as it is (it may be one of
    // the game's own keys, which are never touched from here).
    static int StoredChoice(std::string_view id);

    const Image& picture() const { return picture_; }

private:
    void ShowPicture(Image&& image);
    Image picture_;
};

}  // namespace vd
