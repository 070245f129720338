#pragma once

// Which session actions of the main window the operator can use now. A
// running scan (its start delay or its acquisition) refuses New Client, Edit
// Client, Prepare Device, the device action (the report import, the device
// check or the image review) and Wellness Result, so their buttons look
// disabled while it runs rather than answering "Scan in progress" only after
// a click; the keyboard shortcut of New Client still reaches the refusal, so
// a key press is never silently ignored.
struct SessionActionAvailability
{
    bool newClient = true;
    bool editClient = false;
    bool prepareDevice = true;
    bool deviceAction = true;
    bool wellnessResult = false;
    // The New Client shortcut goes to the flow that explains the refusal.
    bool newClientShortcutRefused = false;

    static SessionActionAvailability decide(bool hasActiveClient, bool scanRunning);
};
