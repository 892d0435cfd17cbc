#pragma once

// Header only: purchases whose figures a shop reads to the cent, as a hand computation in
// decimals gives them: each line to the cent, the VAT that of the lines, the discount that
// of the lines with VAT, the net what is left (down to a whole amount with "Change
// Discount", the discount then taking the fraction).

#include <QtGlobal>

#include <vector>

namespace purchase_cents {

struct Line {
    double price;
    qint64 quantity;
    const char *total;   // price × quantity, to the cent
};

struct Case {
    const char *name;
    std::vector<Line> lines;
    const char *tax, *discount;
    bool roundDown;
    const char *subtotal, *vat, *discountAmount, *net;
};

inline const std::vector<Case> &cases()
{
    static const std::vector<Case> all = {
        // 46.9845 of VAT is 46.98; 7.5 % of 360.21 is 27.01575: 27.02; 333.19 left (a net
        // kept as 333.1968… printed 333.20 under figures making 333.19).
        {"313.23 at 15 % with 7.5 % off", {{313.23, 1, "313.23"}}, "15", "7.5", false, "313.23", "46.98", "27.02",
         "333.19"},
        {"2 × 482.08 with 12.5 % off", {{482.08, 2, "964.16"}}, "15", "12.5", false, "964.16", "144.62", "138.60",
         "970.18"},
        // 3 × 0.035 is 0.105: 0.11, with 0.0165 of VAT, 0.02.
        {"3 × 0.035", {{0.035, 3, "0.11"}}, "15", "0", false, "0.11", "0.02", "0.00", "0.13"},
        {"3 × 1.235 at 100 %", {{1.235, 3, "3.71"}}, "100", "0", false, "3.71", "3.71", "0.00", "7.42"},
        {"two lines at 50 % off", {{100, 1, "100.00"}, {100, 1, "100.00"}}, "15", "50", false, "200.00", "30.00",
         "115.00", "115.00"},
        // 99.99 + 15.00 (14.9985) = 114.99 down to 114: 0.99 off.
        {"99.99 with Change Discount", {{99.99, 1, "99.99"}}, "15", "0", true, "99.99", "15.00", "0.99", "114.00"},
    };
    return all;
}

} // namespace purchase_cents
