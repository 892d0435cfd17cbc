#include "widget/general/plain_text_labels.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace {

class PlainTextLabels : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            // A label left on automatic detection would take "<b>…" in a name for markup.
            if (auto *label = qobject_cast<QLabel *>(watched); label && label->textFormat() == Qt::AutoText)
                label->setTextFormat(Qt::PlainText);
        }
        return false;
    }
};

} // namespace

void installPlainTextLabels()
{
    static PlainTextLabels *filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new PlainTextLabels(qApp);
    qApp->installEventFilter(filter);
}
