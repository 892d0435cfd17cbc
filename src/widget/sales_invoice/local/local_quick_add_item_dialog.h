#pragma once

#include <QDialog>
#include <QPointer>

class LocalAddItemsControllerImp;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The quick add-item dialog of the sales screen: a new catalogue item made without
// leaving the sale. Every field belongs to the shared item form controller, which also
// saves the item (and closes this dialog when it has).
class LocalQuickAddItemDialog : public QDialog {
    Q_OBJECT
public:
    explicit LocalQuickAddItemDialog(LocalAddItemsControllerImp *form, QWidget *parent = nullptr);

    // Opens the dialog over the parent's window and returns at once.
    static LocalQuickAddItemDialog *open(QWidget *parent);

    QComboBox *categoryBox() const { return m_category; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLineEdit *barcodeField() const { return m_barcode; }
    QCheckBox *autoGenerateSwitch() const { return m_auto; }
    QWidget *unitsSection() const { return m_unitsSection; }
    QWidget *addonsSection() const { return m_addonsSection; }
    QWidget *barcodeSection() const { return m_barcodeSection; }
    QWidget *imageSection() const { return m_imageSection; }

private:
    QWidget *section(const QString &icon, const QString &title, QWidget *content);
    void refresh();
    void rebuildUnits();
    void rebuildAddons();

    QPointer<LocalAddItemsControllerImp> m_form;
    QComboBox *m_category = nullptr;
    QWidget *m_unitsSection = nullptr;
    QVBoxLayout *m_unitCards = nullptr;
    QWidget *m_addonsSection = nullptr;
    QVBoxLayout *m_addonCards = nullptr;
    QLabel *m_addonCount = nullptr;
    QWidget *m_barcodeSection = nullptr;
    QLineEdit *m_barcode = nullptr;
    QCheckBox *m_auto = nullptr;
    QLabel *m_generated = nullptr;
    QWidget *m_imageSection = nullptr;
    QLabel *m_preview = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_cancel = nullptr;
    size_t m_unitRowsShown = size_t(-1);
    size_t m_addonRowsShown = size_t(-1);
};
