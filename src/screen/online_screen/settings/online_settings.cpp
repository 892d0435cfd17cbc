/*
 * Builds the page from the inside out: the controller goes into the view, the view into the Online
 * frame, and the frame fills the page without margins.
 */
#include "screen/online_screen/settings/online_settings.h"

#include "controller/settings/printing_settings_controller.h"
#include "widget/general/custom_online_main_layout.h"
#include "widget/settings/settings_view.h"

#include <QVBoxLayout>

OnlineSettings::OnlineSettings(QWidget *parent) : Page(parent)
{
    m_controller = bindController(std::make_unique<OnlinePrintingSettingsController>());
    m_view = new SettingsView(m_controller);
    m_frame = new CustomOnlineMainLayout(m_view, FrameOptions{true, trKey("329"), {}, nullptr}, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

void OnlineSettings::retranslate()
{
    // The constructor passed the title as finished text, so a new language needs it set again.
    m_frame->setTitle(trKey("329"));
    m_view->scheduleRebuild();
}
