/*
 * Wraps one styled push button in a widget with its own vertical margins and runs the given
 * callback on a click. Mouse and Enter end in the same clicked signal, because pressOnEnter()
 * installs a filter that turns the key into click().
 */
#include "widget/general/custom_button.h"

#include "widget/general/icon_text_button.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_general.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

CustomButton::CustomButton(const QString &text, const QString &icon, std::function<void()> onPressed,
                           QWidget *parent)
    : QWidget(parent), m_onPressed(std::move(onPressed))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 10);
    m_button = new IconTextButton(this);
    m_button->setMinimumHeight(50);
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setFont(kit_style::font(12, QFont::Bold));
    if (!icon.isEmpty()) {
        m_button->setIcon(kit_icons::icon(icon, Qt::white));
        m_button->setIconSize(QSize(20, 20));
    }
    m_button->setStyleSheet(kit_style::kitButtonSheet(10, QStringLiteral("0 16px")));
    column->addWidget(m_button);
    setFocusProxy(m_button);
    pressOnEnter(m_button);
    setText(text);
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_onPressed)
            m_onPressed();
    });
}

void CustomButton::setText(const QString &text)
{
    // The accessible name is set with the label so that the two cannot drift apart when the text
    // changes.
    m_button->setText(text);
    m_button->setAccessibleName(text);
}

namespace {
class EnterPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Accepts the main Enter key and the keypad's. Repeats from a held key are passed
            // over, so holding it down clicks once.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat()) {
                if (auto *button = qobject_cast<QAbstractButton *>(watched)) {
                    button->click();
                    return true;
                }
            }
        }
        return false;
    }
};
} // namespace

void CustomButton::pressOnEnter(QAbstractButton *button)
{
    // The button is the filter's parent and deletes it, so callers have nothing to release.
    button->installEventFilter(new EnterPresses(button));
}
