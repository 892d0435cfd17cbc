#include "screen/local_screen/home/local_home.h"

#include "controller/home/home_controller.h"
#include "widget/general/custom_local_main_layout.h"
#include "widget/home/home_dashboard_view.h"

#include <QVBoxLayout>

LocalHome::LocalHome(QWidget *parent) : Page(parent)
{
    m_controller = bindController(std::make_unique<LocalHomeController>());
    m_view = new HomeDashboardView(m_controller);
    // No title and no back button: only the menu bar stands above the dashboard.
    m_frame = new CustomLocalMainLayout(m_view, FrameOptions{false, QString(), {}, nullptr}, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

void LocalHome::retranslate()
{
    m_view->refresh();
}
