/*
 * Checks how a status request turns into a layer over a list screen's content, and that the
 * animation shown in such layers really moves. Looking up the child widget at a point stands in
 * for clicking, so a layer blocks when the button beneath it is no longer what the view finds
 * there. One test walks a table of requests and expected layers, while others follow a single view
 * through status, language and size changes.
 */
#include "widget/general/handling_data_view.h"
#include "platform/translator.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

using Layer = StatusOverlay::Layer;
using Kind = StatusAnimation::Kind;

// A list screen's content: a button at the top and one in the middle of the view.
QWidget *listContent()
{
    auto *content = new QWidget;
    auto *top = new QPushButton(QStringLiteral("add"), content);
    top->setObjectName(QStringLiteral("top"));
    top->setGeometry(10, 10, 80, 30);
    auto *middle = new QPushButton(QStringLiteral("row"), content);
    middle->setObjectName(QStringLiteral("middle"));
    // Spans x 250 to 349 and y 280 to 319, so the point (300, 300) used by the tests falls inside
    // it; the top button holds (20, 20) in the same way.
    middle->setGeometry(250, 280, 100, 40);
    return content;
}

// The widget a click at this point of the view reaches.
QString hit(QWidget &view, QPoint at)
{
    // childAt passes over hidden children and those transparent to the mouse. An empty result
    // means either no child there or one without an object name, so callers compare with the
    // button names.
    QWidget *w = view.childAt(at);
    return w ? w->objectName() : QString();
}

struct Expect {
    StatusRequest status;
    Layer viewLayer;
    std::optional<Kind> viewKind;
};

// Failure and empty share one animation kind and differ only in the layer, so both columns are
// needed to tell them apart.
const Expect kTable[] = {
    {StatusRequest::none, Layer::none, std::nullopt},
    {StatusRequest::loading, Layer::dimmed, Kind::loading},
    {StatusRequest::success, Layer::none, std::nullopt},
    {StatusRequest::serverFailure, Layer::dimmed, Kind::server},
    {StatusRequest::serverException, Layer::none, std::nullopt},
    {StatusRequest::offlineFailure, Layer::dimmed, Kind::offline},
    {StatusRequest::failure, Layer::dimmed, Kind::noData},
    {StatusRequest::empty, Layer::noDataBlock, Kind::noData},
};

std::optional<Kind> kindOf(const StatusOverlay &o)
{
    // A view without an animation gives nullopt, which lets the table compare presence and kind in
    // one step.
    return o.animation() ? std::optional<Kind>(o.animation()->kind()) : std::nullopt;
}

TEST(HandlingDataView, LayerOfEveryStatus)
{
    for (const Expect &e : kTable) {
        SCOPED_TRACE(toString(e.status).toStdString());
        HandlingDataView view(e.status, listContent());
        view.resize(600, 600);
        EXPECT_EQ(view.layer(), e.viewLayer);
        EXPECT_EQ(kindOf(view), e.viewKind);
    }
}

TEST(HandlingDataView, DimmedLayerTakesThePointerUntilTheNextRebuild)
{
    HandlingDataView view(StatusRequest::loading, listContent());
    view.resize(600, 600);
    view.show();
    // The later isVisible check on the content can hold only once the top-level window is shown,
    // so a window that never appears ends the test here.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_NE(hit(view, {300, 300}), QStringLiteral("middle"));
    // The 250-pixel animation covers roughly 175 to 424 on both axes. This point lies far outside
    // it, so the check shows that the layer around the picture blocks too.
    EXPECT_NE(hit(view, {20, 20}), QStringLiteral("top"));
    EXPECT_EQ(view.animation()->size(), QSize(250, 250));
    EXPECT_EQ(view.animation()->geometry().center(), view.rect().center());
    EXPECT_TRUE(view.content()->isVisible());

    view.setStatusRequest(StatusRequest::success);
    EXPECT_EQ(view.layer(), Layer::none);
    EXPECT_EQ(hit(view, {300, 300}), QStringLiteral("middle"));
    EXPECT_EQ(hit(view, {20, 20}), QStringLiteral("top"));
}

TEST(HandlingDataView, EmptyShowsTheNoDataBlockNearTheTop)
{
    Translator &tr = Translator::instance();
    // The translator is shared by the whole process; its tables and language are kept here and put
    // back at the end so that other tests don't see these texts.
    const auto oldTables = tr.tables();
    const QString oldLanguage = tr.language();
    tr.setTables({{QStringLiteral("en"), {{QStringLiteral("46"), QStringLiteral("No data available, you can add a new item.")}}},
                  {QStringLiteral("ar"), {{QStringLiteral("46"), QStringLiteral("لا توجد بيانات حالياً، يمكنك إضافة عنصر جديد.")}}}});
    tr.setLanguage(QStringLiteral("en"));

    HandlingDataView view(StatusRequest::empty, listContent());
    view.resize(600, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_NE(view.noDataLabel(), nullptr);
    EXPECT_EQ(view.noDataLabel()->text(), QStringLiteral("No data available, you can add a new item."));
    EXPECT_EQ(view.noDataLabel()->palette().color(QPalette::WindowText), QColor(0x9E, 0x9E, 0x9E));
    EXPECT_EQ(view.animation()->size(), QSize(150, 150));
    const QRect block = view.layerWidget()->geometry();
    EXPECT_EQ(block.top(), 150);
    // Integer centres round, so an odd block width in an even view can be off by one pixel.
    EXPECT_NEAR(block.center().x(), view.rect().center().x(), 1);
    // Not dimmed: the button above the block still takes clicks.
    EXPECT_EQ(hit(view, {20, 20}), QStringLiteral("top"));

    // The status is not set again after this, so the label has to follow the language on the open
    // view.
    tr.setLanguage(QStringLiteral("ar"));
    EXPECT_EQ(view.noDataLabel()->text(), QStringLiteral("لا توجد بيانات حالياً، يمكنك إضافة عنصر جديد."));

    // A short view scrolls the block instead of pushing it out.
    view.resize(600, 200);
    // QRect::bottom is top + height - 1, which makes 199 the last row of a view 200 pixels high.
    EXPECT_EQ(view.layerWidget()->geometry().bottom(), 199);

    tr.setTables(oldTables);
    tr.setLanguage(oldLanguage);
}

TEST(StatusAnimation, EveryKindDrawsAMovingPicture)
{
    for (Kind kind : {Kind::loading, Kind::offline, Kind::server, Kind::noData}) {
        auto frame = [kind](qreal phase) {
            QImage image(120, 120, QImage::Format_ARGB32);
            // A new QImage holds uninitialised pixels. Filling it makes frames comparable and
            // means that a pixel with alpha above zero was painted.
            image.fill(Qt::transparent);
            QPainter painter(&image);
            StatusAnimation::paintFrame(painter, kind, 120, phase);
            return image;
        };
        const QImage start = frame(0.0);
        const QImage later = frame(0.3);
        int drawn = 0;
        for (int y = 0; y < start.height(); ++y)
            for (int x = 0; x < start.width(); ++x)
                drawn += qAlpha(start.pixel(x, y)) > 0;
        // Out of 120 x 120 = 14400 pixels, more than 300 must be touched, about two percent, so a
        // stray dot doesn't count as a picture.
        EXPECT_GT(drawn, 300) << int(kind);
        EXPECT_NE(start, later) << int(kind);
        EXPECT_EQ(frame(0.0), frame(1.0)) << int(kind);  // the loop closes
    }
}

} // namespace
