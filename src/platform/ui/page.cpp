#include "platform/ui/page.h"

#include <QLabel>
#include <QVBoxLayout>

std::unordered_map<const void *, int> &Page::pageBindings()
{
    static std::unordered_map<const void *, int> counts;
    return counts;
}

PlaceholderPage::PlaceholderPage(QString titleKey, QWidget *parent)
    : Page(parent), m_titleKey(std::move(titleKey))
{
    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    QFont f = m_label->font();
    f.setPointSize(20);
    f.setBold(true);
    m_label->setFont(f);
    layout->addWidget(m_label);
    retranslate();
}

void PlaceholderPage::retranslate()
{
    m_label->setText(trKey(m_titleKey));
    m_label->setAccessibleName(m_label->text());
}
