/*
 * Passes the Online kind and menu mode to MainLayoutFrame, adding no behaviour.
 */
#include "widget/general/custom_online_main_layout.h"

CustomOnlineMainLayout::CustomOnlineMainLayout(QWidget *body, FrameOptions options, QWidget *parent)
    : MainLayoutFrame(Kind::Online, MenuBarMode::online(), body, std::move(options), parent)
{
}
