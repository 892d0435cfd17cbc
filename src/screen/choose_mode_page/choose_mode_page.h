#pragma once

#include "dynamic_currency_image/country_currency_model.h"
#include "platform/ui/page.h"

#include <QStyle>

#include <functional>
#include <optional>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QVariantAnimation;

// A cover of one colour over a page, from opaque to clear as it fades the page in.
class FadeCover : public QWidget {
    Q_OBJECT
public:
    FadeCover(const QColor &colour, QWidget *parent);
    void setCover(double opacity);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
    double m_opacity = 1.0;
};

// The first-start screen: interface language, country and currency sign, the currency
// icon file and the working mode (Local, or Online with the server address).
class ChooseModePage : public Page {
    Q_OBJECT
public:
    explicit ChooseModePage(QWidget *parent = nullptr);
    ~ChooseModePage() override;

    // The file chooser of the currency icon; tests answer a path (empty: cancelled).
    using FilePicker = std::function<QString(QWidget *parent)>;
    static void setFilePicker(FilePicker picker);

    // What a tap does, reachable for tests and the keyboard alike.
    void tapLocalCard();
    void tapOnlineCard();
    void pickCurrencyImage();
    void showCountrySelector();
    void showCurrencyInfo();
    // "Save & Continue" of the address dialog.
    void saveAndContinue();

    QDialog *addressDialog() const { return m_addressDialog; }
    QLineEdit *addressField() const { return m_addressField; }
    QLabel *addressError() const { return m_addressError; }
    QDialog *countrySheet() const { return m_countrySheet; }
    QDialog *infoDialog() const { return m_infoDialog; }
    QPushButton *countryButton() const { return m_countryButton; }
    QString toastText() const;
    QString savedAddress() const { return m_apiUrl; }
    bool savedAddressFlag() const { return m_savedFlag; }

protected:
    void retranslate() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildLanguageSection();
    QWidget *buildCountryRow();
    QWidget *buildModeSelection();
    QPushButton *buildModeCard(const QColor &colour, QStyle::StandardPixmap icon, const QString &titleKey,
                               const QString &subtitleKey, std::function<void()> onTap);
    void loadSavedApiUrl();
    void refreshCountry();
    void saveSelectedCountry(const CountryCurrency &country);
    void showToast(const QString &title, const QString &message);
    void openLogin(const QString &route);

    QString m_apiUrl;
    bool m_savedFlag = false;
    FadeCover *m_fade = nullptr;
    QVariantAnimation *m_fadeIn = nullptr;

    QLabel *m_languageLabel = nullptr;
    QPushButton *m_arabicButton = nullptr;
    QPushButton *m_englishButton = nullptr;
    QPushButton *m_countryButton = nullptr;
    QPushButton *m_infoButton = nullptr;
    QLabel *m_signBox = nullptr;
    QLabel *m_panelTitle = nullptr;
    QLabel *m_warning = nullptr;
    struct CardTexts {
        QPushButton *card;
        QLabel *title;
        QLabel *subtitle;
        QLabel *select;
        QString titleKey, subtitleKey;
    };
    QList<CardTexts> m_cards;

    QDialog *m_addressDialog = nullptr;
    QLineEdit *m_addressField = nullptr;
    QLabel *m_addressError = nullptr;
    QDialog *m_countrySheet = nullptr;
    QDialog *m_infoDialog = nullptr;
    QWidget *m_toast = nullptr;
    QLabel *m_toastText = nullptr;
};
