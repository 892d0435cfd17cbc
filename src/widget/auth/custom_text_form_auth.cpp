#include "widget/auth/custom_text_form_auth.h"

#include "widget/general/kit_style_shell.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CustomTextFormAuth::CustomTextFormAuth(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_label = new QLabel(this);
    QFont f = m_label->font();
    f.setBold(true);
    m_label->setFont(f);
    m_field = new QLineEdit(this);
    m_field->setMinimumHeight(40);
    m_field->setLayoutDirection(Qt::LeftToRight);
    m_field->setStyleSheet(kit_style::authFieldSheet());
    m_label->setBuddy(m_field);
    m_error = new QLabel(this);
    m_error->setStyleSheet(kit_style::tightColorSheet(QStringLiteral("#E53935")));
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_label);
    column->addWidget(m_field);
    column->addWidget(m_error);
}

void CustomTextFormAuth::setTexts(const QString &label, const QString &hint)
{
    m_label->setText(label);
    m_field->setPlaceholderText(hint);
    m_field->setAccessibleName(label);
}

void CustomTextFormAuth::setIcon(const QIcon &icon, const QString &iconName, std::function<void()> onIconClick)
{
    if (!m_icon) {
        m_icon = m_field->addAction(icon, QLineEdit::TrailingPosition);
        if (onIconClick)
            connect(m_icon, &QAction::triggered, this, std::move(onIconClick));
    } else {
        m_icon->setIcon(icon);
    }
    m_icon->setText(iconName);
    m_icon->setToolTip(iconName);
}

void CustomTextFormAuth::setHidden(bool hidden)
{
    m_field->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
}

void CustomTextFormAuth::setError(const std::optional<QString> &message)
{
    m_error->setText(message.value_or(QString()));
    m_error->setVisible(message.has_value());
}
