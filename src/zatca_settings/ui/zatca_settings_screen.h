#pragma once

#include "platform/ui/page.h"
#include "zatca_settings/zatca_settings.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QPointer>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

// Enrolment with the tax authority's e-invoicing gateway in four steps: company data,
// the certificate signing request, the compliance certificate (one-time password) and
// the activation of production reporting. Keeps its state itself and registers no
// controller; its store and gateway client are its own.
class ZatcaSettingsScreen : public Page {
    Q_OBJECT
public:
    explicit ZatcaSettingsScreen(QWidget *parent = nullptr);
    ~ZatcaSettingsScreen() override;

    int currentStep() const { return m_step; }
    bool isBusy() const { return m_busy; }
    const ZatcaSettings &record() const;
    // The activation dialog while it is open.
    QDialog *activationDialog() const { return m_dialog; }

    // Whether the stored settings could not be read (the steps are not offered then).
    bool loadFailed() const { return m_loadFailed; }

    // Shorter gateway limits (tests).
    void setGatewayTimeouts(std::chrono::milliseconds connectionTest, std::chrono::milliseconds call);

    // The actions of the steps, as the buttons run them.
    void saveSettings();
    void generateCSR();
    void getComplianceCSID();
    void testConnection();
    void activateProduction();
    void onStepContinue();

Q_SIGNALS:
    // An action has ended (its message shown), successfully or not.
    void actionFinished();

protected:
    void retranslate() override;

public:
    struct State;

private:
    struct Field {
        QString key;          // label key; empty for the fixed English label
        QString fixedLabel;
        QString accessibleKey;   // the spoken name of a fixed label, in the current language
        QString hint;         // a fixed hint
        QString hintKey;      // or the key of one
        QLineEdit *edit = nullptr;
        QLabel *label = nullptr;
        QLabel *error = nullptr;
    };

    void loadSettings();
    void buildTitleBar(QVBoxLayout *outer);
    QWidget *buildCompanyInfoForm();
    QWidget *buildCertificateForm();
    QWidget *buildComplianceForm();
    QWidget *buildActivationForm();
    // A form's column, opened by its section header.
    QVBoxLayout *startForm(QWidget *form, const QColor &color, const QString &iconMark, const QString &key);
    // A step's coloured push button with an icon, its text kept in the current language.
    QPushButton *buildActionButton(QWidget *parent, const QString &objectName, const QString &style,
                                   const QString &iconMark, const QColor &iconColor, const QString &key,
                                   void (ZatcaSettingsScreen::*action)());
    QWidget *buildTextField(Field &field, const QString &iconMark, bool hidden = false);
    QWidget *buildSectionHeader(const QColor &color, const QString &iconMark, const QString &key);
    QWidget *buildInfoRow(QLabel **label, QLabel **value);
    QWidget *buildStep(const QString &number, const QString &key);
    QLabel *keyed(QLabel *label, const QString &key);

    bool validateCompanyForm();
    void copyFieldsIntoRecord();
    void setBusy(bool busy);
    void refresh();
    void showSuccessDialog();
    void finishAction();

    // The gateway steps; they keep the state alive and touch the screen only while it
    // is still there.
    static QCoro::Task<> readSettings(std::shared_ptr<State> state, QPointer<ZatcaSettingsScreen> screen);
    // Stores the record on the database worker, then says how it went; nextStep (when not
    // negative) is the step shown once it is stored.
    static QCoro::Task<> runStore(std::shared_ptr<State> state, QPointer<ZatcaSettingsScreen> screen,
                                  const char *successKey, const char *failureKey, int nextStep);
    static QCoro::Task<> runCompliance(std::shared_ptr<State> state, QPointer<ZatcaSettingsScreen> screen);
    static QCoro::Task<> runConnectionTest(std::shared_ptr<State> state, QPointer<ZatcaSettingsScreen> screen);
    static QCoro::Task<> runActivation(std::shared_ptr<State> state, QPointer<ZatcaSettingsScreen> screen);

    std::shared_ptr<State> m_state;
    bool m_busy = false;
    bool m_loadFailed = false;
    std::exception_ptr m_loadFault;   // why the stored settings could not be read
    int m_step = 0;

    std::vector<Field> m_company;   // the eight company fields, in record order
    Field m_otp;

    QPushButton *m_back = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_history = nullptr;
    QStackedWidget *m_body = nullptr;
    QLabel *m_processingText = nullptr;
    QLabel *m_loadError = nullptr;
    QPushButton *m_readAgain = nullptr;

    struct StepHeader {
        QLabel *circle = nullptr;
        QLabel *title = nullptr;
        QLabel *subtitle = nullptr;
    };
    std::vector<StepHeader> m_headers;
    QStackedWidget *m_steps = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;

    // Step 2.
    QWidget *m_noCsr = nullptr;
    QWidget *m_hasCsr = nullptr;
    QLabel *m_csrText = nullptr;
    // Step 3.
    QWidget *m_certificateBox = nullptr;
    QLabel *m_expiryValue = nullptr;
    // Step 4.
    QFrame *m_switchFrame = nullptr;
    QCheckBox *m_production = nullptr;
    QPushButton *m_activate = nullptr;
    QWidget *m_activeCard = nullptr;
    QLabel *m_syncText = nullptr;

    QPointer<QDialog> m_dialog;
    std::vector<std::function<void()>> m_texts;
};
