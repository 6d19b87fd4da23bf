// The engine layer reaching for a map builder: the build must refuse it.
#include "content/town.h"
