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

// The question before a record of a list is deleted, naming it.
QString deleteQuestion(const QString &name);
// The question before the changes of an edit form are saved, naming the record.
QString saveChangesQuestion(const QString &name);
// The question before a department is deleted: its items go with it, with their units and
// add-ons.
QString departmentDeleteQuestion(const QString &name);

} // namespace ui_texts
