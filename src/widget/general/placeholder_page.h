#pragma once

#include "platform/ui/page.h"
#include "widget/general/main_layout_frame.h"

// A screen not yet built: the mode's frame (menu, title and Back) around the route's
// title, so a user who lands on it can always go on or back.
class PlaceholderPage : public Page {
    Q_OBJECT
public:
    PlaceholderPage(QString titleKey, MainLayoutFrame::Maker makeFrame = &MainLayoutFrame::localScreen,
                    QWidget *parent = nullptr);

    MainLayoutFrame *frame() const { return m_frame; }

protected:
    void retranslate() override;

private:
    QString m_titleKey;
    class QLabel *m_label = nullptr;
    MainLayoutFrame *m_frame = nullptr;
};
