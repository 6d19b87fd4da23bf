// Writes the game's icon as a PNG for the desktop's menus: make-icon OUT.png [SIZE]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/game_icon.h"
#include "platform/resources/image_codec.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make-icon OUT.png [SIZE]\n");
        return 2;
    }
    int size = argc > 2 ? std::atoi(argv[2]) : 256;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "make-icon: size must be 16 to 1024\n");
        return 2;
    }
    std::string error;
    if (!vd::WriteImageFile(argv[1], vd::DrawGameIcon(size), &error)) {
        std::fprintf(stderr, "make-icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
