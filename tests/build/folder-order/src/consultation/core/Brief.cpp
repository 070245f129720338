#include "consultation/core/Brief.h"

#include "consultation/Explorer.h"
