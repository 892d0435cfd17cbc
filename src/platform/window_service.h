#pragma once

// The main window as the close confirmation sees it.
class WindowService {
public:
    virtual ~WindowService() = default;
    // Lets the close button only raise the close event.
    virtual void setPreventClose(bool prevent) = 0;
    // Destroys the main window, which ends the process.
    virtual void destroyWindow() = 0;
};
