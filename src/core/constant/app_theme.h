#pragma once

#include <QColor>
#include <QString>

#include <optional>

// A text style of the theme; an unset field keeps the toolkit's default.
struct ThemeTextStyle {
    QColor color;
    int size = 0;
    int weight = 400;
    double lineHeight = 0;
};

struct ThemeData {
    QString name;                       // "arabic", "english" or "plain"
    QString fontFamily;                 // empty: the toolkit's default font
    std::optional<QColor> appBarBackground;
    bool appBarTitleCentred = false;
    std::optional<QColor> floatingButtonBackground;
    std::optional<ThemeTextStyle> displayLarge;
    std::optional<ThemeTextStyle> displayMedium;
    std::optional<ThemeTextStyle> displaySmall;
    std::optional<ThemeTextStyle> bodyLarge;
    std::optional<ThemeTextStyle> bodyMedium;
    QColor primary = QColor(0x34, 0x98, 0xDB);
};

const ThemeData &themeArabic();
const ThemeData &themeEnglish();
// The theme a language switch applies: only the font family is set.
ThemeData plainTheme(const QString &fontFamily);
