#include "widget/general/leading_edge.h"

#include <QApplication>
#include <QLineEdit>

namespace leading_edge {

void alignValue(QLineEdit *edit)
{
    const Qt::Alignment side = QApplication::isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
    edit->setAlignment(side | Qt::AlignAbsolute | Qt::AlignVCenter);
}

} // namespace leading_edge
