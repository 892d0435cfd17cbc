/*
 * Shows a request status as one layer above a screen's content. setStatusRequest() and
 * setReadAgain() both end in rebuild(), which drops the old layer, asks the virtual layerFor()
 * what the status needs and builds that afresh. placeLayer() then works out the geometry, and does
 * so again on a resize or a change of text. Because layerFor() is pure virtual in the base, the
 * first rebuild() has to come from the derived constructor.
 */
#include "widget/general/handling_data_view.h"

#include "platform/translator.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Black at 30 % over the whole view; takes every pointer event so none reaches the
// content underneath.
class DimmedLayer : public QWidget {
public:
    explicit DimmedLayer(QWidget *parent) : QWidget(parent)
    {
        // Mouse events a widget leaves unaccepted climb to its parent; the attribute ends that
        // here. Tracking makes moves arrive with no button held as well, so they too stop at this
        // layer.
        setAttribute(Qt::WA_NoMousePropagation);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, 77));
    }
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent *e) override { e->accept(); }
    void wheelEvent(QWheelEvent *e) override { e->accept(); }
};

} // namespace

// The content becomes a child and is destroyed with the overlay. No layout holds it, so its size
// comes from placeLayer(). A null content is allowed.
StatusOverlay::StatusOverlay(StatusRequest status, QWidget *content, QWidget *parent)
    : QWidget(parent), m_status(status), m_content(content)
{
    if (m_content)
        m_content->setParent(this);
    connect(&Translator::instance(), &Translator::languageChanged, this, [this] { retranslate(); });
}

// Only the content counts, so the space a page asks for does not change as layers come and go.
QSize StatusOverlay::sizeHint() const
{
    return m_content ? m_content->sizeHint() : QWidget::sizeHint();
}

QSize StatusOverlay::minimumSizeHint() const
{
    return m_content ? m_content->minimumSizeHint() : QWidget::minimumSizeHint();
}

void StatusOverlay::setStatusRequest(StatusRequest status)
{
    m_status = status;
    rebuild();
}

void StatusOverlay::rebuild()
{
    // The old layer may be what a screen reader is being told about: it goes once the
    // event in hand is over, and nothing here points at it meanwhile.
    if (QWidget *old = m_layer.data()) {
        old->hide();
        old->deleteLater();
    }
    // The old widgets live on until deleteLater() takes effect, so the guarded pointers would not
    // be null yet. Left set, they would make placeLayer() and retranslate() work on parts of the
    // hidden layer.
    m_layer = nullptr;
    m_animation = nullptr;
    m_label = nullptr;
    m_scroll = nullptr;
    m_failureLabel = nullptr;
    m_readAgain = nullptr;
    m_layerKind = Layer::none;

    const auto chosen = layerFor(m_status);
    if (!chosen)
        return;
    m_layerKind = chosen->first;
    if (m_layerKind == Layer::dimmed) {
        auto *dim = new DimmedLayer(this);
        m_animation = new StatusAnimation(chosen->second, kDimmedAnimationSide, dim);
        m_layer = dim;
        // Lists, tables, reports and forms say a read failed, offline too; the sign-in overlay
        // does not.
        const bool failed = m_status == StatusRequest::serverFailure || m_status == StatusRequest::offlineFailure;
        // A plain `failure` is dimmed too, but gets no words and no button. The cast already holds
        // on the first build, since that call comes from the HandlingDataView constructor.
        if (failed && qobject_cast<const HandlingDataView *>(this)) {
            m_failureLabel = new QLabel(dim);
            m_failureLabel->setAlignment(Qt::AlignCenter);
            m_failureLabel->setWordWrap(true);
            m_failureLabel->setObjectName(QStringLiteral("readFailed"));
            m_failureLabel->setStyleSheet(QStringLiteral("color: white; font-size: 15px; font-weight: 600;"));
            if (m_readAgainAction) {
                m_readAgain = new QPushButton(dim);
                m_readAgain->setObjectName(QStringLiteral("readAgain"));
                m_readAgain->setCursor(Qt::PointingHandCursor);
                // Later in the event loop: the read rebuilds this layer, button and all.
                connect(m_readAgain, &QPushButton::clicked, this, [this] {
                    // The action is tested again because it may be replaced or emptied between the
                    // click and the queued call. With `this` as context the call is dropped if the
                    // overlay is destroyed first.
                    QMetaObject::invokeMethod(
                        this, [this] { if (m_readAgainAction) m_readAgainAction(); }, Qt::QueuedConnection);
                });
            }
            retranslate();
        }
    } else {
        // The no-data block: not dimmed, top centre, scrolling when the view is short.
        auto *scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        scroll->viewport()->setAutoFillBackground(false);
        auto *column = new QWidget;
        column->setAutoFillBackground(false);
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        m_animation = new StatusAnimation(chosen->second, kNoDataAnimationSide, column);
        layout->addWidget(m_animation, 0, Qt::AlignHCenter);
        m_label = new QLabel(column);
        m_label->setAlignment(Qt::AlignCenter);
        m_label->setWordWrap(true);
        QPalette palette = m_label->palette();
        palette.setColor(QPalette::WindowText, QColor(0x9E, 0x9E, 0x9E));
        m_label->setPalette(palette);
        layout->addWidget(m_label);
        layout->addStretch(1);
        scroll->setWidget(column);
        // setWidget() turns the background on; the content shows through around the block.
        column->setAutoFillBackground(false);
        m_scroll = scroll;
        m_layer = scroll;
        retranslate();
    }
    // A dimmed layer without words skips retranslate(), so this is the call that places it.
    placeLayer();
    // A child added to a parent already on screen stays hidden until it is shown.
    m_layer->show();
    m_layer->raise();
}

void StatusOverlay::placeLayer()
{
    if (m_content)
        m_content->setGeometry(rect());
    if (!m_layer)
        return;
    if (m_layerKind == Layer::dimmed) {
        m_layer->setGeometry(rect());
        // Leaves 16 free on each side and stops at 520: an overlay 400 wide gives 368, one 800
        // wide gives 520.
        const int textWidth = qMax(0, qMin(width() - 32, 520));
        // Measured in the font it is drawn in: the sheet's, not the one it had before.
        if (m_failureLabel)
            m_failureLabel->ensurePolished();
        const int textHeight = m_failureLabel ? qMax(m_failureLabel->heightForWidth(textWidth), 20) : 0;
        if (m_readAgain)
            m_readAgain->adjustSize();
        const int words = m_failureLabel ? 8 + textHeight : 0;
        const int button = m_readAgain ? 12 + m_readAgain->height() : 0;
        // The failure's words and its button show whole: on a short overlay the picture
        // gives way to them, the whole column centred.
        int side = kDimmedAnimationSide;
        // Words of 20 and a button of 32 need 28 + 44 = 72 below the picture. At height 600 the
        // picture keeps 250 and is centred by itself. At 380 it would start at 65 and end the
        // column at 387, so the whole column is centred from 29 instead. At 300 the picture
        // shrinks to 228 and starts at 0.
        int top = (height() - side) / 2;
        if (top + side + words + button > height()) {
            side = qBound(0, height() - words - button, int(kDimmedAnimationSide));
            top = qMax(0, (height() - side - words - button) / 2);
        }
        m_animation->setFixedSize(side, side);
        // When the words and the button take all the height, the side becomes 0 and the picture is
        // hidden.
        m_animation->setVisible(side > 0);
        m_animation->move((width() - side) / 2, top);
        int below = top + side + 7;
        if (m_failureLabel) {
            m_failureLabel->setGeometry((width() - textWidth) / 2, below, textWidth, textHeight);
            below += m_failureLabel->height() + 12;
        }
        if (m_readAgain)
            m_readAgain->move((width() - m_readAgain->width()) / 2, below);
        return;
    }
    // Only the block itself takes pointer input; the content stays usable around it.
    QWidget *column = m_scroll->widget();
    const int textWidth = m_label ? m_label->fontMetrics().horizontalAdvance(m_label->text()) : 0;
    // Wide enough for the text on one line, for at least the picture, plus 24, but within the
    // overlay: a text of 200 gives 224, one of 90 gives 174, and an overlay 160 wide gives 160.
    const int blockWidth = qMin(width(), qMax(textWidth, kNoDataAnimationSide) + 24);
    const int inner = blockWidth - 2 * m_scroll->frameWidth();
    int columnHeight = column->hasHeightForWidth() ? column->heightForWidth(inner) : column->sizeHint().height();
    columnHeight = qMax(columnHeight, column->minimumSizeHint().height());
    // A column taller than the room below kNoDataTop scrolls inside the block: an overlay 600 high
    // allows 450. One shorter than 150 gives a height of 0 rather than a negative one.
    const int blockHeight = qMax(0, qMin(height() - kNoDataTop, columnHeight));
    m_layer->setGeometry((width() - blockWidth) / 2, kNoDataTop, blockWidth, blockHeight);
}

void StatusOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLayer();
}

// New words can change the size of the block or the wrapping of the failure text, so each branch
// places the layer again. With neither label present nothing happens.
void StatusOverlay::retranslate()
{
    if (m_label) {
        m_label->setText(trKey("46"));
        placeLayer();
    }
    if (m_failureLabel) {
        m_failureLabel->setText(trKey("read_failed"));
        if (m_readAgain) {
            m_readAgain->setText(trKey("read_again"));
            m_readAgain->setAccessibleName(trKey("read_again"));
        }
        placeLayer();
    }
}

void StatusOverlay::setReadAgain(std::function<void()> readAgain)
{
    m_readAgainAction = std::move(readAgain);
    // A failure already on screen gains or loses its button at once, since the button is made
    // during the build.
    rebuild();
}

HandlingDataView::HandlingDataView(StatusRequest statusRequest, QWidget *content, QWidget *parent)
    : StatusOverlay(statusRequest, content, parent)
{
    rebuild();
}

std::optional<std::pair<StatusOverlay::Layer, StatusAnimation::Kind>>
HandlingDataView::layerFor(StatusRequest status) const
{
    using K = StatusAnimation::Kind;
    switch (status) {
    case StatusRequest::loading: return std::pair(Layer::dimmed, K::loading);
    case StatusRequest::offlineFailure: return std::pair(Layer::dimmed, K::offline);
    case StatusRequest::serverFailure: return std::pair(Layer::dimmed, K::server);
    case StatusRequest::failure: return std::pair(Layer::dimmed, K::noData);
    case StatusRequest::empty: return std::pair(Layer::noDataBlock, K::noData);
    // Any other status adds no layer and leaves the content bare.
    default: return std::nullopt;
    }
}
