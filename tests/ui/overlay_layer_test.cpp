#include "widget/general/overlay_layer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace {

// A patch of the window that counts how often it is painted.
class CountingPatch : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::yellow);
    }
};

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QTest::qWait(10);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

struct Window {
    QWidget window;
    CountingPatch *corner = new CountingPatch(&window);
    QPushButton *below = new QPushButton("below", &window);
    int belowClicks = 0;

    Window()
    {
        window.resize(800, 600);
        corner->setGeometry(700, 500, 80, 80);
        below->setGeometry(10, 10, 120, 30);
        QObject::connect(below, &QPushButton::clicked, [this] { ++belowClicks; });
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }

    OverlayLayer *open(bool barrier, bool dismissible)
    {
        auto *layer = new OverlayLayer(&window, QColor(0, 0, 0, 100), dismissible);
        layer->setBarrierShown(barrier);
        auto *card = new QWidget;
        card->setFixedSize(200, 120);
        layer->setCard(card);
        layer->open();
        return layer;
    }
};

} // namespace

// Without the barrier, opening, closing and deleting a layer repaints the card's area
// only; with it, the whole window is dimmed and so repainted.
TEST(OverlayLayerBarrier, WithoutItOnlyTheCardsAreaIsRepainted)
{
    for (const bool barrier : {false, true}) {
        SCOPED_TRACE(barrier);
        Window w;
        w.corner->paints = 0;
        QPointer<OverlayLayer> layer = w.open(barrier, true);
        settle();
        const int afterOpen = w.corner->paints;
        layer->dismiss();
        settle();
        EXPECT_TRUE(layer.isNull());
        if (barrier) {
            EXPECT_GT(afterOpen, 0);
        } else {
            EXPECT_EQ(afterOpen, 0);
            EXPECT_EQ(w.corner->paints, 0);
        }
    }
}

// Without the barrier the layer still takes every click beside the card: nothing below
// is pressed, a dismissible layer closes once the button is let go, and one that is not
// dismissible stays open.
TEST(OverlayLayerBarrier, WithoutItClicksBesideTheCardStillBelongToTheLayer)
{
    Window w;
    QPointer<OverlayLayer> fixed = w.open(false, false);
    settle();
    QTest::mouseClick(w.below, Qt::LeftButton);
    settle();
    EXPECT_EQ(w.belowClicks, 0);
    ASSERT_FALSE(fixed.isNull());
    EXPECT_TRUE(fixed->isOpen());
    // A click on the card's own controls is the card's.
    auto *inside = new QPushButton("inside", fixed->card());
    int insideClicks = 0;
    QObject::connect(inside, &QPushButton::clicked, [&] { ++insideClicks; });
    inside->setGeometry(10, 10, 80, 30);
    inside->show();
    QTest::mouseClick(inside, Qt::LeftButton);
    EXPECT_EQ(insideClicks, 1);
    fixed->dismiss();
    settle();

    QPointer<OverlayLayer> layer = w.open(false, true);
    settle();
    QTest::mousePress(w.below, Qt::LeftButton);
    EXPECT_TRUE(layer->isOpen());   // closes on the release
    QTest::mouseRelease(w.below, Qt::LeftButton);
    settle();
    EXPECT_TRUE(layer.isNull());
    EXPECT_EQ(w.belowClicks, 0);
    QTest::mouseClick(w.below, Qt::LeftButton);
    EXPECT_EQ(w.belowClicks, 1);   // closed: the window is usable again
}
