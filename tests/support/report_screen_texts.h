#pragma once

// Header only: it uses widgets and charts, and test_support links the core library alone.

#include <QAbstractSeries>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QRegularExpression>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>

namespace screen_test {

// Without the direction marks the screens put around numbers.
inline QString plainText(QString s)
{
    for (QChar mark : {QChar(0x200E), QChar(0x202A), QChar(0x202C)})
        s.remove(mark);
    return s;
}

// Every text a reader sees in a part of the screen: labels, table cells, pie slices.
inline QString textsOf(QWidget *root)
{
    QStringList out;
    for (QLabel *l : root->findChildren<QLabel *>())
        if (l->isVisibleTo(root))
            out << plainText(l->text());
    for (QTableWidget *t : root->findChildren<QTableWidget *>())
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c)
                if (t->item(r, c))
                    out << plainText(t->item(r, c)->text());
    for (QChartView *v : root->findChildren<QChartView *>())
        for (QAbstractSeries *s : v->chart()->series())
            if (auto *pie = qobject_cast<QPieSeries *>(s))
                for (QPieSlice *slice : pie->slices())
                    out << slice->label().replace(QStringLiteral("<br>"), QStringLiteral(" ")).remove(QRegularExpression(QStringLiteral("<[^>]*>")));  // rich text
    return out.join(QStringLiteral(" | "));
}

} // namespace screen_test
