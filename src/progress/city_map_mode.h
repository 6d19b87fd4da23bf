#pragma once
// Which of the two modes the city maps are opened in. The menu raises a flag when the player
// opens the career or checkpoint selection, the selection screens raise it again, and the city
// maps' spawner reads it; it lives here, below all three, so none of them reaches upwards.
namespace vd {

struct CityMapMode {
    inline static bool career = false;
    inline static bool checkpoint = false;
};

}  // namespace vd
