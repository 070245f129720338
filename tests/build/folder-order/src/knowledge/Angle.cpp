#include "knowledge/Rules.h"

#include <QString>
#include <consultation/Explorer.h>
