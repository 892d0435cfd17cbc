#pragma once

#include <QString>

// Texts the screens build in code rather than from the translation tables.
namespace ui_texts {

// True while the interface speaks Arabic.
bool arabic();

// The Arabic text when the interface speaks Arabic, else the English one.
QString pick(const char *arabic, const char *english);

// An amount on screen: two decimals, Western digits, no grouping.
QString money(double amount);

} // namespace ui_texts
