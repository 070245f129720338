#include "knowledge/Rules.h"

// Reached through the folder above: still engine.
#include "../engine/Engine.h"
