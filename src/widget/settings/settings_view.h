#pragma once

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class PrintingSettingsController;
class QScrollArea;
class QVBoxLayout;

// The body of the settings screen of both modes. Every drawing reads the options from
// the settings store again; a switch writes its key at once and has the whole
// application redrawn; the printing options live in the printing controller until Save.
// Rebuilds are queued, so a control is never deleted inside its own signal.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    SettingsView(PrintingSettingsController *printing, QWidget *parent = nullptr);
    ~SettingsView() override;

    // Draws the content again on the next turn of the event loop (once however often asked).
    void scheduleRebuild();
    void rebuildNow();

    // The printer types and paper sizes the printing section offers, stored as written.
    static QStringList printerTypes();
    static QStringList paperSizes();
    // Side by side over 1200; margin 24 over 600, else 16.
    static bool sideBySide(int width) { return width > 1200; }
    static int margin(int width) { return width > 600 ? 24 : 16; }

    // Whether the general and printing sections stand side by side now.
    bool showsSideBySide() const { return m_sideBySide; }
    int shownMargin() const { return m_margin; }
    // Whether the e-invoicing settings are being read for the status section.
    bool readingEInvoicing() const { return m_zatcaReading; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildContent();
    QWidget *buildHeader();
    QWidget *buildGeneralSection();
    QWidget *buildPrintingSection();
    QWidget *buildBluetoothSection();
    QWidget *buildOtherSection();
    QWidget *buildSingleSwitchSection(const QString &key, const QString &sectionIcon, const QString &rowIcon,
                                      const char *sectionAr, const char *sectionEn, const char *titleAr,
                                      const char *titleEn, const char *subtitleAr, const char *subtitleEn);
    QWidget *buildStockSection();
    QWidget *buildLinkZatcaSection();
    QWidget *buildZatcaSection();
    // Reads the e-invoicing settings on the database worker for the status section.
    QCoro::Task<> readEInvoicing();
    QWidget *buildSaveButton();

    QWidget *section(const QString &icon, const QString &title, const QList<QWidget *> &rows,
                     const QString &name);
    QWidget *optionSwitch(const QString &key, const QString &icon, const QString &title, const QString &subtitle);
    QWidget *switchRow(const QString &icon, const QString &title, const QString &subtitle, bool value,
                       std::function<void(bool)> onChanged, const QString &name);
    QWidget *dropdown(const QString &icon, const QString &title, const QStringList &choices, const QString &current,
                      std::function<void(const QString &)> onChanged, const QString &name);
    QWidget *counter(const QString &title, qint64 value, std::function<void()> minus, std::function<void()> plus,
                     const QString &name);
    QWidget *actionButton(const QString &text, std::function<void()> onPressed, const QString &name);

    void writeOption(const QString &key, bool value);
    void showNegativeStockWarning();
    std::function<void()> showConnecting(const QString &text);

    QPointer<PrintingSettingsController> m_printing;
    struct ZatcaStatus;   // what the last read of the e-invoicing settings said
    std::unique_ptr<ZatcaStatus> m_zatca;
    QScrollArea *m_scroll;
    QPointer<QWidget> m_content;
    bool m_pending = false;
    bool m_zatcaReading = false;
    bool m_sideBySide = false;
    int m_margin = 16;
};
