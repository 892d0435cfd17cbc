/*
 * Puts the backup questions to the user and shows running work, using Qt dialogs. The questions
 * block: each builds its dialog, runs it through page_question::exec and returns the answer, where
 * a dismissed dialog gives nullopt, false or DetailsAction::None. Progress and spinner do not
 * block; they show a modal dialog and return a function that the caller must call to take it down.
 * The file choosers run under a page_question::Scope and drop the chosen path if the page was left
 * meanwhile. The helpers at the top give the dialogs a common look and parent their widgets to the
 * one passed in.
 */
#include "backup/ui/qt_backup_dialogs.h"

#include "backup/backup_progress_service.h"
#include "backup/backup_security_service.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/translator.h"
#include "platform/ui/page_question.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_backup.h"
#include "widget/general/spinner.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The fills of the dialog buttons; an empty one is the outlined button.
const char *kOrange = "#FB8C00";
const char *kRed = "#E53935";
const char *kBlue = "#1E88E5";
const char *kOutlined = "";

// Returns a dialog the caller must own; the callers here put it in a unique_ptr at once, so it is
// freed on each way out.
QDialog *dialog(QWidget *parent, const QString &title)
{
    auto *d = new QDialog(parent);
    // Qt must not delete the dialog on closing: the unique_ptr would then delete it a second time,
    // and the fields are still read after exec returns.
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    d->setWindowTitle(title);
    d->setLayoutDirection(Translator::instance().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    d->setStyleSheet(kit_style::backupDialogSheet());
    return d;
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    label->setFont(f);
    return label;
}

QPushButton *button(const QString &text, const char *fill, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    // The first character decides the style: a non-empty fill gives the filled button in that
    // color, an empty one the outlined button. The pointer is dereferenced, so it must not be
    // null.
    b->setStyleSheet(*fill ? kit_style::backupFilledButtonSheet(QString::fromLatin1(fill)) : kit_style::backupOutlinedButtonSheet());
    b->setAccessibleName(text);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Label on one side, grey value on the other.
QWidget *infoRow(const QString &label, const QString &value, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 2, 0, 2);
    h->addWidget(new QLabel(label, row));
    h->addStretch();
    auto *v = new QLabel(value, row);
    v->setStyleSheet(kit_style::tightColorSheet(QStringLiteral("#757575")));
    h->addWidget(v);
    return row;
}

// Grey label above the value.
QWidget *detailRow(const QString &label, const QString &value, bool isPath, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 4, 0, 4);
    v->setSpacing(2);
    auto *l = new QLabel(label, box);
    l->setStyleSheet(kit_style::smallTextSheet(QStringLiteral("#757575")));
    // AlignAbsolute stops Qt from mirroring the flag in a right-to-left layout; without it
    // AlignRight would turn into left there.
    l->setAlignment((Translator::instance().isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
    auto *value_ = new QLabel(value, box);
    value_->setWordWrap(true);
    value_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Values are often Latin (names, sizes, paths): keep them on the reading side.
    value_->setAlignment((Translator::instance().isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignTop);
    // Caps the value at four lines for a path and two for anything else, plus 4 pixels of slack.
    // With a line spacing of 16 that is 68 or 36 pixels.
    value_->setMaximumHeight(value_->fontMetrics().lineSpacing() * (isPath ? 4 : 2) + 4);
    v->addWidget(l);
    v->addWidget(value_);
    return box;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(kit_style::tightColorSheet(QStringLiteral("#E0E0E0")));
    return line;
}

// A dialog the user cannot close: no Escape, no close button.
class LockedDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    // QDialog answers the window's close request by calling reject(), and ignores the request if
    // the dialog is still visible afterwards. Doing nothing here therefore keeps it open; only
    // code that hides or deletes the dialog can end it.
    void reject() override {}
    void keyPressEvent(QKeyEvent *e) override
    {
        // Escape is dropped before QDialog can turn it into a reject(); the other keys keep their
        // normal handling.
        if (e->key() != Qt::Key_Escape)
            QDialog::keyPressEvent(e);
    }
};

} // namespace

// Returns nullopt when the dialog is dismissed. With isSetup the password is typed twice and must
// pass setupPasswordError first; otherwise the text comes back as typed, for the caller to verify.
// isRestore only adds a note under the fields.
std::optional<QString> QtBackupDialogs::askPassword(bool isRestore, bool isSetup)
{
    std::unique_ptr<QDialog> d(dialog(m_parent, trKey("1776")));
    auto *column = new QVBoxLayout(d.get());
    column->addWidget(heading(trKey("1776"), d.get()));
    // Appends a label and a hidden-text field to the column, so the order of the calls is the
    // order on screen.
    auto field = [&](const char *key) {
        auto *edit = new QLineEdit(d.get());
        edit->setEchoMode(QLineEdit::Password);
        edit->setPlaceholderText(trKey(key));
        edit->setAccessibleName(trKey(key));
        edit->setMinimumWidth(320);
        column->addWidget(new QLabel(trKey(key), d.get()));
        column->addWidget(edit);
        return edit;
    };
    QLineEdit *first = field("6");
    // Null outside setup. The handlers below touch it only when isSetup is true, which is what
    // keeps them from using a null pointer.
    QLineEdit *second = isSetup ? field("1777") : nullptr;
    if (isRestore) {
        auto *note = new QLabel(trKey("1788"), d.get());
        note->setStyleSheet(kit_style::smallTextSheet(QString::fromLatin1(kOrange)));
        column->addWidget(note);
    }
    auto *buttons = new QHBoxLayout;
    QPushButton *cancel = button(trKey("141"), kOutlined, d.get());
    QPushButton *ok = button(trKey("14"), kBlue, d.get());
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    // Shared by the OK button and Enter in the second field. On a setup error it shows the message
    // and returns without closing, so the user can correct the entry. The captures by reference
    // hold because exec blocks in this function while the handlers can run.
    auto accept = [&, dlg = d.get()] {
        if (isSetup) {
            if (const auto key = BackupDialogs::setupPasswordError(first->text(), second->text())) {
                CustomDefaultDialogs::error(trKey("105"), trKey(*key));
                return;
            }
        }
        dlg->accept();
    };
    QObject::connect(cancel, &QPushButton::clicked, d.get(), &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, d.get(), accept);
    // In setup, Enter moves on to the repeat field instead of finishing; otherwise it accepts, but
    // only once something has been typed.
    QObject::connect(first, &QLineEdit::returnPressed, d.get(), [&, dlg = d.get()] {
        if (isSetup)
            second->setFocus();
        else if (!first->text().isEmpty())
            dlg->accept();
    });
    if (second)
        QObject::connect(second, &QLineEdit::returnPressed, d.get(), accept);
    // Push buttons in a QDialog are auto-default, so Enter in a field could also click one of
    // them, on top of the returnPressed handlers above. Both are switched off to leave Enter to
    // those handlers.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    first->setFocus();
    if (page_question::exec(d.get()) != QDialog::Accepted)
        return std::nullopt;
    // The field belongs to the dialog, so its text is copied out before the unique_ptr destroys
    // both.
    return first->text();
}

// Asks before a restore and returns true only for the confirming button; cancelling or closing
// counts as no. Without a summary just the question is shown, with no figures.
bool QtBackupDialogs::confirmRestore(const std::optional<BackupSummary> &summary)
{
    std::unique_ptr<QDialog> d(dialog(m_parent, trKey("1713")));
    auto *column = new QVBoxLayout(d.get());
    column->addWidget(heading(trKey("1713"), d.get()));
    auto *scroll = new QScrollArea(d.get());
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *inner = new QVBoxLayout(content);
    auto *text = new QLabel(trKey("1714"), content);
    text->setWordWrap(true);
    inner->addWidget(text);
    if (summary) {
        inner->addWidget(divider(content));
        inner->addWidget(infoRow(trKey("1793"), QString::number(summary->totalRecords), content));
        inner->addWidget(infoRow(trKey("1794"), QString::number(summary->tables.size()), content));
        inner->addWidget(infoRow(trKey("1737"), summary->fileSizeFormatted(), content));
        inner->addWidget(infoRow(trKey("1795"), summary->version, content));
        // The encryption and compression rows appear only when they apply; there is no row saying
        // no.
        if (summary->encrypted)
            inner->addWidget(infoRow(trKey("1796"), trKey("16"), content));
        if (summary->compressed)
            inner->addWidget(infoRow(trKey("1797"), trKey("16"), content));
    }
    // Takes up the spare height, so a short list of rows stays at the top of the scroll area.
    inner->addStretch();
    scroll->setWidget(content);
    scroll->setMinimumSize(380, 180);
    column->addWidget(scroll);
    auto *buttons = new QHBoxLayout;
    QPushButton *cancel = button(trKey("141"), kOutlined, d.get());
    QPushButton *yes = button(trKey("1715"), kOrange, d.get());
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(yes);
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, d.get(), &QDialog::reject);
    QObject::connect(yes, &QPushButton::clicked, d.get(), &QDialog::accept);
    return page_question::exec(d.get()) == QDialog::Accepted;
}

bool QtBackupDialogs::confirm(const QString &title, const QString &message, const QString &yesText, bool danger)
{
    std::unique_ptr<QDialog> d(dialog(m_parent, title));
    auto *column = new QVBoxLayout(d.get());
    column->addWidget(heading(title, d.get()));
    auto *text = new QLabel(message, d.get());
    text->setWordWrap(true);
    text->setMinimumWidth(360);
    column->addWidget(text);
    auto *buttons = new QHBoxLayout;
    QPushButton *cancel = button(trKey("141"), kOutlined, d.get());
    // The danger flag changes nothing but the color of the confirming button, red instead of
    // orange; the result works the same way.
    QPushButton *yes = button(yesText, danger ? kRed : kOrange, d.get());
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(yes);
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, d.get(), &QDialog::reject);
    QObject::connect(yes, &QPushButton::clicked, d.get(), &QDialog::accept);
    return page_question::exec(d.get()) == QDialog::Accepted;
}

// Only the exact text "restore" selects the restore title and layout; any other operation is
// treated as a backup. The user cannot close this dialog, so the returned function has to be
// called on failure as well as on success.
std::function<void()> QtBackupDialogs::showProgress(const QString &operation)
{
    auto *d = new LockedDialog(m_parent);
    d->setWindowTitle(trKey(operation == QLatin1String("restore") ? "1798" : "1791"));
    d->setWindowFlags(d->windowFlags() & ~Qt::WindowCloseButtonHint);
    d->setLayoutDirection(Translator::instance().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    d->setStyleSheet(kit_style::whiteDialogSheet());
    auto *column = new QVBoxLayout(d);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(new Spinner(22, 3, d));
    titleRow->addWidget(heading(d->windowTitle(), d), 1);
    column->addLayout(titleRow);
    auto *bar = new QProgressBar(d);
    bar->setRange(0, 1000);
    bar->setTextVisible(false);
    bar->setMinimumWidth(360);
    auto *percent = heading(QString(), d);
    QFont pf = percent->font();
    pf.setPointSize(pf.pointSize() + 8);
    percent->setFont(pf);
    auto *status = new QLabel(d);
    status->setWordWrap(true);
    auto *elapsed = new QLabel(d);
    auto *remaining = new QLabel(d);
    for (QLabel *small : {elapsed, remaining})
        small->setStyleSheet(kit_style::smallTextSheet(QStringLiteral("#9E9E9E")));
    column->addWidget(bar);
    column->addWidget(percent, 0, Qt::AlignHCenter);
    column->addWidget(status);
    column->addWidget(elapsed);
    column->addWidget(remaining);
    // There is nothing to report yet, so only the spinner and title are visible until the first
    // progress signal arrives.
    for (QWidget *w : std::initializer_list<QWidget *>{bar, percent, status, elapsed, remaining})
        w->hide();
    const bool isBackup = operation != QLatin1String("restore");
    // The dialog is the context object, so the connection ends with it and a late signal cannot
    // reach deleted labels. The lambda copies the widget pointers, since it outlives this function
    // call.
    QObject::connect(&BackupProgressService::instance(), &BackupProgressService::progressed, d,
                     [=](const BackupProgress &p) {
                         // Scales the fraction to the bar's range of 1000: a progress of 0.5 sets
                         // 500.
                         bar->setValue(int(p.progress() * 1000));
                         percent->setText(p.progressPercentage());
                         // The engine writes its steps in Arabic; shown in the screen's language.
                         status->setText(backup_texts::shown(p.statusMessage()));
                         elapsed->setText(trKey("1792") + QStringLiteral(" : ") + backup_texts::shown(p.elapsedTimeText()));
                         remaining->setText(trKey("867") + QStringLiteral(" : ")
                                            + backup_texts::shown(p.estimatedTimeRemainingText()));
                         for (QWidget *w : std::initializer_list<QWidget *>{bar, percent, status})
                             w->show();
                         // The elapsed and remaining times are shown for a backup only; during a
                         // restore they stay hidden.
                         elapsed->setVisible(isBackup);
                         remaining->setVisible(isBackup);
                     });
    d->setModal(true);
    d->show();
    // Becomes null when the dialog is destroyed, for instance together with its parent, so calling
    // the returned function late or again does nothing. deleteLater() puts the deletion off to the
    // event loop, which lets the function be called from code still running in one of the dialog's
    // own events.
    QPointer<QDialog> guard(d);
    return [guard] {
        if (guard)
            guard->deleteLater();
    };
}

// Same contract as showProgress(): returns at once, blocks input to the windows behind it, and
// stays up until the returned function is called. It listens to no progress signal.
std::function<void()> QtBackupDialogs::showSpinner()
{
    auto *d = new LockedDialog(m_parent);
    d->setWindowFlags(d->windowFlags() & ~Qt::WindowCloseButtonHint);
    auto *column = new QVBoxLayout(d);
    column->addWidget(new Spinner(36, 4, d), 0, Qt::AlignCenter);
    d->setModal(true);
    d->show();
    QPointer<QDialog> guard(d);
    return [guard] {
        if (guard)
            guard->deleteLater();
    };
}

std::optional<QString> QtBackupDialogs::saveFile(const QString &title, const QString &suggestedName, const QString &extension)
{
    // The extension is given without its dot: "zip" becomes "(*.zip)".
    const QString filter = QStringLiteral("(*.%1)").arg(extension);
    // Has to be created before the chooser opens and live until it returns, because pageLeft() is
    // asked afterwards about that time.
    const page_question::Scope question;
    const QString path = QFileDialog::getSaveFileName(m_parent, title, paths::documents() + QLatin1Char('/') + suggestedName, filter,
                                                      nullptr, QFileDialog::DontUseNativeDialog);
    // An empty path means the user cancelled. A path chosen after the page was left is dropped
    // too, so the caller sees both cases as no answer.
    if (path.isEmpty() || question.pageLeft())
        return std::nullopt;
    return path;
}

std::optional<QString> QtBackupDialogs::openFile(const QString &title, const QStringList &extensions)
{
    // Extensions come without dots and end up in a single filter: "db" and "zip" give "(*.db
    // *.zip)", so both kinds are listed together.
    QStringList patterns;
    for (const QString &ext : extensions)
        patterns << QStringLiteral("*.") + ext;
    const page_question::Scope question;
    const QString path = QFileDialog::getOpenFileName(m_parent, title, paths::documents(),
                                                      QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'),
                                                      nullptr, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty() || question.pageLeft())
        return std::nullopt;
    return path;
}

// Shows the file's own data in any case, and one further block each for meta and summary when they
// are given. It only reports which button was pressed; carrying out the restore or export is left
// to the caller.
BackupDialogs::DetailsAction QtBackupDialogs::showDetails(const BackupInfo &info, const std::optional<BackupSummary> &summary,
                                                          const std::optional<Json> &meta)
{
    std::unique_ptr<QDialog> d(dialog(m_parent, trKey("1735")));
    d->setMinimumWidth(460);
    auto *outer = new QVBoxLayout(d.get());
    auto *scroll = new QScrollArea(d.get());
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    auto *header = new QHBoxLayout;
    auto *icon = new QLabel(content);
    icon->setPixmap(info.type == DatabaseType::mysql ? kit_icons::pixmap(QStringLiteral("globe"), 40, QColor(0x43, 0xA0, 0x47))
                                                     : kit_icons::pixmap(QStringLiteral("inventory"), 40, QColor(0x1E, 0x88, 0xE5)));
    header->addWidget(icon);
    header->addWidget(heading(trKey("1735"), content), 1);
    column->addLayout(header);
    column->addWidget(divider(content));
    column->addWidget(detailRow(trKey("1736"), info.fileName, false, content));
    column->addWidget(detailRow(trKey("1737"), info.formattedSize(), false, content));
    column->addWidget(detailRow(trKey("1738"), info.formattedDate(), false, content));
    column->addWidget(detailRow(trKey("1739"), trKey(info.type == DatabaseType::sqlite ? "1740" : "1741"), false, content));
    if (meta) {
        column->addWidget(divider(content));
        column->addWidget(heading(trKey("516"), content));
        // A missing key counts as false, so metadata without this entry is shown as not encrypted;
        // the compressed row below works alike.
        column->addWidget(detailRow(trKey("1796"), trKey(meta->value("encrypted", false) == true ? "16" : "17"), false, content));
        column->addWidget(detailRow(trKey("1797"), trKey(meta->value("compressed", false) == true ? "16" : "17"), false, content));
        const auto version = meta->find("version");
        // The end check must come before the dereference, and the type check before get(), which
        // throws on a value that is not a string. A missing or non-string version shows the
        // fallback text.
        column->addWidget(detailRow(trKey("1803"),
                                    version != meta->end() && version->is_string() ? QString::fromStdString(version->get<std::string>()) : trKey("457"),
                                    false, content));
        const auto hash = meta->find("hash");
        if (hash != meta->end() && hash->is_string()) {
            const QString h = QString::fromStdString(hash->get<std::string>());
            // Shortens the hash for display: 64 characters become the first 16 and three dots,
            // while 16 or fewer are shown whole.
            column->addWidget(detailRow(QStringLiteral("🔒 Hash"), h.size() > 16 ? h.left(16) + QStringLiteral("...") : h, false, content));
        }
    }
    if (summary) {
        column->addWidget(divider(content));
        column->addWidget(heading(trKey("1804"), content));
        column->addWidget(detailRow(trKey("1793"), QString::number(summary->totalRecords), false, content));
        column->addWidget(detailRow(trKey("1794"), QString::number(summary->tables.size()), false, content));
        if (!summary->tables.isEmpty()) {
            // Lists at most five names: seven tables give five names and three dots, exactly five
            // give no dots. The row above still shows the full count.
            QString names = summary->tables.mid(0, 5).join(QStringLiteral(", "));
            if (summary->tables.size() > 5)
                names += QStringLiteral("...");
            column->addWidget(detailRow(trKey("1805"), names, false, content));
        }
    }
    // Passing true for isPath allows four lines instead of two, as a full path tends to wrap.
    column->addWidget(detailRow(trKey("1742"), info.filePath, true, content));
    scroll->setWidget(content);
    outer->addWidget(scroll);
    auto *buttons = new QHBoxLayout;
    QPushButton *restore = button(trKey("1743"), kBlue, d.get());
    QPushButton *exportButton = button(trKey("1744"), kOutlined, d.get());
    buttons->addWidget(restore, 1);
    buttons->addWidget(exportButton, 1);
    outer->addLayout(buttons);
    // Stays None unless a button sets it, which covers closing the dialog by other means. The
    // button handlers write it through a reference before accepting, so it is settled when exec
    // returns and the exec result can be ignored.
    DetailsAction action = DetailsAction::None;
    QObject::connect(restore, &QPushButton::clicked, d.get(), [&, dlg = d.get()] { action = DetailsAction::Restore; dlg->accept(); });
    QObject::connect(exportButton, &QPushButton::clicked, d.get(), [&, dlg = d.get()] { action = DetailsAction::Export; dlg->accept(); });
    d->resize(480, 600);
    page_question::exec(d.get());
    return action;
}

bool QtBackupDialogs::openFolder(const QString &path)
{
    return paths::openWithDesktop(path);
}

void QtBackupDialogs::bottomSnackbar(const QString &title, const QString &message)
{
    // With no current Dialogs object the message is dropped silently, so nothing may depend on the
    // user having seen it.
    if (Dialogs *dialogs = Dialogs::current())
        dialogs->showSnackbar(QColor(0x32, 0x32, 0x32), title, message);
}
