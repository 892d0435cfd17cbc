#pragma once

#include <QComboBox>
#include <QPointer>

#include <functional>

class LocalAddItemsControllerImp;

// The unit drop-down of the sales line dialogs. It shows and writes the chosen unit of
// the shared item form controller, names every unit in the current language, and tells
// the dialog which unit was picked so that it can take that unit's price.
class CustomLocalSalesChoseUnits : public QComboBox {
    Q_OBJECT
public:
    explicit CustomLocalSalesChoseUnits(std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);

    // Reads the units and the chosen unit again.
    void refresh();

private:
    std::function<void(const QString &)> m_onChanged;
    QPointer<LocalAddItemsControllerImp> m_form;
    bool m_filling = false;
};
