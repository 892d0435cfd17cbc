/*
 * Builds the Arabic and the English theme once each through fullTheme, and makes a plain theme,
 * which sets little more than a font family, anew at each call.
 */
#include "core/constant/app_theme.h"

namespace {
ThemeData fullTheme(const QString &name, const QString &family, bool withDisplaySmall)
{
    ThemeData t;
    t.name = name;
    t.fontFamily = family;
    t.appBarBackground = QColor(0xF8, 0xF9, 0xFD);
    t.appBarTitleCentred = true;
    t.floatingButtonBackground = QColor(0x34, 0x98, 0xDB);
    t.displayLarge = ThemeTextStyle{Qt::black, 26, 700, 0};
    t.displayMedium = ThemeTextStyle{Qt::black, 22, 700, 0};
    // The Arabic theme passes false, so its displaySmall stays unset.
    if (withDisplaySmall)
        t.displaySmall = ThemeTextStyle{Qt::black, 18, 700, 0};
    t.bodyLarge = ThemeTextStyle{QColor(0x8E, 0x8E, 0x8E), 14, 700, 2.0};
    t.bodyMedium = ThemeTextStyle{QColor(0x8E, 0x8E, 0x8E), 14, 400, 2.0};
    return t;
}
} // namespace

const ThemeData &themeArabic()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const ThemeData theme = fullTheme(QStringLiteral("arabic"), QStringLiteral("Cairo"), false);
    return theme;
}

const ThemeData &themeEnglish()
{
    static const ThemeData theme = fullTheme(QStringLiteral("english"), QString(), true);
    return theme;
}

ThemeData plainTheme(const QString &fontFamily)
{
    // primary still has its initial colour; the optional colours and styles stay unset.
    ThemeData t;
    t.name = QStringLiteral("plain");
    t.fontFamily = fontFamily;
    return t;
}
