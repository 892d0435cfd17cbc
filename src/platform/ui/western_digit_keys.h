#pragma once

#include <QObject>

// Installed on the application: digits typed on an Arabic keyboard (Arabic-Indic
// "١٥", Eastern Arabic-Indic "۱۵") and its decimal and thousands separators reach every
// text field as the Western characters they stand for, so a typed price, quantity or
// amount is read as its number, and screens keep showing Western digits.
class WesternDigitKeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
