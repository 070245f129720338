#pragma once

#include "knowledge/Rules.h"
