#pragma once

#include "platform/ui/page.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/text_field_form.h"

#include <QVariantMap>

class QImage;
class HandlingDataView;
class LocalCompanyInfoFormController;
class LocalViewCompanyInfoControllerImp;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// "/localCompanyInfoView": the company record as cards, or the empty card with the add
// button.
class LocalCompanyInfoView : public Page {
    Q_OBJECT
public:
    explicit LocalCompanyInfoView(QWidget *parent = nullptr);
    LocalViewCompanyInfoControllerImp *controller() const { return m_controller; }

    // The logo enlarged, or the grey box with "357" when it cannot be shown.
    static void _showEnhancedLogoDialog(const QImage &picture, QWidget *context);

protected:
    // For a twin that binds its own controller and then builds.
    struct Unbuilt {};
    LocalCompanyInfoView(Unbuilt, QWidget *parent) : Page(parent) {}
    // The screen over the controller, in the frame of its mode.
    void build(LocalViewCompanyInfoControllerImp *controller, MainLayoutFrame::Maker makeFrame);
    void retranslate() override;

private:
    void rebuild();

    LocalViewCompanyInfoControllerImp *m_controller = nullptr;
    MainLayoutFrame *m_frame = nullptr;
    HandlingDataView *m_overlay = nullptr;
    QWidget *m_cards = nullptr;
    QVBoxLayout *m_cardsLayout = nullptr;
};

// The logo part of the company forms: drop zone or preview, the chooser's buttons and
// the logo's message.
class CompanyLogoSection : public QWidget {
    Q_OBJECT
public:
    explicit CompanyLogoSection(LocalCompanyInfoFormController *controller, QWidget *parent = nullptr);
    QPushButton *chooseButton() const { return m_choose; }
    QLabel *errorLabel() const { return m_error; }
    void refresh();

private:
    LocalCompanyInfoFormController *m_controller;
    QStackedWidget *m_box = nullptr;
    QLabel *m_preview = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_choose = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_view = nullptr;
};

// "/localCompanyInfoAdd" and "/localCompanyInfoEdit" (given {"companyInfoModel": …}).
class LocalCompanyInfoFormPage : public Page {
    Q_OBJECT
public:
    LocalCompanyInfoFormController *controller() const { return m_controller; }
    FormScreenBase *form() const { return m_form; }
    CompanyLogoSection *logoSection() const { return m_logo; }

protected:
    explicit LocalCompanyInfoFormPage(QWidget *parent = nullptr) : Page(parent) {}
    // The form screen of the page's mode.
    void build(LocalCompanyInfoFormController *controller, TextFieldForm makeForm);

private:
    LocalCompanyInfoFormController *m_controller = nullptr;
    FormScreenBase *m_form = nullptr;
    CompanyLogoSection *m_logo = nullptr;
};

class LocalCompanyInfoAdd : public LocalCompanyInfoFormPage {
    Q_OBJECT
public:
    explicit LocalCompanyInfoAdd(QWidget *parent = nullptr);
};

class LocalCompanyInfoEdit : public LocalCompanyInfoFormPage {
    Q_OBJECT
public:
    explicit LocalCompanyInfoEdit(const QVariantMap &arguments, QWidget *parent = nullptr);
};
