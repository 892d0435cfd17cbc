#pragma once

#include "widget/general/custom_data_table.h"

#include <QStringList>
#include <QWidget>

namespace drawn_tables {

// The words of every text, badge and button the tables under `root` draw, as a person
// reads them (a button by its name).
inline QStringList texts(const QWidget *root)
{
    QStringList out;
    for (CustomDataTable *table : root->findChildren<CustomDataTable *>()) {
        if (!table->isDrawn() || !table->isVisibleTo(root))
            continue;
        for (int r = 0; r < table->rowCount(); ++r)
            for (int c = 0; c < table->columnCount(); ++c)
                for (const CellPart &part : table->describedCell(r, c).parts)
                    for (const QString &words : {part.text, part.tip})
                        if (!words.isEmpty())
                            out << words;
    }
    return out;
}

// The buttons the tables under `root` draw, as "row,column name" (the name may be empty).
inline QStringList buttons(const QWidget *root)
{
    QStringList out;
    for (CustomDataTable *table : root->findChildren<CustomDataTable *>()) {
        if (!table->isDrawn())
            continue;
        for (int r = 0; r < table->rowCount(); ++r)
            for (int c = 0; c < table->columnCount(); ++c)
                for (const QString &name : table->cellActions(r, c))
                    out << QStringLiteral("%1,%2 %3").arg(r).arg(c).arg(name.trimmed());
    }
    return out;
}

} // namespace drawn_tables
