#pragma once

#include <QString>

// One finding's explanation to narrate: its clip folder and the highest
// severity (1..5) among the marked findings that map to that folder.
struct ExplainTag
{
    QString folder;
    int severity = 0;
};
