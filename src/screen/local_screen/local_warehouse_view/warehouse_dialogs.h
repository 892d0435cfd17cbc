/*
 * Declares a base dialog that holds the frame, the save button and the busy lock, and the forms
 * for a category, an item and a voucher built on it. A form fills body() in its constructor and
 * implements save(), which ends in finish(). The accessors hand out widgets that the dialog itself
 * owns.
 */
#pragma once

#include "data/model/warehouse_item_model.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QPointer>

#include <optional>
#include <vector>

class LocalWarehouseController;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

// The warehouse's dialogs. Each closes once its save was stored and stays open with what
// was typed when the save is refused.
class WarehouseDialog : public QDialog {
    Q_OBJECT
public:
    QPushButton *saveButton() const { return m_save; }
    // Sends the form's values to the controller. It is public, so a direct call also works, but
    // that goes past the m_busy test.
    virtual void save() = 0;

protected:
    WarehouseDialog(LocalWarehouseController *controller, const QString &title, const QColor &colour, QWidget *parent);
    // Runs the write; closes the dialog when it answers true.
    void finish(QCoro::Task<bool> writing);
    QVBoxLayout *body() const { return m_body; }
    void setSaveText(const QString &text, const QColor &colour);

    // Turns null when the controller is destroyed first, which is why each save() tests it.
    QPointer<LocalWarehouseController> m_controller;

private:
    QVBoxLayout *m_body = nullptr;
    QPushButton *m_save = nullptr;
    // True from the start of a write until its answer.
    bool m_busy = false;
};

class WarehouseCategoryDialog : public WarehouseDialog {
    Q_OBJECT
public:
    WarehouseCategoryDialog(LocalWarehouseController *controller, QWidget *parent);
    QLineEdit *nameAr() const { return m_nameAr; }
    QLineEdit *nameEn() const { return m_nameEn; }
    QLineEdit *prefix() const { return m_prefix; }
    void save() override;

private:
    void paintChoices();
    QLineEdit *m_nameAr, *m_nameEn, *m_prefix;
    // Must be spelled exactly as an entry of the colour table, or no swatch is marked.
    QString m_color = QStringLiteral("#2196F3");
    QString m_icon = QStringLiteral("category");
    QList<QPushButton *> m_colours, m_icons;
};

class WarehouseItemDialog : public WarehouseDialog {
    Q_OBJECT
public:
    // Without an item: a new one.
    WarehouseItemDialog(LocalWarehouseController *controller, std::optional<WarehouseItemModel> item, QWidget *parent);
    QComboBox *department() const { return m_department; }
    QLineEdit *nameAr() const { return m_nameAr; }
    QLineEdit *nameEn() const { return m_nameEn; }
    void save() override;

private:
    // Empty while a new item is being added.
    std::optional<WarehouseItemModel> m_item;
    QComboBox *m_department;
    QLineEdit *m_nameAr, *m_nameEn;
};

class WarehouseVoucherDialog : public WarehouseDialog {
    Q_OBJECT
public:
    WarehouseVoucherDialog(LocalWarehouseController *controller, QString type, QWidget *parent);
    QLineEdit *number() const { return m_number; }
    int lineCount() const { return int(m_lines.size()); }
    QComboBox *lineItem(int i) const { return m_lines[i].item; }
    QLineEdit *lineQuantity(int i) const { return m_lines[i].quantity; }
    void addLine();
    void save() override;

private:
    // Pointers to one row's widgets; card is the parent of the others, so deleting it deletes
    // them.
    struct Line {
        QWidget *card;
        QComboBox *item;
        QLineEdit *quantity;
        QPushButton *remove;
        QLabel *available;
    };
    void removeLine(QWidget *card);
    void refreshLines();

    QString m_type;
    QLineEdit *m_number;
    QPlainTextEdit *m_notes;
    QVBoxLayout *m_linesBox;
    std::vector<Line> m_lines;
};
