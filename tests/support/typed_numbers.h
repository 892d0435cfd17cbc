#pragma once

// Texts a person types into a number field, and the one reading every field gives them:
// an amount, a whole number, or a refusal. Typed as a keyboard sends them, Arabic
// characters included, so the field's own filter sees every key.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QString>

#include <optional>
#include <vector>

namespace typed_numbers {

struct Typed {
    const char *text;               // UTF-8, as typed
    std::optional<double> amount;   // read by a field of amounts or percents
    std::optional<qint64> whole;    // read by a field of whole numbers (a quantity)
};

inline const std::vector<Typed> &cases()
{
    static const std::vector<Typed> all{
        {"1,500", 1500, 1500},        // thousands grouping
        {"١٬٥٠٠", 1500, 1500},         // the Arabic thousands separator
        {"12,5", 12.5, std::nullopt},  // a comma that cannot be grouping: the decimal point
        {"0,75", 0.75, std::nullopt},
        {"١٢٫٥", 12.5, std::nullopt},  // Arabic-Indic digits and decimal point
        {"١٢", 12, 12},
        {"12.50", 12.5, std::nullopt},
        {" 7 ", 7, 7},
        {"1,5,0", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
    };
    return all;
}

// Replaces what the field holds by the text, key by key; with a pace, as a person types
// (a screen that hears a scanner takes keys that come all at once for a scan).
inline void typeInto(QLineEdit *edit, const QString &text, int paceMs = 0)
{
    edit->setFocus();
    edit->selectAll();
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(edit, &erase);
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &press);
        if (paceMs > 0)
            QTest::qWait(paceMs);
    }
}

} // namespace typed_numbers
