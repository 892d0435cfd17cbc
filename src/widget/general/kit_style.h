#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// Colours and type of the shared screen parts.
namespace kit_style {

inline const QColor kAccentBlue{0x34, 0x98, 0xDB};
inline const QColor kPageBackground{0xF8, 0xF9, 0xFA};
inline const QColor kSlate{0x64, 0x74, 0x8B};
inline const QColor kCaption{0x37, 0x41, 0x51};
inline const QColor kFieldBorder{0xE2, 0xE8, 0xF0};
inline const QColor kIndigo{0x63, 0x66, 0xF1};
inline const QColor kHintGrey{0x9C, 0xA3, 0xAF};
inline const QColor kRed{0xE5, 0x39, 0x35};
inline const QColor kGreen{0x43, 0xA0, 0x47};
inline const QColor kLightGrey{0xE0, 0xE0, 0xE0};
inline const QColor kGreyText{0x75, 0x75, 0x75};
inline const QColor kZebra{0xEE, 0xEE, 0xEE};
inline const QColor kLine{0xE0, 0xE0, 0xE0};
inline const QColor kDarkText{0x2C, 0x3E, 0x50};
inline const QColor kMenuLine{0xE9, 0xEC, 0xEF};

// The application font at a point size and weight.
inline QFont font(int pointSize, QFont::Weight weight = QFont::Normal)
{
    QFont f;
    f.setPointSize(pointSize);
    f.setWeight(weight);
    return f;
}

// Style sheets of the looks many screens share.
// Grey secondary text: captions, notes, counts.
inline QString greyTextSheet() { return QStringLiteral("color: #757575;"); }
// A scroll area that shows the page behind it.
inline QString clearScrollAreaSheet() { return QStringLiteral("QScrollArea { background: transparent; }"); }

} // namespace kit_style
