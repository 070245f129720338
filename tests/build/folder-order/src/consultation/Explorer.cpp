#include "consultation/Explorer.h"

#include "knowledge/Rules.h"
