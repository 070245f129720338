#include "knowledge/Rules.h"

#include "engine/Engine.h"
