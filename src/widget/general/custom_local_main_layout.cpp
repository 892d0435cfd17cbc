/*
 * Fixes the kind and menu bar, leaving the rest to MainLayoutFrame.
 */
#include "widget/general/custom_local_main_layout.h"

CustomLocalMainLayout::CustomLocalMainLayout(QWidget *body, FrameOptions options, QWidget *parent)
    : MainLayoutFrame(Kind::LocalScreen, MenuBarMode::local(), body, std::move(options), parent)
{
}
