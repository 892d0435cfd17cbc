/*
 * Builds a page whose whole content is one centred, bold label inside a frame from the maker
 * passed in; one key supplies the label, its accessible name and the frame's title.
 */
#include "widget/general/placeholder_page.h"

#include "widget/general/main_layout_frame.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(QString titleKey, MainLayoutFrame::Maker makeFrame, QWidget *parent)
    : Page(parent), m_titleKey(std::move(titleKey))
{
    m_label = new QLabel;
    m_label->setAlignment(Qt::AlignCenter);
    QFont f = m_label->font();
    f.setPointSize(20);
    f.setBold(true);
    m_label->setFont(f);
    const FrameOptions options{true, trKey(m_titleKey), {}, nullptr};
    m_frame = makeFrame(m_label, options, nullptr);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // Comes last because it writes through both m_label and m_frame.
    retranslate();
}

void PlaceholderPage::retranslate()
{
    m_label->setText(trKey(m_titleKey));
    m_label->setAccessibleName(m_label->text());
    m_frame->setTitle(m_label->text());
}
