#pragma once

#include "platform/ui/page.h"

// A screen not yet built: the mode's frame (menu, title and Back) around the route's
// title, so a user who lands on it can always go on or back.
class PlaceholderPage : public Page {
    Q_OBJECT
public:
    enum class Mode { Local, Online };
    PlaceholderPage(QString titleKey, Mode mode = Mode::Local, QWidget *parent = nullptr);

    class MainLayoutFrame *frame() const { return m_frame; }

protected:
    void retranslate() override;

private:
    QString m_titleKey;
    class QLabel *m_label = nullptr;
    class MainLayoutFrame *m_frame = nullptr;
};
