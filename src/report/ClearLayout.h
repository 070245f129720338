#pragma once

class QLayout;

// Empties a layout: its widgets are deleted at the next event-loop turn (so a
// widget may clear the layout it sits in from its own signal), nested
// layouts are emptied and deleted, every item is deleted. A null layout does
// nothing.
void clearLayout(QLayout *layout);
