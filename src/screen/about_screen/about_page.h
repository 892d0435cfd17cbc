#pragma once

#include "platform/ui/page.h"

#include <QList>

class QLabel;
class QPushButton;
class QScrollArea;

// The fixed page that presents the product, every text from the translation table.
class AboutPage : public Page {
    Q_OBJECT
public:
    explicit AboutPage(QWidget *parent = nullptr);

    QScrollArea *scrollArea() const { return m_scroll; }

protected:
    void retranslate() override;

private:
    struct Keyed {
        QLabel *label;
        QString key;
    };
    QLabel *text(const QString &key, QWidget *parent);

    QList<Keyed> m_texts;
    QLabel *m_title = nullptr;
    QPushButton *m_back = nullptr;
    QScrollArea *m_scroll = nullptr;
};
