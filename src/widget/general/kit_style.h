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

// An rgba() colour text with the alpha written as 0..255.
inline QString rgbaText(const QColor &c, int alpha)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

// Style sheets of the looks many screens share. Two spellings live side by side: the
// spaced one of the lists and settings, the tight one of the dialogs; each widget keeps
// the very text it had.
// Text in a colour.
inline QString textColorSheet(const QString &colour) { return QStringLiteral("color: %1;").arg(colour); }
inline QString textColorSheet(const QColor &c) { return textColorSheet(c.name()); }
// Text in a colour, bold.
inline QString colorBoldSheet(const QString &colour) { return QStringLiteral("color: %1; font-weight: bold;").arg(colour); }
inline QString tightColorSheet(const QString &colour) { return QStringLiteral("color:%1;").arg(colour); }
inline QString tightColorSheet(const QColor &c) { return tightColorSheet(c.name()); }
// Grey secondary text: captions, notes, counts.
inline QString greyTextSheet() { return textColorSheet(kGreyText); }
// Small text (11px) in a colour: notes, hints, field errors.
inline QString smallTextSheet(const QString &colour) { return QStringLiteral("color:%1;font-size:11px;").arg(colour); }
inline QString smallTextSheet(const QColor &c) { return smallTextSheet(c.name()); }
// Text in a colour, bold or not.
inline QString weightedTextSheet(const QString &colour, bool bold = true)
{
    return QStringLiteral("color:%1;font-weight:%2;").arg(colour, bold ? QStringLiteral("bold") : QStringLiteral("normal"));
}
inline QString weightedTextSheet(const QColor &c, bool bold = true) { return weightedTextSheet(c.name(), bold); }
// A rounded patch of colour behind an icon or a badge.
inline QString roundedFillSheet(const QString &fill, int radius)
{
    return QStringLiteral("background:%1;border-radius:%2px;").arg(fill).arg(radius);
}
// Nothing drawn behind a label laid on a card.
inline QString tightClearSheet() { return QStringLiteral("background:transparent;"); }
// The background of what the selector picks ("QScrollArea", "QWidget#page").
inline QString backgroundSheet(const QString &selector, const QString &fill)
{
    return QStringLiteral("%1 { background: %2; }").arg(selector, fill);
}
// A scroll area that shows the page behind it.
inline QString clearScrollAreaSheet() { return backgroundSheet(QStringLiteral("QScrollArea"), QStringLiteral("transparent")); }
inline QString tightClearScrollAreaSheet() { return QStringLiteral("QScrollArea{background:transparent;}"); }
// A dialog on a plain background.
inline QString dialogBackgroundSheet(const QString &fill) { return QStringLiteral("QDialog{background:%1;}").arg(fill); }
inline QString whiteDialogSheet() { return dialogBackgroundSheet(QStringLiteral("white")); }
// The background of the one widget named id (its children keep theirs).
inline QString idBackgroundSheet(const QString &id, const QString &fill)
{
    return QStringLiteral("#%1{background:%2;}").arg(id, fill);
}
// A white title bar with a line under it.
inline QString whiteBarSheet(const QString &id)
{
    return QStringLiteral("#%1{background:white;border-bottom:1px solid #E0E0E0;}").arg(id);
}
// A white card with a light grey frame.
inline QString whiteCardSheet(const QString &id, int radius)
{
    return QStringLiteral("#%1{background:white;border:1px solid #E0E0E0;border-radius:%2px;}").arg(id).arg(radius);
}
// Bold text at a pixel size.
inline QString boldSizeSheet(int px) { return QStringLiteral("font-weight:bold;font-size:%1px;").arg(px); }
// Icons and marks inside a framed row: no frame of their own.
inline QString borderlessSheet() { return QStringLiteral("border: none;"); }
inline QString borderlessClearSheet() { return QStringLiteral("border: none; background: transparent;"); }

} // namespace kit_style
