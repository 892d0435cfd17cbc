/*
 * Asks a yes or no question on a card over the window and runs a callback when the answer is Yes.
 * show() builds the layer and the card, opens them and starts the animation. Keys pressed on the
 * card or on either button go through eventFilter() to handleKey(), which moves m_selected or acts
 * on it, while mouse clicks go straight to confirm() or close(). Both of these check isOpen() and
 * set m_answered before anything else, so the question is answered at most once.
 */
#include "widget/general/custom_confirmation_dialog.h"

#include "platform/translator.h"
#include "platform/ui/dialog_scan_guard.h"
#include "platform/ui/question_language.h"
#include "widget/general/icon_text_button.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_general.h"
#include "widget/general/overlay_layer.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 320;
constexpr int kShadow = 12;
const QColor kOrange{0xFB, 0x8C, 0x00};

// The round badge with the question mark.
class QuestionBadge : public QWidget {
public:
    explicit QuestionBadge(QWidget *parent) : QWidget(parent) { setFixedSize(64, 64); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = kOrange;
        fill.setAlphaF(0.12);
        p.setBrush(fill);
        p.setPen(Qt::NoPen);
        p.drawEllipse(rect());
        // A 32 pixel icon in the 64 pixel circle leaves (64 - 32) / 2 = 16 on each side.
        p.drawPixmap(QRect(16, 16, 32, 32), kit_icons::pixmap(QStringLiteral("help"), 32, kOrange));
    }
};
} // namespace

CustomConfirmationDialog::CustomConfirmationDialog(const QString &title, const QString &message,
                                                   std::function<void()> onConfirm)
    : m_onConfirm(std::move(onConfirm))
{
    // The widget is wider than the visible card by the shadow on both sides: 320 + 2 * 12 = 344.
    // The side margins below count the same 12 again, so 344 - 2 * 36 = 272 is left for the
    // content.
    setFixedWidth(kWidth + 2 * kShadow);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kShadow + 24, kShadow + 24, kShadow + 24, kShadow + 18);
    column->setSpacing(10);
    auto *badge = new QuestionBadge(this);
    column->addWidget(badge, 0, Qt::AlignHCenter);
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setFont(kit_style::font(18, QFont::Bold));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setWordWrap(true);
    column->addWidget(titleLabel);
    auto *messageLabel = new QLabel(message, this);
    messageLabel->setFont(kit_style::font(14));
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setWordWrap(true);
    messageLabel->setStyleSheet(kit_style::fadedTextSheet(0.7));
    column->addWidget(messageLabel);
    // A scan's Enter is not the cashier's: it never answers Yes.
    column->addWidget(DialogScanGuard::guardQuestion(this));
    column->addSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    m_yes = new IconTextButton(this);
    m_yes->setText(trKey("16"));
    m_no = new IconTextButton(this);
    m_no->setText(trKey("17"));
    for (QPushButton *b : {m_yes, m_no}) {
        b->setAccessibleName(b->text());
        b->setMinimumHeight(44);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setFont(kit_style::font(14, QFont::Bold));
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::StrongFocus);
        // Lets eventFilter() see the keys before the button does; otherwise Space would click the
        // focused button by itself.
        b->installEventFilter(this);
        row->addWidget(b, 1);
    }
    column->addLayout(row);
    auto *hint = new QLabel(trKey("386"), this);
    hint->setFont(kit_style::font(10));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setStyleSheet(kit_style::fadedTextSheet(0.5));
    column->addSpacing(4);
    column->addWidget(hint);
    setFocusPolicy(Qt::StrongFocus);
    // The card filters its own events too, so keys work the same whether it or one of the buttons
    // has the focus.
    installEventFilter(this);
    // The mouse answers by the button pressed, whatever is chosen.
    connect(m_yes, &QPushButton::clicked, this, [this] { confirm(); });
    connect(m_no, &QPushButton::clicked, this, [this] { close(); });
    paintButtons();
}

// Returns null when there is no window to cover, and then the callback is not kept or run.
// Otherwise the returned dialog may be gone once the question is answered, so callers should not
// hold a bare pointer to it.
CustomConfirmationDialog *CustomConfirmationDialog::show(const QString &title, const QString &message,
                                                         std::function<void()> onConfirm, QWidget *context)
{
    QWidget *window = context ? context->window() : OverlayLayer::defaultWindow();
    if (!window)
        return nullptr;
    auto *layer = new OverlayLayer(window, QColor(0, 0, 0, 138), false);
    auto *dialog = new CustomConfirmationDialog(title, message, std::move(onConfirm));
    // isOpen() depends on the layer, so it is set before the layer opens and any key or click can
    // arrive.
    dialog->m_layer = layer;
    layer->setCard(dialog);
    layer->open();
    dialog->setFocus(Qt::PopupFocusReason);
    dialog->startAnimations();
    // Once the card is drawn, Yes holds the focus; the keys still come here.
    QPointer<CustomConfirmationDialog> self(dialog);
    question_language::followTheScreen(dialog);
    // The selection is checked again because an arrow key may have moved it to No before this
    // runs, and the focus must not jump back to Yes.
    QTimer::singleShot(0, dialog, [self] {
        if (self && self->isOpen() && self->m_selected == QLatin1String("yes"))
            self->m_yes->setFocus(Qt::OtherFocusReason);
    });
    return dialog;
}

bool CustomConfirmationDialog::isOpen() const
{
    return m_layer && m_layer->isOpen() && !m_answered;
}

// Takes the current geometry as the resting place, so it has to run after the card has been put in
// its layer and opened.
void CustomConfirmationDialog::startAnimations()
{
    auto *effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(0);
    setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity");
    fade->setDuration(300);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    const QRect full = geometry();
    QRect small(0, 0, int(full.width() * 0.8), int(full.height() * 0.8));
    small.moveCenter(full.center());
    auto *grow = new QPropertyAnimation(this, "geometry");
    grow->setDuration(200);
    grow->setStartValue(small);
    grow->setEndValue(full);
    grow->setEasingCurve(QEasingCurve(QEasingCurve::OutElastic));
    // The group takes ownership of both animations and deletes them with itself when it stops. It
    // finishes with the longer one, after 300 ms.
    auto *group = new QParallelAnimationGroup(this);
    group->addAnimation(fade);
    group->addAnimation(grow);
    // Removing the effect also deletes it and lets the card paint directly again.
    connect(group, &QAbstractAnimation::finished, this, [this, full] {
        setGeometry(full);
        setGraphicsEffect(nullptr);
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

// Any value other than "yes" puts the focus on No, in line with handleAction(), which confirms on
// "yes" alone.
void CustomConfirmationDialog::select(const QString &which)
{
    m_selected = which;
    (which == QLatin1String("yes") ? m_yes : m_no)->setFocus(Qt::OtherFocusReason);
    paintButtons();
}

void CustomConfirmationDialog::handleKey(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress || !isOpen())
        return;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        // With two answers, left and right both switch to the other one, so the keys need no
        // change for a right-to-left layout.
        select(m_selected == QLatin1String("yes") ? QStringLiteral("no") : QStringLiteral("yes"));
        break;
    case Qt::Key_Return:
    case Qt::Key_Space:
        handleAction();
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        break;
    }
}

void CustomConfirmationDialog::handleAction()
{
    if (m_selected == QLatin1String("yes"))
        confirm();
    else
        close();
}

// Runs the callback first and dismisses the layer afterwards. A second call, from a double click
// or a key during the callback, finds isOpen() false and returns.
void CustomConfirmationDialog::confirm()
{
    if (!isOpen())
        return;
    m_answered = true;
    // Started before the question closes and not waited for. It may leave the page,
    // and the question with it.
    const auto action = m_onConfirm;
    // The callback may delete this dialog, and m_onConfirm with it. The local copy keeps the
    // running function alive, and self is tested before m_layer so that no member of a deleted
    // object is read.
    QPointer<CustomConfirmationDialog> self(this);
    if (action)
        action();
    if (self && m_layer)
        m_layer->dismiss();
}

// Answers No without telling the caller. It hides QWidget::close(), which is not virtual, so a
// call through a QWidget pointer does not come here.
void CustomConfirmationDialog::close()
{
    if (!isOpen())
        return;
    m_answered = true;
    if (m_layer)
        m_layer->dismiss();
}

bool CustomConfirmationDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != this && watched != m_yes && watched != m_no)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Return:
        case Qt::Key_Space:
        case Qt::Key_Escape:
            handleKey(key);
            return true;   // the buttons do not act on these keys themselves
        default:
            return false;   // Tab and the rest take their usual way
        }
    }
    // A button clicks on the release of Space, so the releases are swallowed as well as the
    // presses.
    if (event->type() == QEvent::KeyRelease) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter)
            return true;
    }
    if (event->type() == QEvent::FocusIn && (watched == m_yes || watched == m_no))
        paintButtons();
    return false;
}

// Colours and icons follow m_selected and not the focus, so this has to run after each change of
// m_selected. Exactly one button is drawn as chosen.
void CustomConfirmationDialog::paintButtons()
{
    auto styleFor = [](bool selected, const QString &colour) {
        if (selected)
            return QStringLiteral("QPushButton { background: %1; color: white; border: 2px solid %1;"
                                  " border-radius: 10px; padding: 0 12px; outline: none; }")
                .arg(colour);
        return QStringLiteral("QPushButton { background: #E0E0E0; color: #757575; border: 1px solid #BDBDBD;"
                              " border-radius: 10px; padding: 0 12px; outline: none; }");
    };
    const bool yes = m_selected == QLatin1String("yes");
    m_yes->setStyleSheet(styleFor(yes, QStringLiteral("#43A047")));
    m_no->setStyleSheet(styleFor(!yes, QStringLiteral("#E53935")));
    m_yes->setIcon(yes ? kit_icons::icon(QStringLiteral("check_circle"), Qt::white) : QIcon());
    m_no->setIcon(!yes ? kit_icons::icon(QStringLiteral("cancel"), Qt::white) : QIcon());
    m_yes->setIconSize(QSize(18, 18));
    m_no->setIconSize(QSize(18, 18));
}

void CustomConfirmationDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
    // Six faint layers, from 12 pixels out down to 2 and shifted 4 down, overlap near the card and
    // so grow darker towards it. The white card is painted last to cover their middle.
    for (int i = kShadow; i > 0; i -= 2) {
        QPainterPath shadow;
        shadow.addRoundedRect(card.adjusted(-i, -i + 4, i, i + 4), 16 + i, 16 + i);
        p.fillPath(shadow, QColor(0, 0, 0, 6));
    }
    QPainterPath path;
    path.addRoundedRect(card, 16, 16);
    p.fillPath(path, Qt::white);
}
