#pragma once

#include "core/class/status_request.h"
#include "widget/general/handling_data_view.h"
#include "widget/general/main_layout_frame.h"

#include <QFrame>
#include <QScrollArea>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

namespace catalogue_page {

// A catalogue list page, Local or Online alike: `content` scrolled under the loading and
// error overlay, in the frame `makeFrame` makes (with its back button and `title`), filling
// `page` edge to edge. `overlay` receives the overlay, to follow the status later.
inline MainLayoutFrame *frame(MainLayoutFrame::Maker makeFrame, QWidget *page, QWidget *content, StatusRequest status, const QString &title,
                              HandlingDataView *&overlay)
{
    auto *scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    overlay = new HandlingDataView(status, scroll);
    auto *main = makeFrame(overlay, FrameOptions{true, title, {}, nullptr}, nullptr);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(main);
    return main;
}

} // namespace catalogue_page
