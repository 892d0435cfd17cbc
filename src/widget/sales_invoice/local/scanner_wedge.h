#pragma once

#include "platform/scan_pace.h"
#include "platform/ui/held_keys.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QLineEdit;
class QWidget;

// The keyboard-wedge scanner of an invoice entry screen. A scanner types a code very fast
// and ends it with Enter; while the screen is shown every key that reaches its window is
// heard here, whatever control has the focus. A code is at least three characters, each
// pressed within a scanner's pace of the one before, and Enter at that pace: it is taken
// out of the focused control and handed to onScan. Every other key is the control's: a
// person typing keeps their keys, however quick, however long held.
class ScannerWedge : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // The area whose own line edits take scans themselves (the barcode cart), or null.
        std::function<QWidget *()> ownScanArea;
        std::function<void(const QString &code)> onScan;
        // Whether the focused control takes scans itself; unset: any line edit of the
        // area does.
        std::function<bool(const QWidget *focus)> takesOwnScans;
        // Whether keys typed with that focus (null: none) are heard at all; unset: all are.
        // The focus handed to the hooks is the control the window gives its keys to,
        // active or not.
        std::function<bool(const QWidget *focus)> hears;
        // A code's keys reach the focused control before they are known to be a scanner's:
        // burstStarts is told as a run of keys that may be one begins, burstIsScan at its
        // Enter, to take back what they did.
        std::function<void()> burstStarts;
        std::function<void()> burstIsScan;
        // The fewest characters a code has (an invoice number may be a single digit).
        int shortestCode = scan_pace::kCodeMinLength;
    };

    ScannerWedge(QWidget *screen, Hooks hooks);
    ~ScannerWedge() override;

    // Listens while on (the screen is shown).
    void setActive(bool on);
    // One key event, down or up, as the screen received it.
    void handleKey(QKeyEvent *event);
    QString buffer() const { return m_buffer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *keyTarget() const;
    bool targetIsOwnScanField() const;
    // Milliseconds from the key event stamped `stamp` (or at `time`) to this one.
    static qint64 gapSince(const QKeyEvent *event, const QDateTime &now, quint64 stamp, const QDateTime &time);
    void takeBackRun();
    void giveBackHeld();
    void endRun();

    QWidget *m_screen;
    Hooks m_hooks;
    bool m_installed = false;
    QString m_buffer;
    // The last key event of any kind and the last press, by the clock and by the window
    // system's stamp in milliseconds (0 when the event carried none).
    QDateTime m_lastKeyTime;
    quint64 m_lastKeyStamp = 0;
    QDateTime m_lastPressTime;
    quint64 m_lastPressStamp = 0;
    // How many characters in a row, up to the last, came at a scanner's pace, and the field
    // that had the focus when they began with its text then: a code is taken back out of it.
    int m_runLength = 0;
    QPointer<QLineEdit> m_runField;
    QString m_runFieldText;
    // The keys of a run past its first characters, kept from their control until the run
    // shows whose it is; given back when no Enter follows at a scanner's pace.
    HeldKeys m_held;
    static bool s_givingBack;     // keys given back are heard by no scanner
    bool m_scanned = false;       // the last key event belongs to a scan
};
