#pragma once
// Guards the five free-roam maps on the modes panel and pays out the gift and store videos. A
// map opens for good when bought with coins, or until the game is closed when its video was
// watched; the lock object over its button is the only thing keeping it shut.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class GameObject;
class Text;

class Reward_Free : public Component {
public:
    static constexpr int kGiftCoins = 9500;

    // Open for this run of the game: never stored, never cleared.
    inline static bool izlendimi_free = false;
    inline static bool izlendimi_drift = false;
    inline static bool izlendimi_stunt = false;
    inline static bool izlendimi_race = false;
    inline static bool izlendimi_night = false;

    Handle<GameObject> Lock_free, Lock_stunt, Lock_drift, Lock_night, Lock_race;
    int priceFree = 0, priceStunt = 0, priceDrift = 0, priceNight = 0, priceRace = 0;
    Handle<GameObject> storePanel, mainCanvas;
    Handle<Text> moneyText;
    Handle<Text> storeMoneyText;  // the balance inside the store panel, which hides the main canvas

    void Start() override;
    void Update() override;

    void NetConnetcCheckFree();
    void NetConnetcCheckStunt();
    void NetConnetcCheckDrift();
    void NetConnetcCheckNight();
    void NetConnetcCheckRace();

    void RewardFree();
    void RewardStunt();
    void RewardDrift();
    void RewardNight();
    void RewardRace();

    void MapBuyFree();
    void MapBuyStunt();
    void MapBuyDrift();
    void MapBuyNight();
    void MapBuyRace();

    void NetConnetcCheckGift();
    void RewardGift();
    void OnClickStoreVideo(int money);
    void ClickStoreCallback(int money);
    void UpdateMoneyText();
    void DestroyFreeLock();
    void ActiveFalse();

private:
    void MapBuy(int price, const char* key, bool& flag);
};

}  // namespace vd
