#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QString>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

// The keyboard-wedge scanner of an invoice entry screen. A scanner types a code very fast
// and ends it with Enter; while the screen is shown every key that reaches its window is
// heard here, whatever control has the focus. A code typed at scanner speed is taken out
// of the focused field and handed to onScan; a person typing keeps their keys.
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
        // A code's first keys reach the focused control before they are known to be a
        // scanner's: burstStarts is told as the first key arrives, burstIsScan once the
        // keys are known to be a scanner's, to take back what they did.
        std::function<void()> burstStarts;
        std::function<void()> burstIsScan;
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
    // Milliseconds since the previous key event.
    qint64 gapSinceLastKey(const QKeyEvent *event, const QDateTime &now) const;
    qint64 sinceBurstStart(const QKeyEvent *event, const QDateTime &now) const;
    // Keys at scanner speed that no Enter followed were a person typing fast: what was
    // kept from the field goes back into it.
    void giveBackUnfinishedBurst();

    QWidget *m_screen;
    Hooks m_hooks;
    bool m_installed = false;
    QString m_buffer;
    QDateTime m_lastKeyTime;
    // The window system's time of the last key event and of the burst's first key, in
    // milliseconds; 0 when the event carried none.
    quint64 m_lastKeyStamp = 0;
    quint64 m_burstStartStamp = 0;
    // The field that had the focus when the current burst began, and its text then: a
    // scanned code is taken back out of it.
    QPointer<QLineEdit> m_burstField;
    QString m_burstFieldText;
    // Where the run's keys would have gone in it: the cursor, and the text they replace.
    int m_burstCursor = 0;
    int m_burstSelectionStart = -1;
    int m_burstSelectionLength = 0;
    QDateTime m_burstStart;
    int m_runStart = 0;           // where in the buffer the keys at scanner speed began
    bool m_scannerBurst = false;  // the buffer is being typed by a scanner
    bool m_scanned = false;       // the last key event belongs to a scan
    QTimer m_burstEnd;            // a burst without its Enter ends here
};
