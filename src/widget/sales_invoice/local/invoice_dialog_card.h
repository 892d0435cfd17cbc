#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class OverlayLayer;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The white rounded card of the invoice dialogs, shown over the window: a click beside
// it closes it without doing anything.
class InvoiceDialogCard : public QWidget {
    Q_OBJECT
public:
    explicit InvoiceDialogCard(int width, QWidget *parent = nullptr);

    // Opens the card over the context's window (else the active one).
    void open(QWidget *context);
    // Off: no dimmed barrier over the window, only the card and its shadow; opening and
    // closing then repaint the card's area alone. Set before open().
    void setBarrierShown(bool shown) { m_barrierShown = shown; }
    // On: closing only hides the card, and opening it again over the same window shows
    // it as it is, not rebuilt or restyled (a dialog opened for every scan).
    void setReusable(bool reusable) { m_reusable = reusable; }
    void close();
    bool isOpen() const;
    // Once open: the card closes when that screen leaves the window.
    void closeWith(QWidget *screen);
    // Sizes the card to its content again and centres it (after a part shows or hides).
    void relayout();

    // A row of a kit icon, the title and, when closable, a close button at its end.
    QWidget *titleRow(const QString &icon, const QString &title, const QColor &iconColor, bool closable);
    QVBoxLayout *body() const { return m_body; }
    QPushButton *closeButton() const { return m_close; }

    static QPushButton *textButton(const QString &text, const QColor &background, const QColor &foreground,
                                   QWidget *parent = nullptr);

    // The closing row at the end of the body: Cancel, which closes the card, and the
    // action button in its colour with white text.
    struct ActionRow {
        QPushButton *cancel;
        QPushButton *action;
    };
    ActionRow addActionRow(const QString &action, const QColor &background);

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QVBoxLayout *m_body;
    QPointer<OverlayLayer> m_layer;
    QPushButton *m_close = nullptr;
    bool m_barrierShown = true;
    bool m_reusable = false;
};
