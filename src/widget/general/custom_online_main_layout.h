#pragma once

#include "widget/general/main_layout_frame.h"

// The Online frame: every Online screen, forms and settings included. It behaves as the
// Local screen frame, with the Online menu and routes, the station's branch beside the
// user's name, and a 65-high title bar.
class CustomOnlineMainLayout : public MainLayoutFrame {
    Q_OBJECT
public:
    CustomOnlineMainLayout(QWidget *body, FrameOptions options, QWidget *parent = nullptr);
};
