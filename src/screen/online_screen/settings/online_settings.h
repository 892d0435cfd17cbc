/*
 * Declares a page that keeps its controller, view and frame as plain pointers and hands them out
 * through getters.
 */
#pragma once

#include "platform/ui/page.h"

class OnlinePrintingSettingsController;
class MainLayoutFrame;
class SettingsView;

// The Online settings screen ("/onlineSettings").
class OnlineSettings : public Page {
    Q_OBJECT
public:
    explicit OnlineSettings(QWidget *parent = nullptr);
    SettingsView *view() const { return m_view; }
    OnlinePrintingSettingsController *controller() const { return m_controller; }
    MainLayoutFrame *frame() const { return m_frame; }

protected:
    void retranslate() override;

private:
    // These have no initial value; the constructor body sets them.
    OnlinePrintingSettingsController *m_controller;
    SettingsView *m_view;
    MainLayoutFrame *m_frame;
};
