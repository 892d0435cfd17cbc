#pragma once

#include "platform/ui/page.h"
#include "widget/general/main_layout_frame.h"

#include <memory>
#include <utility>

class LocalCashierClosureControllerImp;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// Closing the signed-in user's shift: the shift's sales and returns, the counted cash
// against the expected cash, and the close button. Online mode shows the same screen in
// its own frame over the server's shift.
class LocalCashierClosure : public Page {
    Q_OBJECT
public:
    explicit LocalCashierClosure(QWidget *parent = nullptr);

    LocalCashierClosureControllerImp *controller() const { return m_controller; }
    QLineEdit *openingField() const { return m_opening; }
    QLineEdit *actualField() const { return m_actual; }
    QPushButton *closeButton() const { return m_close; }
    QLabel *expectedLabel() const { return m_expected; }
    QLabel *differenceLabel() const { return m_difference; }

protected:
    // Registers a T, the shift of the mode (an existing registration wins), in the frame
    // `makeFrame` makes.
    template <class T>
    LocalCashierClosure(std::in_place_type_t<T>, MainLayoutFrame::Maker makeFrame, QWidget *parent) : Page(parent)
    {
        m_controller = bindController(std::make_unique<T>());
        build(makeFrame);
    }
    void retranslate() override;

private:
    void build(MainLayoutFrame::Maker makeFrame);
    void rebuild();
    void showFieldErrors();

    LocalCashierClosureControllerImp *m_controller = nullptr;
    MainLayoutFrame *m_frame = nullptr;
    QLabel *m_infoTitle = nullptr;
    QLabel *m_nameCaption = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_nameError = nullptr;
    QWidget *m_loadCard = nullptr;
    QLabel *m_loadTitle = nullptr;
    QLabel *m_loadLine = nullptr;
    QPushButton *m_load = nullptr;
    QWidget *m_summaryCard = nullptr;
    QLabel *m_openingCaption = nullptr;
    QLineEdit *m_opening = nullptr;
    QLabel *m_openingError = nullptr;
    QLabel *m_summaryTitle = nullptr;
    QLabel *m_period = nullptr;
    QGridLayout *m_figures = nullptr;
    QWidget *m_cashCard = nullptr;
    QLabel *m_cashTitle = nullptr;
    QLabel *m_actualCaption = nullptr;
    QLineEdit *m_actual = nullptr;
    QLabel *m_actualError = nullptr;
    QLabel *m_expectedCaption = nullptr;
    QLabel *m_expected = nullptr;
    QLabel *m_actualShownCaption = nullptr;
    QLabel *m_actualShown = nullptr;
    QLabel *m_differenceCaption = nullptr;
    QLabel *m_difference = nullptr;
    QLabel *m_notesCaption = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QPushButton *m_close = nullptr;
};

// "/onlineCashierClosure"
class OnlineCashierClosure : public LocalCashierClosure {
    Q_OBJECT
public:
    explicit OnlineCashierClosure(QWidget *parent = nullptr);
};
