#include "widget/category/local_category_printer_sitting.h"

#include "core/functions/custom_default_dialogs.h"
#include "core/functions/translate_database.h"
#include "platform/message_channel.h"
#include "platform/translator.h"
#include "widget/general/icon_text_button.h"
#include "widget/general/kit_style_panels.h"
#include "widget/general/overlay_layer.h"
#include "widget/general/spinner.h"
#include "widget/settings/printer_icons.h"
#include "widget/settings/settings_switch.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

constexpr int kWidth = 550;
const QColor kBlue{0x1E, 0x88, 0xE5};
const QString kNetwork = QStringLiteral("network");
const QString kBluetooth = QStringLiteral("bluetooth");

QLabel *iconLabel(const QString &name, int size, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(printer_icons::pixmap(name, size, color));
    label->setFixedSize(size, size);
    return label;
}

// A field with its label above and an icon at its end.
QLineEdit *labelledField(QVBoxLayout *column, QWidget *parent, const QString &label, const QString &hint,
                         const QString &icon)
{
    auto *caption = new QLabel(label, parent);
    caption->setFont(kit_style::font(12, QFont::DemiBold));
    caption->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#374151")));
    column->addWidget(caption);
    auto *edit = new QLineEdit(parent);
    edit->setPlaceholderText(hint);
    edit->setAccessibleName(label);
    edit->setMinimumHeight(40);
    edit->addAction(QIcon(printer_icons::pixmap(icon, 20, kit_style::kSlate)), QLineEdit::TrailingPosition);
    edit->setStyleSheet(kit_style::lineFieldSheet(QStringLiteral("#3498DB"), QStringLiteral("white")));
    column->addWidget(edit);
    return edit;
}

QFrame *tintedBox(QWidget *parent, const QColor &tint)
{
    auto *box = new QFrame(parent);
    QColor fill = tint;
    fill.setAlphaF(0.08);
    QColor border = tint;
    border.setAlphaF(0.3);
    box->setObjectName(QStringLiteral("tinted"));
    box->setStyleSheet(kit_style::framedSheet(QStringLiteral("QFrame#tinted"), fill.name(QColor::HexArgb), border.name(QColor::HexArgb), 10));
    return box;
}

} // namespace

LocalCategoryPrinterSitting *LocalCategoryPrinterSitting::open(const CategoriesModel &category, OnSave onSave,
                                                               QWidget *context)
{
    QWidget *window = context ? context->window() : OverlayLayer::defaultWindow();
    if (!window)
        return nullptr;
    auto *layer = new OverlayLayer(window, QColor(0, 0, 0, 138), true);
    auto *dialog = new LocalCategoryPrinterSitting(category, std::move(onSave));
    dialog->m_layer = layer;
    connect(layer, &OverlayLayer::dismissed, dialog, [dialog] { dialog->m_closed = true; });
    layer->setCard(dialog);
    layer->open();
    dialog->refresh();
    return dialog;
}

LocalCategoryPrinterSitting::LocalCategoryPrinterSitting(const CategoriesModel &category, OnSave onSave)
    : m_category(category),
      m_onSave(std::move(onSave)),
      m_enablePrinting(category.enablePrinting),
      m_printerType(category.printerType.value_or(kNetwork)),
      m_selectedMacAddress(category.printerMacAddress),
      m_printerService(std::make_shared<LocalBluetoothPrinterService>(ThermalPrinterChannel::instance()))
{
    setObjectName(QStringLiteral("categoryPrinterSitting"));
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(14);

    // Header: icon, title and the category's name, close button.
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *badge = new QLabel(this);
    badge->setFixedSize(44, 44);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(printer_icons::pixmap(QStringLiteral("printer"), 26, kBlue));
    badge->setStyleSheet(kit_style::badgeSheet(QStringLiteral("#E3F2FD"), 10));
    header->addWidget(badge);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = new QLabel(trKey("1504"), this);
    title->setFont(kit_style::font(15, QFont::Bold));
    titles->addWidget(title);
    auto *name = new QLabel(translateDatabase(category.nameAr.value_or(QString()), category.nameEn.value_or(QString())),
                            this);
    name->setObjectName(QStringLiteral("categoryName"));
    name->setFont(kit_style::font(12));
    name->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#64748B")));
    titles->addWidget(name);
    header->addLayout(titles, 1);
    auto *closeButton = new QToolButton(this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setIcon(QIcon(printer_icons::pixmap(QStringLiteral("close"), 20, kit_style::kSlate)));
    closeButton->setAutoRaise(true);
    closeButton->setAccessibleName(trKey("141"));
    closeButton->setToolTip(trKey("141"));
    closeButton->setCursor(Qt::PointingHandCursor);
    connect(closeButton, &QToolButton::clicked, this, &LocalCategoryPrinterSitting::cancel);
    header->addWidget(closeButton, 0, Qt::AlignTop);
    column->addLayout(header);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(m_scroll);
    body->setObjectName(QStringLiteral("body"));
    body->setStyleSheet(kit_style::backgroundSheet(QStringLiteral("QWidget#body"), QStringLiteral("white")));
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(14);

    // Enable box.
    m_enableBox = new QFrame(body);
    m_enableBox->setObjectName(QStringLiteral("enableBox"));
    auto *enableRow = new QHBoxLayout(m_enableBox);
    enableRow->setContentsMargins(14, 10, 14, 10);
    m_enableIcon = new QLabel(m_enableBox);
    m_enableIcon->setFixedSize(24, 24);
    enableRow->addWidget(m_enableIcon);
    auto *enableText = new QLabel(trKey("1505"), m_enableBox);
    enableText->setFont(kit_style::font(13, QFont::DemiBold));
    enableRow->addWidget(enableText, 1);
    m_enableSwitch = new SettingsSwitch(m_enableBox);
    m_enableSwitch->setObjectName(QStringLiteral("enablePrinting"));
    m_enableSwitch->setAccessibleName(trKey("1505"));
    m_enableSwitch->setOnColor(kit_style::kGreen);
    m_enableSwitch->setChecked(m_enablePrinting);
    connect(m_enableSwitch, &SettingsSwitch::toggled, this, &LocalCategoryPrinterSitting::setEnablePrinting);
    enableRow->addWidget(m_enableSwitch);
    bodyColumn->addWidget(m_enableBox);

    // The printer, while printing is on.
    m_printerPart = new QWidget(body);
    auto *printerColumn = new QVBoxLayout(m_printerPart);
    printerColumn->setContentsMargins(0, 0, 0, 0);
    printerColumn->setSpacing(8);
    m_printerName = labelledField(printerColumn, m_printerPart, trKey("1507"), trKey("1508"), QStringLiteral("label"));
    m_printerName->setObjectName(QStringLiteral("printerName"));
    m_printerName->setText(category.printerName.value_or(QString()));
    printerColumn->addSpacing(6);

    QFrame *typeBox = tintedBox(m_printerPart, kit_style::kSlate);
    auto *typeColumn = new QVBoxLayout(typeBox);
    typeColumn->setContentsMargins(14, 10, 14, 10);
    auto *typeTitle = new QLabel(trKey("1518"), typeBox);
    typeTitle->setFont(kit_style::font(12, QFont::DemiBold));
    typeColumn->addWidget(typeTitle);
    auto *typeRow = new QHBoxLayout;
    m_network = new QRadioButton(trKey("442"), typeBox);
    m_network->setObjectName(QStringLiteral("typeNetwork"));
    m_network->setIcon(QIcon(printer_icons::pixmap(QStringLiteral("wifi"), 20, kit_style::kGreen)));
    m_bluetooth = new QRadioButton(trKey("1519"), typeBox);
    m_bluetooth->setObjectName(QStringLiteral("typeBluetooth"));
    m_bluetooth->setIcon(QIcon(printer_icons::pixmap(QStringLiteral("bluetooth"), 20, kBlue)));
    m_typeGroup = new QButtonGroup(this);
    m_typeGroup->addButton(m_network);
    m_typeGroup->addButton(m_bluetooth);
    // A stored type of neither kind selects neither choice.
    m_network->setChecked(m_printerType == kNetwork);
    m_bluetooth->setChecked(m_printerType == kBluetooth);
    connect(m_network, &QRadioButton::clicked, this, [this] { setPrinterType(kNetwork); });
    connect(m_bluetooth, &QRadioButton::clicked, this, [this] { setPrinterType(kBluetooth); });
    typeRow->addWidget(m_network, 1);
    typeRow->addWidget(m_bluetooth, 1);
    typeColumn->addLayout(typeRow);
    printerColumn->addWidget(typeBox);
    printerColumn->addSpacing(6);

    m_ipPart = new QWidget(m_printerPart);
    auto *ipColumn = new QVBoxLayout(m_ipPart);
    ipColumn->setContentsMargins(0, 0, 0, 0);
    ipColumn->setSpacing(6);
    m_printerIp = labelledField(ipColumn, m_ipPart, trKey("1509"), trKey("1510"), QStringLiteral("computer"));
    m_printerIp->setObjectName(QStringLiteral("printerIp"));
    m_printerIp->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_printerIp->setText(category.printerIp.value_or(QString()));
    auto *ipNote = new QLabel(trKey("1520"), m_ipPart);
    ipNote->setFont(kit_style::font(10));
    ipNote->setStyleSheet(kit_style::greyTextSheet());
    ipNote->setWordWrap(true);
    ipColumn->addWidget(ipNote);
    printerColumn->addWidget(m_ipPart);

    m_devicePart = tintedBox(m_printerPart, kBlue);
    auto *deviceColumn = new QVBoxLayout(m_devicePart);
    deviceColumn->setContentsMargins(14, 10, 14, 10);
    auto *deviceHeader = new QHBoxLayout;
    deviceHeader->addWidget(iconLabel(QStringLiteral("bluetooth_search"), 22, kBlue, m_devicePart));
    auto *pairedTitle = new QLabel(trKey("1521"), m_devicePart);
    pairedTitle->setFont(kit_style::font(12, QFont::DemiBold));
    deviceHeader->addWidget(pairedTitle, 1);
    m_searchSpinner = new Spinner(16, 2, m_devicePart);
    m_searchSpinner->hide();
    deviceHeader->addWidget(m_searchSpinner);
    auto *search = new QPushButton(trKey("553"), m_devicePart);
    search->setObjectName(QStringLiteral("searchDevices"));
    search->setAccessibleName(trKey("553"));
    search->setIcon(QIcon(printer_icons::pixmap(QStringLiteral("refresh"), 16, Qt::white)));
    search->setCursor(Qt::PointingHandCursor);
    search->setStyleSheet(kit_style::printerSearchButtonSheet());
    connect(search, &QPushButton::clicked, this, &LocalCategoryPrinterSitting::scanBluetoothDevices);
    m_searchButton = search;
    deviceHeader->addWidget(search);
    deviceColumn->addLayout(deviceHeader);
    m_noDevices = new QLabel(trKey("1522"), m_devicePart);
    m_noDevices->setObjectName(QStringLiteral("noDevices"));
    m_noDevices->setWordWrap(true);
    m_noDevices->setStyleSheet(kit_style::greyTextSheet());
    deviceColumn->addWidget(m_noDevices);
    m_deviceList = new QVBoxLayout;
    m_deviceList->setSpacing(4);
    deviceColumn->addLayout(m_deviceList);
    m_deviceGroup = new QButtonGroup(this);
    printerColumn->addWidget(m_devicePart);

    bodyColumn->addWidget(m_printerPart);
    bodyColumn->addStretch(1);
    m_scroll->setWidget(body);
    column->addWidget(m_scroll, 1);

    // Buttons.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto *cancelButton = new IconTextButton(this);
    cancelButton->setObjectName(QStringLiteral("cancel"));
    cancelButton->setText(trKey("141"));
    cancelButton->setAccessibleName(trKey("141"));
    cancelButton->setStyleSheet(kit_style::printerCancelButtonSheet());
    connect(cancelButton, &QPushButton::clicked, this, &LocalCategoryPrinterSitting::cancel);
    auto *saveButton = new IconTextButton(this);
    saveButton->setObjectName(QStringLiteral("save"));
    saveButton->setText(trKey("340"));
    saveButton->setAccessibleName(trKey("340"));
    saveButton->setFont(kit_style::font(13, QFont::Bold));
    saveButton->setStyleSheet(kit_style::printerSaveButtonSheet());
    connect(saveButton, &QPushButton::clicked, this, &LocalCategoryPrinterSitting::save);
    for (QPushButton *b : {static_cast<QPushButton *>(cancelButton), static_cast<QPushButton *>(saveButton)}) {
        b->setCursor(Qt::PointingHandCursor);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    buttons->addWidget(cancelButton, 1);
    buttons->addWidget(saveButton, 2);
    column->addLayout(buttons);

    refresh();
}

bool LocalCategoryPrinterSitting::isOpen() const
{
    return !m_closed && m_layer && m_layer->isOpen();
}

QSize LocalCategoryPrinterSitting::sizeHint() const
{
    // As tall as the content, within the window; the middle scrolls beyond that.
    const QMargins m = layout()->contentsMargins();
    int height = m.top() + m.bottom();
    for (int i = 0; i < layout()->count(); ++i) {
        QLayoutItem *item = layout()->itemAt(i);
        if (item->widget() == m_scroll)
            height += m_scroll->widget()->sizeHint().height();
        else
            height += item->sizeHint().height();
    }
    height += layout()->spacing() * (layout()->count() - 1);
    if (const QWidget *p = parentWidget())
        height = qMin(height, p->height() - 48);
    return {kWidth, qMax(height, 200)};
}

void LocalCategoryPrinterSitting::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kit_style::kFieldBorder, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

void LocalCategoryPrinterSitting::setEnablePrinting(bool on)
{
    m_enablePrinting = on;
    refresh();
}

void LocalCategoryPrinterSitting::setPrinterType(const QString &type)
{
    m_printerType = type;
    refresh();
}

void LocalCategoryPrinterSitting::refresh()
{
    const QColor tint = m_enablePrinting ? kit_style::kGreen : kit_style::kGreyText;
    QColor fill = tint;
    fill.setAlphaF(0.1);
    QColor border = tint;
    border.setAlphaF(0.35);
    m_enableBox->setStyleSheet(kit_style::framedSheet(QStringLiteral("QFrame#enableBox"), fill.name(QColor::HexArgb), border.name(QColor::HexArgb), 10));
    m_enableIcon->setPixmap(
        printer_icons::pixmap(m_enablePrinting ? QStringLiteral("printer") : QStringLiteral("printer_off"), 24, tint));
    if (m_enableSwitch->isChecked() != m_enablePrinting)
        m_enableSwitch->setChecked(m_enablePrinting);
    m_printerPart->setVisible(m_enablePrinting);
    m_ipPart->setVisible(m_printerType == kNetwork);
    m_devicePart->setVisible(m_printerType == kBluetooth);
    m_searchButton->setEnabled(!m_isScanning);
    m_searchSpinner->setVisible(m_isScanning);
    m_noDevices->setVisible(m_bluetoothDevices.isEmpty());
    for (QAbstractButton *b : m_deviceGroup->buttons())
        b->setChecked(m_selectedMacAddress && b->property("address").toString() == *m_selectedMacAddress);
    // Keep the card as tall as its content, centred over the window.
    if (QWidget *p = parentWidget(); p && m_layer) {
        QRect r(QPoint(), sizeHint().boundedTo(p->size()));
        r.moveCenter(p->rect().center());
        setGeometry(r);
    }
}

void LocalCategoryPrinterSitting::rebuildDevices()
{
    for (QAbstractButton *b : m_deviceGroup->buttons()) {
        m_deviceGroup->removeButton(b);
        b->deleteLater();
    }
    for (const BluetoothPrinterDevice &device : m_bluetoothDevices) {
        // A printer is stored and found again by its address: one without cannot serve.
        if (!device.address)
            continue;
        const QString name = device.name.value_or(trKey("457"));
        auto *choice = new QRadioButton(name + QLatin1Char('\n') + *device.address, m_devicePart);
        choice->setAccessibleName(name);
        choice->setProperty("address", *device.address);
        choice->setIcon(QIcon(printer_icons::pixmap(QStringLiteral("printer"), 20, kBlue)));
        const QString address = *device.address;
        connect(choice, &QRadioButton::clicked, this, [this, address] {
            m_selectedMacAddress = address;
            refresh();
        });
        m_deviceGroup->addButton(choice);
        m_deviceList->addWidget(choice);
        choice->show();
    }
}

void LocalCategoryPrinterSitting::scanBluetoothDevices()
{
    if (m_isScanning)
        return;
    m_isScanning = true;
    refresh();
    runScan(QPointer<LocalCategoryPrinterSitting>(this), m_printerService);
}

QCoro::Task<> LocalCategoryPrinterSitting::runScan(QPointer<LocalCategoryPrinterSitting> self,
                                                   std::shared_ptr<LocalBluetoothPrinterService> service)
{
    QList<BluetoothPrinterDevice> devices;
    std::exception_ptr failure;
    try {
        devices = co_await service->getAvailableDevices();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || self->m_closed)
        co_return;
    self->m_isScanning = false;
    if (failure) {
        self->refresh();
        CustomDefaultDialogs::error(trKey("105"), trKey("1517") + QStringLiteral(" : ") + channelErrorText(failure));
        co_return;
    }
    self->m_bluetoothDevices = devices;
    self->rebuildDevices();
    self->refresh();
}

CategoriesModel LocalCategoryPrinterSitting::record() const
{
    CategoriesModel out;
    out.id = m_category.id;
    out.nameAr = m_category.nameAr;
    out.nameEn = m_category.nameEn;
    const QString name = m_printerName->text().trimmed();
    out.printerName = name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    out.printerIp = m_printerType == kNetwork ? std::optional<QString>(m_printerIp->text().trimmed()) : std::nullopt;
    out.printerMacAddress = m_printerType == kBluetooth ? m_selectedMacAddress : std::nullopt;
    out.printerType = m_printerType;
    out.enablePrinting = m_enablePrinting;
    return out;
}

void LocalCategoryPrinterSitting::save()
{
    if (!isOpen())
        return;
    // Handed on before the dialog closes; the caller's saving is not waited for.
    if (m_onSave)
        m_onSave(record());
    close();
}

void LocalCategoryPrinterSitting::cancel()
{
    close();
}

void LocalCategoryPrinterSitting::close()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_layer)
        m_layer->dismiss();
}
