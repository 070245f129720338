#pragma once

#include "engine/Engine.h"
