// The in-car controls reaching up into a scene builder: the build must refuse it.
#include "scenes/main_menu_scene.h"
