#pragma once

#include "platform/translator.h"
#include "support/drawn_tables.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

// Every text a person sees or hears on the visible widgets under w.
inline QStringList shownTexts(QWidget *w)
{
    QStringList out;
    for (QWidget *child : w->findChildren<QWidget *>()) {
        if (!child->isVisibleTo(w))
            continue;
        if (auto *l = qobject_cast<QLabel *>(child))
            out << l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(child))
            out << b->text();
        if (auto *e = qobject_cast<QLineEdit *>(child))
            out << e->placeholderText();
        if (auto *g = qobject_cast<QGroupBox *>(child))
            out << g->title();
        if (auto *c = qobject_cast<QComboBox *>(child))
            for (int i = 0; i < c->count(); ++i)
                out << c->itemText(i);
        if (auto *t = qobject_cast<QTabBar *>(child))
            for (int i = 0; i < t->count(); ++i)
                out << t->tabText(i);
        if (auto *v = qobject_cast<QAbstractItemView *>(child); v && v->model() && !qobject_cast<QComboBox *>(child->parent())) {
            const QAbstractItemModel *m = v->model();
            for (int r = 0; r < qMin(m->rowCount(), 50); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    out << m->data(m->index(r, c)).toString();
            for (int c = 0; c < m->columnCount(); ++c)
                out << m->headerData(c, Qt::Horizontal).toString();
        }
        out << child->accessibleName() << child->toolTip();
    }
    out << drawn_tables::texts(w);
    out.removeAll(QString());
    return out;
}

// After a switch of language from `from` to `to`: the texts of the keys show under w in
// `to`, none of them in `from`, and w runs in the direction of `to`.
inline void expectSwitchedTexts(QWidget *w, const QString &from, const QString &to, const QStringList &keys)
{
    const QStringList shown = shownTexts(w);
    for (const QString &key : keys) {
        const QString now = Translator::instance().text(to, key);
        const QString before = Translator::instance().text(from, key);
        EXPECT_TRUE(shown.contains(now)) << key.toStdString() << ": " << now.toStdString() << " not shown";
        if (before != now)
            EXPECT_FALSE(shown.contains(before)) << key.toStdString() << ": " << before.toStdString() << " still shown";
    }
    EXPECT_EQ(w->layoutDirection(), to == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
}
