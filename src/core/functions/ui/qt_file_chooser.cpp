/*
 * Asks for one existing file through a Qt dialog that offers all the extensions as a single
 * filter, and turns a rejected dialog or an empty selection into nothing.
 */
#include "core/functions/ui/qt_file_chooser.h"

#include "platform/translator.h"
#include "platform/ui/page_question.h"

#include <QFileDialog>

QString QtFileChooser::nameFilter(const QStringList &extensions)
{
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    return QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

std::optional<QString> QtFileChooser::chooseFile(const QStringList &extensions)
{
    QFileDialog dialog(m_parent);
    // Qt's own chooser, so its texts and dates follow the screens' language.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLocale(Translator::instance().screenLocale());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(nameFilter(extensions));
    // The second test guards the first() below, which must not be called on an empty list.
    if (page_question::exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}
