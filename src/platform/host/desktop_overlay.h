#pragma once
// The desktop host's stand-in for a phone's advert layer: a card over everything. A rewarded
// placement counts down five seconds of real time (the game may be paused); closing it after
// that collects the reward, closing it earlier grants nothing. Other placements show a
// one-second card only when the host config asks for interstitials. While a card is up the game
// gets no pointer input.
//
// Objects: "DesktopHostOverlay" (the canvas, survives scene loads) with "AdOverlay" (the card,
// shown and hidden) holding "Title", "Placement" (the placement's name), "Countdown" and the
// button "Close".
#include <string>
#include <unordered_map>

#include "platform/core/component.h"

namespace vd {

class DesktopHost;
class Button;
class Text;
class World;

// The card's words. The overlay knows no language: the game hands it its captions, in English
// until it does.
struct AdCaptions {
    std::string advert = "Advert";
    std::string rewarded = "Rewarded video";
    std::string close = "Close";
    std::string collect = "Collect reward";
    // What the video of each placement is for, in the player's words; a placement with none
    // shows no line rather than its programme name.
    std::unordered_map<std::string, std::string> purposes;
};

class DesktopOverlay : public Component {
public:
    static constexpr float kRewardedSeconds = 5.0f;
    static constexpr float kInterstitialSeconds = 1.0f;
    static constexpr int kSortOrder = 32000;

    // Builds the overlay in the world and hooks the host's advert calls.
    static DesktopOverlay* Install(World& world, DesktopHost& host);

    // The close button: collects a finished rewarded video, abandons an unfinished one.
    void Close();
    void SetCaptions(AdCaptions captions);
    const AdCaptions& captions() const { return captions_; }
    bool showing() const { return showing_; }
    bool rewarded() const { return rewarded_; }
    float remaining() const { return remaining_; }

    void Update() override;

private:
    // Only the host's advert calls show it: a rewarded card lives as long as the host's video.
    void Show(const std::string& placement, bool rewarded);
    void Hide();
    void RefreshTexts();

    DesktopHost* host_ = nullptr;
    GameObject* card_ = nullptr;
    Text* titleText_ = nullptr;
    Text* placementText_ = nullptr;
    Text* countdownText_ = nullptr;
    Text* closeText_ = nullptr;
    bool showing_ = false;
    bool rewarded_ = false;
    float remaining_ = 0;
    int shownSeconds_ = -1;
    std::string placement_;
    AdCaptions captions_;
};

}  // namespace vd
