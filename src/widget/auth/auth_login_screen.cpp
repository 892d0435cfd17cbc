#include "widget/auth/auth_login_screen.h"

#include "controller/login_controller_base.h"
#include "platform/translator.h"
#include "widget/auth/custom_logo_auth.h"
#include "widget/auth/custom_text_form_auth.h"
#include "widget/general/kit_style_shell.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QString pick(const QString &arabic, const QString &english)
{
    return Translator::instance().language() == QLatin1String("ar") ? arabic : english;
}

QIcon eyeIcon(bool crossed)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x7F, 0x8C, 0x8D), 1.6));
    QPainterPath eye;
    eye.moveTo(2, 10);
    eye.quadTo(10, 2, 18, 10);
    eye.quadTo(10, 18, 2, 10);
    p.drawPath(eye);
    p.setBrush(QColor(0x7F, 0x8C, 0x8D));
    p.drawEllipse(QPointF(10, 10), 2.6, 2.6);
    if (crossed)
        p.drawLine(QPointF(3, 17), QPointF(17, 3));
    return QIcon(pm);
}

QIcon personIcon()
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7F, 0x8C, 0x8D));
    p.drawEllipse(QPointF(10, 6.5), 3.8, 3.8);
    QPainterPath body;
    body.moveTo(3, 18);
    body.cubicTo(3, 11, 17, 11, 17, 18);
    body.closeSubpath();
    p.drawPath(body);
    return QIcon(pm);
}

// A door with an arrow going in, drawn towards the reading direction's end.
QPixmap loginPixmap(bool rightToLeft)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (rightToLeft) {
        p.translate(20, 0);
        p.scale(-1, 1);
    }
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(11, 3), QPointF(17, 3), QPointF(17, 17), QPointF(11, 17)}));
    p.drawLine(QPointF(3, 10), QPointF(13, 10));
    p.drawPolyline(QPolygonF({QPointF(9, 6), QPointF(13, 10), QPointF(9, 14)}));
    return pm;
}

// Dims the card while a request runs or after it could not reach the server; a click
// on a failure dismisses it so that the form can be tried again.
class StatusCover : public QWidget {
public:
    StatusCover(QWidget *parent, std::function<void()> onClick) : QWidget(parent), m_onClick(std::move(onClick))
    {
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(kit_style::roundedFillSheet(QStringLiteral("rgba(0,0,0,77)"), 16));
    }
    void setSpinning(bool spinning) { m_spinning = spinning; }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        e->accept();
        if (m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
    bool m_spinning = false;
};

} // namespace

AuthLoginScreen::AuthLoginScreen(QWidget *parent) : Page(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF5, 0xF6, 0xFA));
    setPalette(pal);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setStyleSheet(kit_style::tightClearScrollAreaSheet());
    m_card = new QWidget;
    m_card->setObjectName(QStringLiteral("loginCard"));
    m_card->setStyleSheet(kit_style::whitePanelSheet(QStringLiteral("loginCard")));
    m_column = new QVBoxLayout(m_card);
    m_column->setContentsMargins(28, 24, 28, 24);
    m_column->setSpacing(12);
    m_column->addWidget(new CustomLogoAuth(m_card), 0, Qt::AlignHCenter);
    m_heading = new QLabel(m_card);
    m_heading->setTextFormat(Qt::PlainText);
    QFont hf = m_heading->font();
    hf.setPointSize(18);
    hf.setBold(true);
    m_heading->setFont(hf);
    m_heading->setAlignment(Qt::AlignCenter);
    m_column->addWidget(m_heading);

    m_form = new QWidget(m_card);
    auto *form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(12);
    m_userName = new CustomTextFormAuth(m_form);
    m_password = new CustomTextFormAuth(m_form);
    m_login = new QPushButton(m_form);
    m_login->setMinimumHeight(44);
    // Icon and text as children: a styled button mislays its own icon right to left.
    auto *loginRow = new QHBoxLayout(m_login);
    loginRow->setContentsMargins(0, 0, 0, 0);
    m_loginIcon = new QLabel(m_login);
    m_loginText = new QLabel(m_login);
    m_loginText->setStyleSheet(kit_style::weightedTextSheet(QStringLiteral("white")) + kit_style::tightClearSheet());
    m_loginIcon->setStyleSheet(kit_style::tightClearSheet());
    for (QLabel *l : {m_loginIcon, m_loginText})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    loginRow->addStretch(1);
    loginRow->addWidget(m_loginIcon);
    loginRow->addWidget(m_loginText);
    loginRow->addStretch(1);
    m_login->setStyleSheet(kit_style::loginButtonSheet());
    form->addWidget(m_userName);
    form->addWidget(m_password);
    form->addWidget(m_login);
    m_column->addWidget(m_form);
    m_secure = new QLabel(m_card);
    m_secure->setAlignment(Qt::AlignCenter);
    m_secure->setStyleSheet(kit_style::tightColorSheet(QStringLiteral("#7F8C8D")));
    m_column->addWidget(m_secure);
    m_scroll->setWidget(m_card);

    m_overlay = new StatusCover(this, [this] {
        if (m_controller)
            m_controller->dismissStatus();
    });
    auto *ol = new QVBoxLayout(m_overlay);
    m_overlayText = new QLabel(m_overlay);
    m_overlayText->setAlignment(Qt::AlignCenter);
    m_overlayText->setTextFormat(Qt::PlainText);
    m_overlayText->setWordWrap(true);
    m_overlayText->setStyleSheet(kit_style::loginOverlayTextSheet());
    ol->addStretch(1);
    ol->addWidget(m_overlayText, 0, Qt::AlignHCenter);
    ol->addStretch(1);
    m_overlay->hide();
}

void AuthLoginScreen::attach(LoginControllerBase *controller)
{
    m_controller = controller;
    connect(controller, &Controller::updated, this, &AuthLoginScreen::follow);
    connect(m_userName->field(), &QLineEdit::textChanged, controller, &LoginControllerBase::setUserName);
    connect(m_password->field(), &QLineEdit::textChanged, controller, &LoginControllerBase::setPassword);
    connect(m_userName->field(), &QLineEdit::returnPressed, this, [this] { m_password->field()->setFocus(); });
    connect(m_password->field(), &QLineEdit::returnPressed, this, &AuthLoginScreen::runLogin);
    connect(m_login, &QPushButton::clicked, this, &AuthLoginScreen::runLogin);
    m_userName->setIcon(personIcon());
    m_password->setIcon(eyeIcon(false), QString(), [this] { m_controller->showPassword(); });
    m_userName->field()->setText(controller->userName());
    retranslate();
    follow();
}

void AuthLoginScreen::runLogin()
{
    if (m_controller)
        m_controller->login();
}

void AuthLoginScreen::retranslate()
{
    m_heading->setText(trKey("384"));
    m_userName->setTexts(trKey("4"), trKey("3"));
    m_password->setTexts(trKey("6"), trKey("5"));
    m_loginText->setText(trKey("7"));
    m_login->setAccessibleName(trKey("7"));
    m_loginIcon->setPixmap(loginPixmap(Translator::instance().isRightToLeft()));
    m_secure->setText(QStringLiteral("🛡 ") + trKey("385"));
    if (m_controller)
        follow();
}

void AuthLoginScreen::follow()
{
    if (!m_controller)
        return;
    if (m_userName->field()->text() != m_controller->userName())
        m_userName->field()->setText(m_controller->userName());
    m_userName->setError(m_controller->userNameError());
    m_password->setError(m_controller->passwordError());
    const bool hidden = m_controller->passwordHidden();
    m_password->setHidden(hidden);
    m_password->setIcon(eyeIcon(!hidden), hidden ? pick(QStringLiteral("إظهار كلمة المرور"), QStringLiteral("Show password"))
                                                 : pick(QStringLiteral("إخفاء كلمة المرور"), QStringLiteral("Hide password")));
    QString cover;
    switch (m_controller->statusRequest()) {
    case StatusRequest::loading:
        cover = pick(QStringLiteral("جاري التحميل..."), QStringLiteral("Loading..."));
        break;
    case StatusRequest::offlineFailure:
        cover = pick(QStringLiteral("لا يوجد اتصال بالإنترنت\nاضغط للمحاولة مرة أخرى"),
                     QStringLiteral("No internet connection\nClick to try again"));
        break;
    case StatusRequest::serverFailure: {
        // The server did answer: say what it answered.
        const QString reason = m_controller->failureReason();
        cover = reason.isEmpty() ? pick(QStringLiteral("تعذر الوصول إلى الخادم"), QStringLiteral("The server could not be reached"))
                                 : reason;
        cover += pick(QStringLiteral("\nاضغط للمحاولة مرة أخرى"), QStringLiteral("\nClick to try again"));
        break;
    }
    default:
        break;
    }
    m_overlayText->setText(cover);
    m_overlay->setVisible(!cover.isEmpty());
    m_login->setEnabled(m_controller->statusRequest() != StatusRequest::loading);
    place();
}

QString AuthLoginScreen::overlayText() const
{
    return m_overlay->isHidden() ? QString() : m_overlayText->text();
}

void AuthLoginScreen::resizeEvent(QResizeEvent *event)
{
    Page::resizeEvent(event);
    place();
}

void AuthLoginScreen::place()
{
    // At most 400 wide in a window wider than 800, else the width less 20 a side; at
    // most 90% of the height, scrolling inside.
    const int w = width() > 800 ? 400 : qMax(0, width() - 40);
    const int inner = w - 2 * m_scroll->frameWidth();
    const int needed = m_card->hasHeightForWidth() ? m_card->heightForWidth(inner) : m_card->sizeHint().height();
    const int h = qMin(height() * 9 / 10, needed + 2 * m_scroll->frameWidth());
    m_scroll->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
    m_overlay->setGeometry(m_scroll->geometry());
    m_overlay->raise();
}
