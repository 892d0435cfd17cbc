#pragma once

#include <QColor>
#include <QString>

// The one way the system shows a transient message: a coloured snackbar with a title
// and a message, both already translated by the caller. Returns without waiting.
class CustomDefaultDialogs {
public:
    static void success(const QString &title, const QString &message);
    static void error(const QString &title, const QString &message);
    static void warning(const QString &title, const QString &message);

    static inline const QColor kSuccess{0xFF43A047u};
    static inline const QColor kError{0xFFE53935u};
    static inline const QColor kWarning{0xFFF57C00u};

private:
    static void showSnackBar(const QColor &background, const QString &title, const QString &message);
};
