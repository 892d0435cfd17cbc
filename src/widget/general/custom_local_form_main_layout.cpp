/*
 * Fixes the frame's kind and menu bar; the namespace separates it from the global
 * CustomLocalMainLayout.
 */
#include "widget/general/custom_local_form_main_layout.h"

namespace localform {

CustomLocalMainLayout::CustomLocalMainLayout(QWidget *body, FrameOptions options, QWidget *parent)
    : MainLayoutFrame(Kind::LocalForm, MenuBarMode::local(), body, std::move(options), parent)
{
}

} // namespace localform
