#pragma once
// The desktop host's advert card speaks the game's language: its captions come from the text
// tables and follow every language change.
namespace vd {

class DesktopOverlay;

void FollowLanguage(DesktopOverlay& overlay);

}  // namespace vd
