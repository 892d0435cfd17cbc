#pragma once

#include "widget/general/kit_style.h"

// Looks of the tax authority's settings, log and pending-invoice parts.
namespace kit_style {

// The buttons of the settings steps.
inline QString zatcaBlueButtonSheet()
{
    return QStringLiteral("QPushButton{background:#1565C0;color:white;border-radius:8px;padding:8px 16px;}"
                          "QPushButton:disabled{background:#90A4AE;}");
}
inline QString zatcaGreenButtonSheet()
{
    return QStringLiteral("QPushButton{background:#2E7D32;color:white;border-radius:8px;padding:8px 16px;}");
}
inline QString zatcaOutlinedButtonSheet()
{
    return QStringLiteral("QPushButton{background:white;color:#1565C0;border:1px solid #1565C0;"
                          "border-radius:8px;padding:8px 16px;}");
}
// A framed note in the colours of its kind.
inline QString zatcaNoteSheet(const QString &fill, const QString &border)
{
    return QStringLiteral("background:%1;border:1px solid %2;border-radius:8px;padding:10px;").arg(fill, border);
}
inline QString zatcaFieldSheet()
{
    return QStringLiteral("QLineEdit{background:#FAFAFA;border:1px solid #BDBDBD;border-radius:8px;padding:6px;}");
}
inline QString zatcaCsrFrameSheet()
{
    return QStringLiteral("#zatcaCsrFrame{border:1px solid #BDBDBD;border-radius:8px;background:#FAFAFA;}");
}
// A light green box of what is done: the certificate, the active connection.
inline QString zatcaGreenBoxSheet(const QString &id, int radius)
{
    return QStringLiteral("#%1{background:#E8F5E9;border:1px solid #2E7D32;border-radius:%2px;}").arg(id).arg(radius);
}
// The small green disc of a reached requirement.
inline QString zatcaDoneDiscSheet()
{
    return QStringLiteral("background:#2E7D32;color:white;border-radius:11px;font-size:11px;");
}
// The numbered circle of a step.
inline QString zatcaStepCircleSheet(const QString &fill)
{
    return QStringLiteral("background:%1;color:white;border-radius:14px;font-weight:bold;").arg(fill);
}
inline QString zatcaSwitchFrameSheet(const QString &border, const QString &fill)
{
    return QStringLiteral("#zatcaSwitchFrame{border:1px solid %1;border-radius:10px;background:%2;}").arg(border, fill);
}
inline QString zatcaToastSheet()
{
    return QStringLiteral("#zatcaToast{background:#2E7D32;color:white;border-radius:8px;padding:8px 16px;}");
}
// The log: a card framed in the tint of its status, a chip, the details.
inline QString zatcaLogCardSheet(const QString &border)
{
    return QStringLiteral("#zatcaLogCard{background:white;border:1px solid %1;border-radius:12px;}").arg(border);
}
inline QString zatcaStatusChipSheet(const QString &colour, const QString &fill)
{
    return QStringLiteral("#zatcaStatusChip{color:%1;background:%2;border-radius:10px;padding:2px 10px;}").arg(colour, fill);
}
inline QString zatcaLogDetailsSheet() { return QStringLiteral("#zatcaLogDetails{background:#F7F7F7;border-radius:8px;}"); }
inline QString zatcaLogBodySheet() { return QStringLiteral("background:white;border-radius:6px;padding:6px;"); }
// The strip of invoices not yet sent.
inline QString zatcaPendingSheet()
{
    return QStringLiteral("#zatcaPendingInvoices{background:#FFF3E0;border:1px solid #FB8C00;border-radius:8px;}");
}

} // namespace kit_style
