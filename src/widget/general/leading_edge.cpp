/*
 * Aligns the text of input fields to the side where the application's layout direction starts.
 */
#include "widget/general/leading_edge.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

namespace leading_edge {

namespace {

Qt::Alignment leadingSide()
{
    // Without AlignAbsolute Qt would swap left and right again in a right-to-left field.
    return (QApplication::isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
}

} // namespace

void alignValue(QLineEdit *edit)
{
    edit->setAlignment(leadingSide() | Qt::AlignVCenter);
}

void alignValue(QPlainTextEdit *edit)
{
    // The option is read, changed and set back, which keeps its other settings.
    QTextOption option = edit->document()->defaultTextOption();
    option.setAlignment(leadingSide());
    edit->document()->setDefaultTextOption(option);
}

} // namespace leading_edge
