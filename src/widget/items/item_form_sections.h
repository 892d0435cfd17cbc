#pragma once


#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class Controller;
class LocalAddItemsControllerImp;
class LocalEditItemsControllerImp;
class LocalItemFormBase;
class QVBoxLayout;

// What the item form's sections read and change, the same on the add and the edit form.
struct ItemFormAccess {
    Controller *controller = nullptr;
    LocalItemFormBase *form = nullptr;
    bool edit = false;
    bool *autoGenerate = nullptr;                    // add form only
    std::optional<QString> *generated = nullptr;     // add form only
    QString storedImage;                             // edit form only
    QString storedImageUrl;                          // edit form only: the picture on the server
    bool serverPicture = false;                      // the stored picture is on the server
    std::function<void(bool)> toggleAuto;            // add form only

    static ItemFormAccess of(LocalAddItemsControllerImp *c);
    static ItemFormAccess of(LocalEditItemsControllerImp *c);
};

// The sections under the item form's text fields: category, units, add-ons, barcode and
// picture, each shown by its setting. Rebuilt whenever the controller updates.
class ItemFormSections : public QWidget {
    Q_OBJECT
public:
    explicit ItemFormSections(ItemFormAccess access, QWidget *parent = nullptr);

    QComboBox *categoryBox() const { return m_category; }

    // The picture dialogs: a chosen picture, or the stored one (edit).
    static void showImageDialog(QWidget *parent, const QString &titleKey, const QString &path);
    // The same dialog over a picture of the server, fetched through the disk cache.
    static QDialog *showServerImageDialog(QWidget *parent, const QString &titleKey, const QString &url);

private:
    void rebuild();
    QWidget *categorySection();
    QWidget *unitsSection();
    QWidget *addonsSection();
    QWidget *barcodeSection();
    QWidget *pictureSection();

    ItemFormAccess m_access;
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_body;
    QPointer<QComboBox> m_category;
};

// The add form as one block (text fields and sections) for the quick add-item dialogs:
// a form bound to the controller's form key, so addItems(false) validates it.
class LocalItemsAddFormBody : public QWidget {
    Q_OBJECT
public:
    explicit LocalItemsAddFormBody(LocalAddItemsControllerImp *controller, QWidget *parent = nullptr);
};
