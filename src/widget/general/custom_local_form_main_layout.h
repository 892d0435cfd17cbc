#pragma once

#include "widget/general/main_layout_frame.h"

namespace localform {

// The Local form frame: the Local add and edit forms, the Local settings, the about
// screen, the purchase entry screen and the purchase invoices list. It always shows the
// title bar with its back button; showBackButton is ignored and it has no trailing view.
class CustomLocalMainLayout : public MainLayoutFrame {
    Q_OBJECT
public:
    CustomLocalMainLayout(QWidget *body, FrameOptions options, QWidget *parent = nullptr);
};

} // namespace localform
