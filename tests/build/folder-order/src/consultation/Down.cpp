#include "../knowledge/Rules.h"
#include "Explorer.h"
#include <consultation/core/Brief.h>
#include <engine/Engine.h>
