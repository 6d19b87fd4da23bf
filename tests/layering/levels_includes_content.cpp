// A level controller reaching up into the maps that use it: the build must refuse it.
#include "content/town.h"
