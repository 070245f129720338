#include "knowledge/Rules.h"
