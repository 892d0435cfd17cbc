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
    const auto told = [&](const QString &text) { return retold_text::retold(text, language); };
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (!label->text().isEmpty() && label->textFormat() != Qt::RichText) {
            const QString now = told(label->text());
            if (now != label->text())
                label->setText(now);
        }
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        const QString now = told(button->text());
        if (now != button->text())
            button->setText(now);
    } else if (auto *field = qobject_cast<QLineEdit *>(w)) {
        const QString now = told(field->placeholderText());
        if (now != field->placeholderText())
            field->setPlaceholderText(now);
    } else if (auto *box = qobject_cast<QComboBox *>(w)) {
        for (int i = 0; i < box->count(); ++i) {
            const QString now = told(box->itemText(i));
            if (now != box->itemText(i))
                box->setItemText(i, now);
        }
    } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
        const QString now = told(group->title());
        if (now != group->title())
            group->setTitle(now);
    }
    const QString name = told(w->accessibleName());
    if (name != w->accessibleName())
        w->setAccessibleName(name);
    const QString tip = told(w->toolTip());
    if (tip != w->toolTip())
        w->setToolTip(tip);
    if (w->isWindow()) {
        const QString title = told(w->windowTitle());
        if (title != w->windowTitle())
            w->setWindowTitle(title);
    }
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
