/*
 * Builds a scrolling page with an optional toolbar card above a card that holds the table. Typing
 * and clicks go straight to the two callbacks, while new rows and headers go to the table. The two
 * scroll areas split the work: the outer page scrolls up and down, the inner one sideways. For
 * that the inner area must be kept exactly as tall as the table, so each change of the table's
 * content, and each resize, ends in fitSideways().
 */
#include "widget/general/custom_table_view_screen.h"

#include "platform/translator.h"
#include "widget/general/custom_button.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/icon_text_button.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_general.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// A card: white, rounded 12, a thin grey border and a slight shadow.
class RaisedCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The card stops 3 pixels above the widget's bottom edge to leave room for the shadow, which
    // is the same shape moved down by 2. In a widget 100 high the card runs from 1 to 97 and the
    // shadow from 3 to 99, so neither is clipped. The shadow is filled first, and the white card
    // then covers all of it but the lower rim.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -3);
        QPainterPath shadow;
        shadow.addRoundedRect(card.translated(0, 2), 12, 12);
        p.fillPath(shadow, QColor(0, 0, 0, 14));
        QPainterPath path;
        path.addRoundedRect(card, 12, 12);
        p.fillPath(path, Qt::white);
        p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
        p.drawPath(path);
    }
};

} // namespace

CustomTableViewScreen::CustomTableViewScreen(std::function<void(const QString &)> onSearch,
                                             std::function<void()> onAdd, const QString &addButtonText,
                                             bool showSearch, bool showAddButton, const QList<QWidget *> &headers,
                                             const QList<QList<QWidget *>> &rows, QWidget *parent)
    : QWidget(parent), m_onSearch(std::move(onSearch)), m_onAdd(std::move(onAdd))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *page = new QScrollArea(this);
    page->setFrameShape(QFrame::NoFrame);
    page->setWidgetResizable(true);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page->setStyleSheet(kit_style::tablePageSheet());
    page->setObjectName(QStringLiteral("tablePage"));
    outer->addWidget(page);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("tablePageContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // With neither part wanted there is no toolbar card and no gap above the table, and m_toolbar,
    // m_search and m_add stay null. The accessors then return null too.
    if (showSearch || showAddButton) {
        m_toolbar = new RaisedCard(content);
        auto *line = new QHBoxLayout(m_toolbar);
        line->setContentsMargins(12, 10, 12, 12);
        line->setSpacing(0);
        if (showSearch) {
            m_search = new QLineEdit(m_toolbar);
            m_search->setFixedHeight(50);
            m_search->setFont(kit_style::font(11));
            m_search->addAction(kit_icons::icon(QStringLiteral("search"), kit_style::kSlate, 20), QLineEdit::LeadingPosition);
            m_search->setStyleSheet(kit_style::tableSearchSheet());
            // textChanged also fires when code sets the text, so a search field filled or cleared
            // by the program runs the search as well. An empty callback is skipped, because
            // calling an empty std::function throws.
            connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
                if (m_onSearch)
                    m_onSearch(text);
            });
            line->addWidget(m_search, 5);
        }
        if (showSearch && showAddButton)
            line->addSpacing(10);
        if (showAddButton) {
            m_add = new IconTextButton(m_toolbar);
            m_add->setFixedHeight(50);
            m_add->setIcon(kit_icons::icon(QStringLiteral("add"), Qt::white, 20));
            m_add->setIconSize(QSize(20, 20));
            m_add->setFont(kit_style::font(11, QFont::DemiBold));
            m_add->setCursor(Qt::PointingHandCursor);
            m_add->setStyleSheet(kit_style::kitButtonSheet(8, QStringLiteral("0 12px"), false));
            CustomButton::pressOnEnter(m_add);
            connect(m_add, &QPushButton::clicked, this, [this] {
                if (m_onAdd)
                    m_onAdd();
            });
            line->addWidget(m_add, 2);
            // Must follow the creation of m_add, as setAddButtonText() does nothing while that is
            // null.
            setAddButtonText(addButtonText);
        }
        column->addWidget(m_toolbar);
        column->addSpacing(10);
    }

    auto *tableCard = new RaisedCard(content);
    // The card hugs the table; the space under a short table stays below the card.
    tableCard->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *inner = new QVBoxLayout(tableCard);
    inner->setContentsMargins(12, 12, 12, 14);
    // The last argument is the accent colour at a tenth of its opacity. The lambda is there
    // because setAlphaF() changes a colour in place and returns nothing, so a copy has to be
    // altered first.
    m_table = new CustomDataTable(headers, rows, TableTextStyle{kit_style::kAccentBlue, 10, 700},
                                  [] {
                                      QColor c = kit_style::kAccentBlue;
                                      c.setAlphaF(0.1);
                                      return c;
                                  }());
    m_sideways = new QScrollArea(tableCard);
    m_sideways->setFrameShape(QFrame::NoFrame);
    m_sideways->setWidgetResizable(true);
    m_sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is shown even when the table fits, so the height that fitSideways() reserves for it
    // is constant and the card does not jump as the width changes.
    m_sideways->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_sideways->setStyleSheet(kit_style::clearScrollAreaSheet());
    m_sideways->setWidget(m_table);
    m_sideways->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), which switches the widget's background filling on. Done
    // earlier, it would be undone and the table would paint over the white card. The same holds
    // for content further down.
    m_table->setAutoFillBackground(false);
    inner->addWidget(m_sideways);
    // A long list's rows grow taller once their cells are built: the card follows.
    m_table->installEventFilter(this);
    column->addWidget(tableCard);
    // Takes up the height left under a short table, together with the Maximum policy of the card.
    column->addStretch();
    // The layout of content is complete by now, as QScrollArea expects of a widget it is given.
    page->setWidget(content);
    content->setAutoFillBackground(false);
    connect(&Translator::instance(), &Translator::languageChanged, this, [this] { retranslate(); });
    retranslate();
    fitSideways();
}

// The area's height is fixed, so it would not follow a longer or shorter table by itself. That is
// why this method and the other row and header setters measure again after handing over their
// data.
void CustomTableViewScreen::setRows(const QList<QList<QWidget *>> &rows)
{
    m_table->setRows(rows);
    fitSideways();
}

void CustomTableViewScreen::setRowSource(int count, std::function<QList<QWidget *>(int row)> make)
{
    m_table->setRowSource(count, std::move(make));
    fitSideways();
}

void CustomTableViewScreen::setRowCells(int count, CustomDataTable::RowDescriber describe)
{
    m_table->setRowCells(count, std::move(describe));
    fitSideways();
}

void CustomTableViewScreen::appendRows(int count)
{
    m_table->appendRows(count);
    fitSideways();
}

void CustomTableViewScreen::setHeaders(const QList<QWidget *> &headers)
{
    m_table->setHeaders(headers);
    fitSideways();
}

// Does nothing on a screen without an add button. The text is also the accessible name, so both
// change together. It arrives translated, and retranslate() leaves it alone: after a switch of
// language the owner has to set it again.
void CustomTableViewScreen::setAddButtonText(const QString &text)
{
    if (!m_add)
        return;
    m_add->setText(text);
    m_add->setAccessibleName(text);
}

// Runs once from the constructor and again on each change of language. A screen without a search
// field has nothing to translate here.
void CustomTableViewScreen::retranslate()
{
    if (m_search) {
        m_search->setPlaceholderText(trKey("60"));
        m_search->setAccessibleName(trKey("60"));
    }
}

// A table that asks for 300 pixels with a bar of 14 gives a fixed height of 314. It needs both
// m_table and m_sideways, so nothing may call it before the constructor has made them.
void CustomTableViewScreen::fitSideways()
{
    // As tall as the table and its scroll bar: the page scrolls up and down, not the card.
    m_sideways->setFixedHeight(m_table->sizeHint().height() + m_sideways->horizontalScrollBar()->sizeHint().height());
}

// Fitting can itself resize the table and bring control back here. That settles, because setting
// the same fixed height again changes nothing. The event is passed on, so the table still handles
// its own resize.
bool CustomTableViewScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table && event->type() == QEvent::Resize)
        fitSideways();
    return QWidget::eventFilter(watched, event);
}

void CustomTableViewScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitSideways();
}
