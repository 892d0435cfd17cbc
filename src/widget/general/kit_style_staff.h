#pragma once

#include "widget/general/kit_style.h"
#include "widget/general/kit_style_panels.h"

// Looks of the employee, payroll and shift-closing screens.
namespace kit_style {

// An rgba() colour text with the alpha written as a fraction ("rgba(52, 152, 219, 0.1)").
inline QString rgbaFraction(const QColor &c, double alpha)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

// --- text
inline QString boldSheet() { return QStringLiteral("font-weight: bold;"); }
// Bold text in a colour: the form's field captions.
inline QString boldColorSheet(const QString &colour) { return QStringLiteral("font-weight: bold; color: %1;").arg(colour); }
// Small text (11px) in a colour, the spaced spelling.
inline QString spacedSmallTextSheet(const QString &colour) { return QStringLiteral("color: %1; font-size: 11px;").arg(colour); }
// A table cell's text: its colour, bold or not (nothing when neither).
inline QString cellTextSheet(const QColor &colour, bool bold)
{
    return (colour.isValid() ? textColorSheet(colour) : QString()) + (bold ? boldSheet() : QString());
}

// --- the payroll screens
// The filled buttons of the payroll screens, greyed while disabled.
inline QString payrollButtonSheet(const QColor &fill)
{
    return QStringLiteral("QPushButton { background: %1; color: white; border-radius: 8px; padding: 8px 12px; "
                          "font-weight: bold; } QPushButton:disabled { background: #9E9E9E; }")
        .arg(fill.name());
}
// A figure card washed in its colour.
inline QString statCardSheet(const QColor &colour)
{
    return QStringLiteral("#statCard { border-radius: 12px; background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                          "stop:0 %1, stop:1 white); border: 1px solid %2; }")
        .arg(rgbaFraction(colour, 0.12), rgbaFraction(colour, 0.25));
}
// A framed badge in its colour.
inline QString payrollBadgeSheet(const QColor &colour)
{
    return QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %1; border-radius: 10px; "
                          "padding: 2px 8px; font-weight: bold; }")
        .arg(colour.name(), rgbaFraction(colour, 0.1));
}
// A row action washed in its colour.
inline QString tintedToolButtonSheet(const QColor &colour)
{
    return QStringLiteral("QToolButton { background: %1; border-radius: 6px; padding: 4px; }").arg(rgbaFraction(colour, 0.1));
}
// The green note over a screen after a payroll step.
inline QString payrollSuccessSheet()
{
    return QStringLiteral("#payrollSuccess { background: #43A047; border-radius: 12px; } QLabel { color: white; }");
}
// A coloured band of what the selector picks, its labels in white (bold or not).
inline QString whiteLabelBandSheet(const QString &selector, const QString &fill, bool bold = false)
{
    return QStringLiteral("%1 { background: %2; } QLabel { color: white;%3 }")
        .arg(selector, fill, bold ? QStringLiteral(" font-weight: bold;") : QString());
}
// The employee form: the date picker buttons, an allowance row and the net salary.
inline QString datePickButtonSheet()
{
    return QStringLiteral("QPushButton { padding: 6px 10px; border: 1px solid #E2E8F0; "
                          "border-radius: 8px; background: #F8F9FA; }");
}
inline QString allowanceRowSheet()
{
    return QStringLiteral("#allowanceRow { border: 1px solid #E0E0E0; border-radius: 8px; background: #FAFAFA; }");
}
inline QString netSalarySheet() { return QStringLiteral("font-weight: bold; font-size: 16px; color: #2E7D32;"); }
// The employee's notes in the details dialog.
inline QString notesBoxSheet()
{
    return QStringLiteral("background: #F5F5F5; border-radius: 8px; padding: 10px; line-height: 150%;");
}
// The salary run dialog's blue note.
inline QString runNoteSheet()
{
    return QStringLiteral("background: #E3F2FD; border: 1px solid #2196F3; border-radius: 8px; padding: 8px; font-size: 11px;");
}

// --- the shift closing and its history
// A patch of colour with padding: the shift's period, a closing's title band.
inline QString paddedPatchSheet(const QString &fill, int radius, int padding)
{
    return QStringLiteral("background: %1; border-radius: %2px; padding: %3px;").arg(fill).arg(radius).arg(padding);
}
inline QString closingTitleBandSheet()
{
    return QStringLiteral("background: #3498DB; color: white; padding: 12px; border-radius: 8px;");
}
// A blue button greyed while disabled; `extra` adds to its look ("font-weight: bold;").
inline QString blueButtonSheet(int radius, const QString &extra = QString())
{
    return QStringLiteral("QPushButton { background: #3498DB; color: white; border-radius: %1px;%2 }"
                          "QPushButton:disabled { background: #B0BEC5; }")
        .arg(radius)
        .arg(extra.isEmpty() ? QString() : QLatin1Char(' ') + extra);
}
// A blue button that is never disabled.
inline QString plainBlueButtonSheet()
{
    return QStringLiteral("QPushButton { background: #3498DB; color: white; border-radius: 8px; padding: 6px 14px; }");
}
// A white button framed in its text colour.
inline QString outlinedButtonSheet(const QString &colour, int radius, const QString &padding = QString())
{
    return QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: %2px; %3background: white; }")
        .arg(colour)
        .arg(radius)
        .arg(padding.isEmpty() ? QString() : QStringLiteral("padding: %1; ").arg(padding));
}
// The closings report's blue banner.
inline QString closingBannerSheet()
{
    return QStringLiteral("#banner { border-radius: 12px; background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                          "stop:0 #3498DB, stop:1 rgba(52,152,219,204)); }");
}
// The history's green print button.
inline QString historyPrintButtonSheet()
{
    return QStringLiteral("QPushButton { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #10B981, "
                          "stop:1 #059669); color: white; border-radius: 8px; padding: 6px 14px; }"
                          "QPushButton:disabled { background: #E2E8F0; color: #94A3B8; }");
}
// The history's notice while nothing is listed.
inline QString historyEmptySheet()
{
    return QStringLiteral("color: #6B7280; background: white; border: 1px dashed #D1D5DB; border-radius: 12px;");
}
// The history's page and content: the page behind shows through.
inline QString historyPageSheet()
{
    return QStringLiteral("#historyPage, #historyPage > QWidget > QWidget#historyContent { background: transparent; }");
}
// A date filter button: framed in blue once a day is set, else grey with grey text.
inline QString dateFilterButtonSheet(bool set)
{
    return set ? QStringLiteral("QPushButton { border: 2px solid #3B82F6; border-radius: 8px; background: white; padding: 4px 10px; }")
               : QStringLiteral("QPushButton { border: 1px solid #D1D5DB; border-radius: 8px; background: white; color: #9CA3AF; padding: 4px 10px; }");
}

} // namespace kit_style
