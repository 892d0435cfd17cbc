#pragma once

#include <QColor>
#include <QObject>
#include <QString>

// The one way the system shows a transient message: a coloured snackbar with a title
// and a message, both already translated by the caller. Returns without waiting.
class CustomDefaultDialogs {
public:
    static void success(const QString &title, const QString &message);
    static void error(const QString &title, const QString &message);
    static void warning(const QString &title, const QString &message);
    // An error snackbar for what the field holds, told in place of the field's earlier
    // refusal; withdrawRefusal takes it away once the field reads right.
    static void refuse(const QObject *field, const QString &title, const QString &message);
    static void withdrawRefusal(const QObject *field);

    static inline const QColor kSuccess{0xFF43A047u};
    static inline const QColor kError{0xFFE53935u};
    static inline const QColor kWarning{0xFFF57C00u};

private:
    static void showSnackBar(const QColor &background, const QString &title, const QString &message);
};
