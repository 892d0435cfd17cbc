/*
 * Shows the counts, total size, dates and shares of the backups as one card that is deleted and
 * built again at each update from the controller. The constructor looks the controller up once,
 * and rebuild() then reads its statistics afresh: without a controller or statistics the card
 * holds a spinner, otherwise a header, six figures, the date range and two ratio bars. The widget
 * helpers parent what they make to the widget they are given, so deleting the card frees it all.
 */
#include "backup/ui/backup_statistics_widget.h"

#include "backup/backup_controller.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_backup.h"
#include "widget/general/spinner.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Writes day, month and year without leading zeros and regardless of locale: the third of May
// starts as 3/5/.
QString shortDate(const QDateTime &t)
{
    return QStringLiteral("%1/%2/%3").arg(t.date().day()).arg(t.date().month()).arg(t.date().year());
}

QWidget *figure(const QString &label, const QString &value, const QColor &color, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setStyleSheet(kit_style::backupFigureSheet(color));
    auto *v = new QVBoxLayout(card);
    auto *l = new QLabel(label, card);
    l->setStyleSheet(kit_style::smallTextSheet(QStringLiteral("#616161")) + kit_style::tightClearSheet());
    auto *n = new QLabel(value, card);
    n->setStyleSheet(kit_style::backupFigureValueSheet(color));
    // Joins the label to the value, so that a screen reader landing on the number also says what
    // it counts.
    n->setAccessibleName(label + QStringLiteral(": ") + value);
    v->addWidget(l);
    v->addWidget(n);
    return card;
}

QWidget *ratio(const QString &label, double value, const QColor &color, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 4, 0, 4);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(label, box));
    row->addStretch();
    auto *percent = new QLabel(QString::number(qRound(value * 100)) + QLatin1Char('%'), box);
    percent->setStyleSheet(kit_style::weightedTextSheet(color));
    row->addWidget(percent);
    v->addLayout(row);
    auto *bar = new QProgressBar(box);
    bar->setRange(0, 1000);
    // The bar counts in thousandths, so a value of 0.25 sets 250 while the label reads 25%. The
    // cap matters because QProgressBar ignores a value outside its range instead of clamping it.
    bar->setValue(int(std::min(1.0, value) * 1000));
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    bar->setStyleSheet(kit_style::thinProgressBarSheet(color));
    v->addWidget(bar);
    return box;
}

QFrame *line(QWidget *parent)
{
    auto *l = new QFrame(parent);
    l->setFrameShape(QFrame::HLine);
    l->setStyleSheet(kit_style::tightColorSheet(QStringLiteral("#E0E0E0")));
    return l;
}

} // namespace

BackupStatisticsWidget::BackupStatisticsWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("backupStatistics"));
    m_controller = Registry::instance().find<BackupController>();
    m_column = new QVBoxLayout(this);
    if (m_controller)
        connect(m_controller, &Controller::updated, this, [this] { rebuild(); });
    // The signal reports later updates only, so the first card has to be built here.
    rebuild();
}

void BackupStatisticsWidget::rebuild()
{
    // Read again at each rebuild, so a changed language direction takes effect with the next card.
    setLayoutDirection(Translator::instance().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    // takeAt() removes the layout item but leaves its widget alive under this parent, so both are
    // deleted. It returns null once the layout is empty, which ends the loop.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("statsCard"));
    card->setStyleSheet(kit_style::whiteCardSheet(QStringLiteral("statsCard"), 10));
    auto *v = new QVBoxLayout(card);
    m_column->addWidget(card);
    // The early return also guards the dereference of the statistics just below.
    if (!m_controller || !m_controller->statistics) {
        v->addWidget(new Spinner(32, 4, card), 0, Qt::AlignCenter);
        return;
    }
    const BackupStatistics &s = *m_controller->statistics;
    auto *head = new QHBoxLayout;
    auto *icon = new QLabel(card);
    icon->setPixmap(kit_icons::pixmap(QStringLiteral("chart"), 22, QColor(0x1E, 0x88, 0xE5)));
    head->addWidget(icon);
    auto *title = new QLabel(trKey("1785"), card);
    title->setStyleSheet(kit_style::boldSizeSheet(15));
    head->addWidget(title, 1);
    v->addLayout(head);
    v->addWidget(line(card));
    auto *grid = new QGridLayout;
    grid->addWidget(figure(trKey("1830"), QString::number(s.totalBackups), QColor(0x1E, 0x88, 0xE5), card), 0, 0);
    grid->addWidget(figure(trKey("1831"), s.totalSizeFormatted(), QColor(0x43, 0xA0, 0x47), card), 0, 1);
    grid->addWidget(figure(trKey("1796"), QString::number(s.encryptedCount), QColor(0xFB, 0x8C, 0x00), card), 1, 0);
    grid->addWidget(figure(trKey("1797"), QString::number(s.compressedCount), QColor(0x8E, 0x24, 0xAA), card), 1, 1);
    grid->addWidget(figure(QStringLiteral("SQLite"), QString::number(s.sqliteCount), QColor(0x03, 0x9B, 0xE5), card), 2, 0);
    grid->addWidget(figure(QStringLiteral("MySQL"), QString::number(s.mysqlCount), QColor(0x7C, 0xB3, 0x42), card), 2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    v->addLayout(grid);
    // Both dates are dereferenced in this block, so it appears only when both exist; one alone
    // shows neither row.
    if (s.oldestBackup && s.newestBackup) {
        v->addWidget(line(card));
        for (const auto &[key, when] : {std::pair{"1832", *s.oldestBackup}, std::pair{"1833", *s.newestBackup}}) {
            auto *row = new QHBoxLayout;
            row->addWidget(new QLabel(trKey(key), card));
            row->addStretch();
            row->addWidget(new QLabel(shortDate(when), card));
            v->addLayout(row);
        }
    }
    v->addWidget(line(card));
    // The conversion to double makes the divisions below fractional: 3 encrypted of 4 gives 0.75,
    // where integers would give 0. A total of zero yields a ratio of 0 instead of a division by
    // zero.
    const double total = double(s.totalBackups);
    v->addWidget(ratio(trKey("1834"), total > 0 ? s.encryptedCount / total : 0, QColor(0xFB, 0x8C, 0x00), card));
    v->addWidget(ratio(trKey("1835"), total > 0 ? s.compressedCount / total : 0, QColor(0x8E, 0x24, 0xAA), card));
}
