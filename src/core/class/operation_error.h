#pragma once

#include <QString>

#include <stdexcept>

// A refusal raised by a local operation itself. It describes itself as "Exception: "
// followed by its text, which is how the result maps show it after their own message.
class OperationError : public std::runtime_error {
public:
    explicit OperationError(const QString &text)
        : std::runtime_error((QStringLiteral("Exception: ") + text).toStdString()), m_text(text) {}
    // The text alone, as the user is told it.
    const QString &text() const { return m_text; }

private:
    QString m_text;
};
