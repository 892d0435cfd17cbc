#pragma once

#include "widget/general/main_layout_frame.h"

// The Local screen frame: every Local screen but the forms, the settings, the about
// screen and the purchase entry and list. The title bar shows when there is a title or
// a back button; home and the financial reports pass neither.
//
//   auto *frame = new CustomLocalMainLayout(content, {.showBackButton = true, .title = trKey("425")});
//   and in retranslate(): frame->setTitle(trKey("425"));
class CustomLocalMainLayout : public MainLayoutFrame {
    Q_OBJECT
public:
    CustomLocalMainLayout(QWidget *body, FrameOptions options, QWidget *parent = nullptr);
};
