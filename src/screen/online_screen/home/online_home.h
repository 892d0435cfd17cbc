/*
 * Declares a page that shows a dashboard view over its controller in a layout frame; the pointers
 * start unset, so the constructor must fill them before an accessor or retranslate() runs.
 */
#pragma once

#include "platform/ui/page.h"

class HomeDashboardView;
class OnlineHomeController;
class MainLayoutFrame;

// The Online landing dashboard ("/onlineHome").
class OnlineHome : public Page {
    Q_OBJECT
public:
    explicit OnlineHome(QWidget *parent = nullptr);
    HomeDashboardView *view() const { return m_view; }
    OnlineHomeController *controller() const { return m_controller; }
    MainLayoutFrame *frame() const { return m_frame; }

protected:
    void retranslate() override;

private:
    OnlineHomeController *m_controller;
    HomeDashboardView *m_view;
    MainLayoutFrame *m_frame;
};
