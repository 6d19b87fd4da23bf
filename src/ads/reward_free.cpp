/*
 * Opens the locked maps and pays out coins. Each map has a static flag that is raised by Start
 * from the stored purchase, by a video's callback or by MapBuy; Update sees the flag and hides the
 * lock. Flags set by a video are not stored, while MapBuy also writes the map's key. Coins go
 * through Utilities, after which UpdateMoneyText has to be called, because Update does not refresh
 * the balance.
 */
#include "ads/reward_free.h"

#include "ads/ad_manager.h"
#include "platform/core/probes.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/store/settings_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "progress/keys.h"
#include "progress/utilities.h"

namespace vd {
namespace {
using AD = ADManager::ADName;

// Exactly 1 means bought; any other stored value leaves the map locked.
bool Bought(const IntKey& key) { return Prefs::GetInt(key.name, key.def) == 1; }

// A map whose scene this build cannot load is never sold, for coins or for a video.
bool Playable(const char* scene) {
    if (SceneManager::IsRegistered(scene)) return true;
    Log::Warning(std::string("The map ") + scene + " is not in this build: it is not sold");
    return false;
}

// Its buttons stay under the lock but cannot be pressed.
void Unsellable(const Handle<GameObject>& lock, const char* buy, const char* video) {
    // A lock that is not set, a child that is not found or one without a Selectable is passed over
    // silently.
    GameObject* o = lock.get();
    if (!o) return;
    for (const char* name : {buy, video}) {
        if (Transform* t = o->transform().Find(name)) {
            if (auto* b = t->gameObject().GetComponent<Selectable>()) b->interactable = false;
        }
    }
}
}  // namespace

// Flags are raised here but not lowered, so a map opened by a video earlier in the run stays open
// when this component starts again.
void Reward_Free::Start() {
    if (Bought(Keys::lockFree)) izlendimi_free = true;
    if (Bought(Keys::lockRace)) izlendimi_race = true;
    if (Bought(Keys::lockDrift)) izlendimi_drift = true;
    if (Bought(Keys::lockStunt)) izlendimi_stunt = true;
    if (Bought(Keys::lockNight)) izlendimi_night = true;
    struct Map {
        const char* scene;
        const Handle<GameObject>& lock;
        const char *buy, *video;
    };
    // The last two texts are names of objects under the lock, not calls, although they match the
    // click methods below. If such an object is renamed, Find misses it and its button stays
    // pressable.
    const Map maps[] = {{"FreeMap", Lock_free, "MapBuyFree", "NetConnetcCheckFree"},
                        {"Stunt", Lock_stunt, "MapBuyStunt", "NetConnetcCheckStunt"},
                        {"Drift", Lock_drift, "MapBuyDrift", "NetConnetcCheckDrift"},
                        {"Night", Lock_night, "MapBuyNight", "NetConnetcCheckNight"},
                        {"Race", Lock_race, "MapBuyRace", "NetConnetcCheckRace"}};
    for (const Map& m : maps) {
        // Asks IsRegistered directly: Playable would log a warning at every start, not just on a
        // click.
        if (!SceneManager::IsRegistered(m.scene)) Unsellable(m.lock, m.buy, m.video);
    }
}

void Reward_Free::Update() {
    // Checked every frame, so it does not matter who raised the flag. The activeSelf test avoids
    // switching off a lock that is already off, and a false flag does not bring a lock back.
    auto open = [](bool flag, const Handle<GameObject>& lock) {
        if (GameObject* o = lock.get(); flag && o && o->activeSelf()) o->SetActive(false);
    };
    open(izlendimi_free, Lock_free);
    open(izlendimi_stunt, Lock_stunt);
    open(izlendimi_drift, Lock_drift);
    open(izlendimi_night, Lock_night);
    open(izlendimi_race, Lock_race);
}

// Nothing opens here: the map opens when the callback runs RewardFree. The stunt, drift and night
// methods follow the same pattern with their own scene, video and callback.
void Reward_Free::NetConnetcCheckFree() {
    if (!Playable("FreeMap")) return;
    Log::Info("解锁游戏模式1视频");
    ADManager::ShowAD(AD::ShowVideo_UnlockMode1, Callback(this, &Reward_Free::RewardFree));
}

void Reward_Free::NetConnetcCheckStunt() {
    if (!Playable("Stunt")) return;
    Log::Info("解锁游戏模式2视频");
    ADManager::ShowAD(AD::ShowVideo_UnlockMode2, Callback(this, &Reward_Free::RewardStunt));
}

void Reward_Free::NetConnetcCheckDrift() {
    if (!Playable("Drift")) return;
    Log::Info("解锁游戏模式3视频");
    ADManager::ShowAD(AD::ShowVideo_UnlockMode3, Callback(this, &Reward_Free::RewardDrift));
}

void Reward_Free::NetConnetcCheckNight() {
    if (!Playable("Night")) return;
    Log::Info("解锁游戏模式4视频");
    ADManager::ShowAD(AD::ShowVideo_UnlockMode4, Callback(this, &Reward_Free::RewardNight));
}

// The race map has no video of its own: it is opened with coins only.
void Reward_Free::NetConnetcCheckRace() {}

// Raises the flag without touching Prefs, so a map that was not bought is locked again after a
// restart.
void Reward_Free::RewardFree() { izlendimi_free = true; }
void Reward_Free::RewardStunt() { izlendimi_stunt = true; }
void Reward_Free::RewardDrift() { izlendimi_drift = true; }
void Reward_Free::RewardNight() { izlendimi_night = true; }
void Reward_Free::RewardRace() { izlendimi_race = true; }

void Reward_Free::MapBuy(int price, const char* key, bool& flag, const char* scene) {
    // Comes before the balance check, so a map that cannot be loaded neither costs coins nor sends
    // the player to the store.
    if (!Playable(scene)) return;
    int balance = Prefs::GetInt(Keys::money.name, Keys::money.def);
    // A balance equal to the price is enough: at a price of 5000, 5000 coins buy the map and 4999
    // open the store panel instead.
    if (balance < price) {
        if (GameObject* o = storePanel.get()) o->SetActive(true);
        if (GameObject* o = mainCanvas.get()) o->SetActive(false);
        return;
    }
    flag = true;
    // Has to be declared before both writes and live until the function ends; otherwise a crash
    // between them could leave a map without its payment.
    Prefs::Batch purchase;  // the map and its price are saved in one commit
    Prefs::SetInt(key, 1);
    Utilities::RemoveMoney(price);
    UpdateMoneyText();
}

// The key text has to be the name Start reads through Keys::lockFree, or the purchase would be
// forgotten at the next launch. The same holds for the other four.
void Reward_Free::MapBuyFree() { MapBuy(priceFree, "LockFree", izlendimi_free, "FreeMap"); }
void Reward_Free::MapBuyStunt() { MapBuy(priceStunt, "LockStunt", izlendimi_stunt, "Stunt"); }
void Reward_Free::MapBuyDrift() { MapBuy(priceDrift, "LockDrift", izlendimi_drift, "Drift"); }
void Reward_Free::MapBuyNight() { MapBuy(priceNight, "LockNight", izlendimi_night, "Night"); }
void Reward_Free::MapBuyRace() { MapBuy(priceRace, "LockRace", izlendimi_race, "Race"); }

void Reward_Free::NetConnetcCheckGift() {
    Log::Info("获取礼物奖励视频");
    ADManager::ShowAD(AD::ShowVideo_GetGift, Callback(this, &Reward_Free::RewardGift));
}

void Reward_Free::RewardGift() {
    Utilities::AddMoney(kGiftCoins);
    UpdateMoneyText();
}

void Reward_Free::OnClickStoreVideo(int money) {
    Log::Info("点击购买金币视频");
    // money is captured by value because the callback can run after this method has returned. A
    // button set to 5000 then pays 5000.
    ADManager::ShowAD(AD::ShowVideo_BuyMoney, Callback::Bound(this, [this, money] { ClickStoreCallback(money); }));
}

void Reward_Free::ClickStoreCallback(int money) {
    Utilities::AddMoney(money);
    UpdateMoneyText();
}

// Formats the balance once for both labels, so they cannot disagree; a label that is not set is
// skipped.
void Reward_Free::UpdateMoneyText() {
    std::string coins = Utilities::FormatN0(Prefs::GetInt(Keys::money.name, Keys::money.def));
    if (Text* t = moneyText.get()) t->SetText(coins);
    if (Text* t = storeMoneyText.get()) t->SetText(coins);
}

void Reward_Free::DestroyFreeLock() {
    if (GameObject* o = Lock_free.get()) Destroy(o);
}

// Hides the lock without raising izlendimi_free, so the map does not count as open when the scene
// is built again. Update does not bring the lock back.
void Reward_Free::ActiveFalse() {
    if (GameObject* o = Lock_free.get()) o->SetActive(false);
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"Reward_Free.izlendimi_free", ValueProbe(&Reward_Free::izlendimi_free)},
    {"Reward_Free.izlendimi_drift", ValueProbe(&Reward_Free::izlendimi_drift)},
    {"Reward_Free.izlendimi_stunt", ValueProbe(&Reward_Free::izlendimi_stunt)},
    {"Reward_Free.izlendimi_race", ValueProbe(&Reward_Free::izlendimi_race)},
    {"Reward_Free.izlendimi_night", ValueProbe(&Reward_Free::izlendimi_night)},
};
}  // namespace

}  // namespace vd
