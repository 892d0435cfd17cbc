#include "platform/ui/question_language.h"

#include "platform/retold_text.h"
#include "platform/translator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>

#include <memory>

namespace question_language {

namespace {

const char *const kFollowed = "followsTheSwitch";

void retellOne(QWidget *w, const QString &language)
{
    // Set anew only where it changes: a label set to its own text relays itself out.
    const auto retellInto = [&language](const QString &shown, const auto &set) {
        const QString now = retold_text::retold(shown, language);
        if (now != shown)
            set(now);
    };
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (!label->text().isEmpty() && label->textFormat() != Qt::RichText)
            retellInto(label->text(), [label](const QString &t) { label->setText(t); });
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        retellInto(button->text(), [button](const QString &t) { button->setText(t); });
    } else if (auto *field = qobject_cast<QLineEdit *>(w)) {
        retellInto(field->placeholderText(), [field](const QString &t) { field->setPlaceholderText(t); });
    } else if (auto *box = qobject_cast<QComboBox *>(w)) {
        for (int i = 0; i < box->count(); ++i)
            retellInto(box->itemText(i), [box, i](const QString &t) { box->setItemText(i, t); });
    } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
        retellInto(group->title(), [group](const QString &t) { group->setTitle(t); });
    }
    retellInto(w->accessibleName(), [w](const QString &t) { w->setAccessibleName(t); });
    retellInto(w->toolTip(), [w](const QString &t) { w->setToolTip(t); });
    if (w->isWindow())
        retellInto(w->windowTitle(), [w](const QString &t) { w->setWindowTitle(t); });
}

// What the switch finds open over the screens: the dialog windows on show and the cards
// laid over a window.
QList<QWidget *> openOverTheScreens()
{
    QList<QWidget *> open;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (qobject_cast<QDialog *>(top)) {
            open << top;
            continue;
        }
        for (QWidget *child : top->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (child->isVisible() && child->inherits("OverlayLayer"))
                open << child;
    }
    return open;
}

void follow(QWidget *root, const QString &language)
{
    // Its direction follows the application's, as the screens' does.
    retell(root, language);
    if (root->isWindow() && root->layout()) {
        // Longer words need more room, as the window was first sized to its texts.
        root->layout()->activate();
        root->resize(root->size().expandedTo(root->minimumSizeHint()));
    }
}

} // namespace

void retell(QWidget *root, const QString &language)
{
    if (!root || language == Translator::instance().language())
        return;
    retellOne(root, language);
    for (QWidget *w : root->findChildren<QWidget *>())
        retellOne(w, language);
}

void followTheScreen(QWidget *question)
{
    question->setProperty(kFollowed, true);
    auto asked = std::make_shared<QString>(Translator::instance().language());
    QPointer<QWidget> alive(question);
    // The screens are told their texts anew also when the language stays.
    QObject::connect(&Translator::instance(), &Translator::languageChanged, question, [alive, asked](const QString &code) {
        if (!alive || code == *asked)
            return;
        follow(alive, *asked);
        *asked = code;
    });
}

void followTheSwitchWhileOpen()
{
    static QObject *follower = nullptr;
    if (follower || !QCoreApplication::instance())
        return;
    follower = new QObject(QCoreApplication::instance());
    auto shown = std::make_shared<QString>(Translator::instance().language());
    QObject::connect(&Translator::instance(), &Translator::languageChanged, follower, [shown](const QString &code) {
        const QString before = *shown;
        *shown = code;
        if (before.isEmpty() || before == code)
            return;
        for (QWidget *open : openOverTheScreens()) {
            // A question follows the switch itself, from the language it was asked in.
            bool question = open->property(kFollowed).toBool();
            for (QWidget *card : open->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                question = question || card->property(kFollowed).toBool();
            if (!question)
                follow(open, before);
        }
    });
}

} // namespace question_language
