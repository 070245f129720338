#include "engine/Engine.h"

#include "Engine.moc"
#include <QString>
