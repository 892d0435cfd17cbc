#include "platform/ui/question_language.h"

#include "platform/translator.h"

#include <QDialog>

namespace question_language {

void followTheScreen(QWidget *question, std::function<void()> answerNo)
{
    // The screens are told their texts anew also when the language stays.
    QObject::connect(&Translator::instance(), &Translator::languageChanged, question,
                     [question, asked = Translator::instance().language(), answerNo = std::move(answerNo)](
                         const QString &code) {
                         if (code == asked || !question->isVisible())
                             return;
                         if (answerNo)
                             answerNo();
                         else if (auto *dialog = qobject_cast<QDialog *>(question))
                             dialog->reject();
                     });
}

} // namespace question_language
