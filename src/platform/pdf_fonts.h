#pragma once

#include <QString>
#include <QStringList>

// The font files embedded in documents (Debian's fonts-noto-core).
namespace pdf::fonts {

inline constexpr const char *kArabicRegular = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
inline constexpr const char *kArabicBold = "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf";
inline constexpr const char *kLatinRegular = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
inline constexpr const char *kLatinBold = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";

// Adds the font files to the application's fonts once (any thread). Answers false with
// the missing file when one cannot be loaded.
bool load(QString *error = nullptr);

// Families in fallback order: Arabic first, Latin letters from the second.
QStringList families();

} // namespace pdf::fonts
