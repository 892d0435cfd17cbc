#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class Controller;
class LocalAddItemsControllerImp;
class LocalItemFormBase;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The item add form of either mode as the quick add-item dialog uses it.
class QuickAddForm {
public:
    QuickAddForm() = default;
    QuickAddForm(LocalAddItemsControllerImp *form);

    explicit operator bool() const { return !m_owner.isNull(); }
    LocalItemFormBase *operator->() const { return m_fields; }
    Controller *controller() const { return m_owner.data(); }

    bool &autoGenerate() const { return *m_autoGenerate; }
    std::optional<QString> &generated() const { return *m_generated; }
    bool saving() const { return *m_saving; }
    QString generate() const { return m_generate(); }
    void toggle(bool on) const { m_toggle(on); }
    // Saves the item without leaving the sale (addItems(false)).
    void save() const { m_save(); }

private:
    QPointer<Controller> m_owner;
    LocalItemFormBase *m_fields = nullptr;
    bool *m_autoGenerate = nullptr;
    std::optional<QString> *m_generated = nullptr;
    bool *m_saving = nullptr;
    std::function<QString()> m_generate;
    std::function<void(bool)> m_toggle;
    std::function<void()> m_save;
};

// The quick add-item dialog of the sales screen: a new catalogue item made without
// leaving the sale. Every field belongs to the item form controller of the screen's mode
// (the shop's database, or the server), which also saves the item (and closes this dialog
// when it has).
class LocalQuickAddItemDialog : public QDialog {
    Q_OBJECT
public:
    explicit LocalQuickAddItemDialog(QuickAddForm form, QWidget *parent = nullptr);

    // Opens the dialog over the parent's window and returns at once, on the Online item
    // form when the sales screen lists the server's items.
    static LocalQuickAddItemDialog *open(QWidget *parent);
    // The same on the given item form (the purchase screen's mode hands in its own).
    static LocalQuickAddItemDialog *open(QWidget *parent, LocalAddItemsControllerImp *form);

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

    QuickAddForm m_form;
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
