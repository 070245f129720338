#pragma once

#include "consultation/core/Brief.h"
