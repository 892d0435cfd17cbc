/*
 * A page that holds a controller, a dashboard view and the frame around it, hands each out by
 * pointer, and has the view redraw when the language changes.
 */
#pragma once

#include "platform/ui/page.h"

class HomeDashboardView;
class LocalHomeController;
class MainLayoutFrame;

// The Local landing dashboard ("/localHome").
class LocalHome : public Page {
    Q_OBJECT
public:
    explicit LocalHome(QWidget *parent = nullptr);
    HomeDashboardView *view() const { return m_view; }
    LocalHomeController *controller() const { return m_controller; }
    MainLayoutFrame *frame() const { return m_frame; }

protected:
    void retranslate() override;

private:
    LocalHomeController *m_controller;
    HomeDashboardView *m_view;
    MainLayoutFrame *m_frame;
};
