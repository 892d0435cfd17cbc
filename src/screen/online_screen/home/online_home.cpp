#include "screen/online_screen/home/online_home.h"

#include "controller/home/home_controller.h"
#include "widget/general/custom_online_main_layout.h"
#include "widget/home/home_dashboard_view.h"

#include <QVBoxLayout>

OnlineHome::OnlineHome(QWidget *parent) : Page(parent)
{
    m_controller = bindController(std::make_unique<OnlineHomeController>());
    m_view = new HomeDashboardView(m_controller);
    // No title and no back button: only the menu bar stands above the dashboard.
    m_frame = new CustomOnlineMainLayout(m_view, FrameOptions{false, QString(), {}, nullptr}, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

void OnlineHome::retranslate()
{
    m_view->refresh();
}
