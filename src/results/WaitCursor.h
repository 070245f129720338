#pragma once

// Shows the wait cursor over the whole application while it lives, so that
// an action that keeps the window's thread busy never looks like a hang.
// Nested guards stack; release() ends it early (before a message box, say).
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

    void release();
    // Whether any wait cursor is shown now.
    static bool isShown();

private:
    bool m_active = false;
};
