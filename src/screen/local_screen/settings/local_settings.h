/*
 * Declares the page that ties a settings view, its printing controller and a layout frame
 * together; the pointers have no initialisers, so the constructor must set them before an accessor
 * or retranslate() reads them.
 */
#pragma once

#include "platform/ui/page.h"

class LocalPrintingSettingsController;
class MainLayoutFrame;
class SettingsView;

// The Local settings screen ("/localSettings").
class LocalSettings : public Page {
    Q_OBJECT
public:
    explicit LocalSettings(QWidget *parent = nullptr);
    SettingsView *view() const { return m_view; }
    LocalPrintingSettingsController *controller() const { return m_controller; }
    MainLayoutFrame *frame() const { return m_frame; }

protected:
    void retranslate() override;

private:
    LocalPrintingSettingsController *m_controller;
    SettingsView *m_view;
    MainLayoutFrame *m_frame;
};
