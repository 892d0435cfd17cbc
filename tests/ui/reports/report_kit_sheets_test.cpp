// The kit's style sheets set when a view is finished: the same look and the same sheets
// as set at once, with each widget's style worked out a bounded number of times however
// deep the tree.
#include "widget/financial_reports/report_kit.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

using report_kit::SheetsAtEnd;
using report_kit::setSheet;

// Style changes each label gets.
class StyleChanges : public QObject {
public:
    QHash<QObject *, int> seen;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::StyleChange && qobject_cast<QLabel *>(watched))
            ++seen[watched];
        return false;
    }
};

// Cards in cards as the views build them: each box's sheet given before what goes in it,
// the labels made loose and laid in afterwards.
QWidget *nested(int depth, QList<QLabel *> &labels)
{
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("box%1").arg(depth));
    setSheet(box, QStringLiteral("QFrame#box%1 { background: #%2; border: 1px solid #E0E0E0; border-radius: 6px; }")
                      .arg(depth)
                      .arg(QString::number(0xF0F0F0 - depth * 0x101010, 16)));
    auto *v = new QVBoxLayout(box);
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(QStringLiteral("%1.%2").arg(depth).arg(i));
        setSheet(l, QStringLiteral("color: #%1; background: transparent;").arg(QString::number(0x202020 * (i + 1), 16)));
        labels << l;
        v->addWidget(l);
    }
    if (depth > 0)
        v->addWidget(nested(depth - 1, labels));
    return box;
}

QImage drawn(QWidget *w)
{
    w->resize(320, 480);
    w->ensurePolished();
    return w->grab().toImage();
}

TEST(ReportKitSheets, DeepTreeWorksOutEachLabelsStyleAFewTimes)
{
    StyleChanges changes;
    QList<QLabel *> labels;
    std::unique_ptr<QWidget> root;
    {
        const SheetsAtEnd sheets;
        root.reset(nested(6, labels));
        qApp->installEventFilter(&changes);
    }
    qApp->removeEventFilter(&changes);
    for (QLabel *l : labels)
        EXPECT_LE(changes.seen.value(l), 2) << qPrintable(l->text());
}

TEST(ReportKitSheets, SameLookAndSheetsAsSetAtOnce)
{
    QList<QLabel *> atOnceLabels, laterLabels;
    const std::unique_ptr<QWidget> atOnce(nested(4, atOnceLabels));
    std::unique_ptr<QWidget> later;
    {
        const SheetsAtEnd sheets;
        later.reset(nested(4, laterLabels));
    }
    ASSERT_EQ(atOnceLabels.size(), laterLabels.size());
    for (int i = 0; i < atOnceLabels.size(); ++i)
        EXPECT_EQ(atOnceLabels[i]->styleSheet(), laterLabels[i]->styleSheet());
    EXPECT_EQ(drawn(atOnce.get()), drawn(later.get()));
}

TEST(ReportKitSheets, LastSheetGivenCountsAndOneSetDirectlyOverAll)
{
    QLabel given, direct, outer;
    auto *inner = new QLabel(&outer);
    {
        const SheetsAtEnd sheets;
        setSheet(&given, QStringLiteral("color: red;"));
        setSheet(&given, QStringLiteral("color: blue;"));
        setSheet(&direct, QStringLiteral("color: red;"));
        direct.setStyleSheet(QStringLiteral("color: green;"));
        setSheet(inner, QStringLiteral("color: gray;"));
        setSheet(&outer, QStringLiteral("background: white;"));
    }
    EXPECT_EQ(given.styleSheet(), QStringLiteral("color: blue;"));
    EXPECT_EQ(direct.styleSheet(), QStringLiteral("color: green;"));
    EXPECT_EQ(inner->styleSheet(), QStringLiteral("color: gray;"));
    EXPECT_EQ(outer.styleSheet(), QStringLiteral("background: white;"));
}

} // namespace
