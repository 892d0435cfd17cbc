#include "widget/financial_reports/report_views.h"

#include "platform/translator.h"
#include "widget/financial_reports/report_kit.h"
#include "widget/general/kit_icons.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace report_views {

QWidget *column(const std::vector<QWidget *> &parts, int spacing)
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(spacing);
    for (QWidget *p : parts)
        if (p)
            v->addWidget(p);
    return w;
}

QWidget *reloadButtons(FinancialReportsSource &source, const std::vector<std::vector<const char *>> &buttons)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    FinancialReportsSource *s = &source;
    for (const auto &b : buttons) {
        auto *button = new QPushButton(kit_icons::icon(QString::fromLatin1(b[1]), Qt::white, 18), trKey(b[0]));
        button->setAccessibleName(trKey(b[0]));
        button->setMinimumHeight(38);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { background: #3498DB; color: white; border-radius: 8px; padding: 6px 14px;"
                                             " font-weight: bold; } QPushButton:hover { background: #2E86C1; }"));
        const QString key = QString::fromLatin1(b[2]);
        QObject::connect(button, &QPushButton::clicked, button, [s, key] { s->reload(key); });
        row->addWidget(button);
    }
    row->addStretch(1);
    return w;
}

QWidget *view(const FinancialReportsSource::Report &report, QWidget *content, bool periodless)
{
    QWidget *notice = report_kit::notice(report, periodless);
    if (!notice)
        return content;
    return column({notice, content}, 8);
}

QWidget *group(FinancialReportsSource &source, int index)
{
    switch (index) {
    case 0:
        return basicGroup(source);
    case 1:
        return advancedGroup(source);
    case 2:
        return partiesGroup(source);
    case 3:
        return otherGroup(source);
    default:
        return new QWidget;
    }
}

} // namespace report_views
