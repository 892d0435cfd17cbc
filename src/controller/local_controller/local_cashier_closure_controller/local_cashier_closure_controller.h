#pragma once

#include "controller/form_controls.h"
#include "controller/local_controller/local_cashier_closure_controller/cashier_closure_backend.h"
#include "core/class/status_request.h"
#include "platform/controller.h"
#include "platform/json.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

class MyServices;

// The signed-in user's shift: its summary as its store gives it, the counted cash against
// the expected cash, and the one closing that claims the shift. The store is the
// station's database unless another backend is given (Online: the business server).
class LocalCashierClosureControllerImp : public Controller {
    Q_OBJECT
public:
    LocalCashierClosureControllerImp();
    explicit LocalCashierClosureControllerImp(std::unique_ptr<CashierClosureBackend> backend);
    CashierClosureBackend &backend() const { return *m_backend; }

    void onInit() override;
    void onClose() override;

    QCoro::Task<void> getCashierSummary();
    // Refreshes the summary, asks the cashier to confirm the figures as they now stand and
    // closes the shift. The screen's close button runs it.
    QCoro::Task<void> requestClosing();
    // Validates and writes the closing (no question asked). A shift closed from this
    // screen is never closed a second time from it.
    QCoro::Task<void> closeCashierAccount();

    double getExpectedCash() const;
    double getCashDifference() const;
    double actualCash() const;
    // The figure of one summary kind ("cash_sales", ...): its total and its count.
    double totalOf(const char *kind) const;
    QString countOf(const char *kind) const;

    static double safeToDouble(const Json &value);
    // The branch name handed to the report; none in Local mode.
    QString branchName() const { return m_backend->branchName(); }
    static QString validateCashierName(const QString &text);
    static QString validateOpeningBalance(const QString &text);
    static QString validateActualCash(const QString &text);
    // The number a money field holds, or nothing when it does not read as one.
    static std::optional<double> parseAmount(const QString &text);

    void updateOpeningBalance(const QString &) { update(); }
    void updateActualCash(const QString &) { update(); }
    void updateNotes(const QString &) { update(); }

    TextController *cashierNameController = nullptr;
    TextController *openingBalanceController = nullptr;
    TextController *actualCashController = nullptr;
    TextController *notesController = nullptr;

    StatusRequest summaryStatusRequest = StatusRequest::none;
    StatusRequest closeStatusRequest = StatusRequest::none;
    Json summaryData = Json::object();
    bool isSummaryLoaded = false;
    // The closing written from this screen; 0 while none.
    qint64 closedId = 0;
    // A closing was written, or sent without a readable answer: this screen never sends
    // another one.
    bool closingLocked = false;

Q_SIGNALS:
    // The fields failed their checks; the screen shows each field's message.
    void validationFailed();

protected:
    MyServices *m_services = nullptr;

private:
    bool fieldsValid();
    // Shows the backend's refusal, if any; true when refused.
    bool refused() const;
    // The checks before a closing: none running or done, the fields valid, the summary
    // read and the backend willing. A failed check is shown.
    bool mayClose();

    std::unique_ptr<CashierClosureBackend> m_backend;
};
