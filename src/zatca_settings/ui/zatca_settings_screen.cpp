/*
 * Leads through four steps: company data, certificate request, compliance certificate and
 * activation of the link. Each page edits or reads the one ZatcaSettings record in State, and
 * refresh() derives what is shown from that record, m_step, m_busy and the load result. An action
 * sets the screen busy and starts a coroutine that calls the gateway or the database worker, tells
 * the outcome and ends in finishAction(). The coroutines hold State by shared pointer and the
 * screen by QPointer, so they can outlive the page and must test the pointer after waiting.
 * Translated texts are closures in m_texts, run again by retranslate().
 */
#include "zatca_settings/ui/zatca_settings_screen.h"

#include "zatca_settings/zatca_invoice_service.h"

#include "core/functions/custom_default_dialogs.h"
#include "core/services/database_fault.h"
#include "core/services/sqlite_service.h"
#include "platform/clock.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "widget/general/kit_style_zatca.h"
#include "zatca_settings/ui/zatca_logs_screen.h"
#include "zatca_settings/ui/zatca_ui_parts.h"
#include "zatca_settings/zatca_api_service.h"
#include "zatca_settings/zatca_database.h"
#include "zatca_settings/zatca_time_texts.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoro/QCoroFuture>

#include <exception>

// Shared with the running coroutines, so a gateway call still has its service object and its
// record after the screen has been closed.
struct ZatcaSettingsScreen::State {
    ZatcaAPIService api;
    ZatcaSettings record;
};

namespace {


std::optional<QString> answerText(const Json &answer, const char *name)
{
    // A missing name and a JSON null both give nothing, so callers can test one case with
    // hasText() or store the absence in the record.
    const auto it = answer.find(name);
    if (it == answer.end() || it->is_null())
        return std::nullopt;
    return json::toQString(*it);
}

// What the screen says when the link was switched off by a new compliance certificate.
QString deactivatedText()
{
    return Translator::instance().isRightToLeft()
               ? QStringLiteral("تم إيقاف الربط لأن شهادة الامتثال الجديدة حلّت محل شهادة الإنتاج. فعّل النظام من جديد في الخطوة الأخيرة")
               : QStringLiteral("The link was switched off: the new compliance certificate replaced the production one. "
                                "Activate the system again in the final step");
}

// An error dialog: what failed, then why.
void showFailure(const char *whatKey, const QString &reason)
{
    CustomDefaultDialogs::error(trKey("105"), trKey(whatKey) + QStringLiteral(" : ") + reason);
}

// Stores the record on the database worker; answers the failure, if any, to be told here.
QFuture<std::exception_ptr> storeOnWorker(ZatcaSettings record)
{
    // The worker gets its own copy of the record, so edits made on the screen during the write do
    // not reach it. The error comes back as a value, where null means stored.
    return SqliteService::run([record = std::move(record)]() -> std::exception_ptr {
        try {
            ZatcaDatabase().saveSettings(record);
            return nullptr;
        } catch (...) {
            return std::current_exception();
        }
    });
}

QLabel *boxed(QLabel *label, const QString &background, const QString &border)
{
    // Hands the same label back, so that a call can wrap the construction of the label it styles.
    label->setWordWrap(true);
    label->setStyleSheet(kit_style::zatcaNoteSheet(background, border));
    return label;
}

} // namespace

ZatcaSettingsScreen::ZatcaSettingsScreen(QWidget *parent) : Page(parent), m_state(std::make_shared<State>())
{
    setObjectName(QStringLiteral("zatcaSettingsScreen"));
    // A field has either a translation key or a label fixed in one language; buildTextField()
    // takes the fixed one when the key is empty.
    auto field = [](const char *key, const char *fixedLabel = "", const char *hint = "") {
        Field f;
        f.key = QString::fromLatin1(key);
        f.fixedLabel = QString::fromLatin1(fixedLabel);
        f.hint = QString::fromLatin1(hint);
        return f;
    };
    Field companyNameEn = field("", "Company Name (English)");
    companyNameEn.accessibleKey = QStringLiteral("company_name_en");
    // The order is a contract: Arabic name, English name, VAT number, building, street, district,
    // city, postal code. The icon list in buildCompanyInfoForm(), the values in readSettings() and
    // the targets in copyFieldsIntoRecord() are matched to it by index, so a new or moved field
    // has to change in all four places. The list must also be complete before the forms are built,
    // because buildTextField() keeps pointers to its elements.
    m_company = {field("1667"), companyNameEn, field("74", "", "300000000000003"),
                 field("1668"), field("1669"), field("1670"), field("1671"), field("1672", "", "12345")};
    m_otp = field("1681");

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    buildTitleBar(outer);

    // The pages are addressed by number in refresh(): 0 while busy, 1 for the steps, 2 after a
    // failed load. They must be added in that order.
    m_body = new QStackedWidget(this);
    // 0: processing view.
    auto *processing = new QWidget(m_body);
    auto *pColumn = new QVBoxLayout(processing);
    pColumn->addStretch();
    auto *ring = new QProgressBar(processing);
    // An empty range turns the bar into an endless busy indicator, as the length of the work is
    // not known.
    ring->setRange(0, 0);
    ring->setTextVisible(false);
    ring->setMaximumWidth(200);
    pColumn->addWidget(ring, 0, Qt::AlignHCenter);
    m_processingText = keyed(new QLabel(processing), QStringLiteral("390"));
    m_processingText->setAlignment(Qt::AlignCenter);
    pColumn->addWidget(m_processingText);
    pColumn->addStretch();
    m_body->addWidget(processing);

    // 1: the stepper.
    auto *stepper = new QWidget(m_body);
    auto *sColumn = new QVBoxLayout(stepper);
    sColumn->setContentsMargins(16, 12, 16, 12);
    auto *headerRow = new QHBoxLayout;
    // One pair of translation keys for each step: title, then subtitle.
    const char *titles[][2] = {{"1660", "236"}, {"1661", "1662"}, {"1663", "1664"}, {"1665", "1666"}};
    for (int i = 0; i < 4; ++i) {
        StepHeader h;
        auto *box = new QHBoxLayout;
        h.circle = new QLabel(stepper);
        h.circle->setFixedSize(28, 28);
        h.circle->setAlignment(Qt::AlignCenter);
        h.circle->setObjectName(QStringLiteral("zatcaStepCircle%1").arg(i + 1));
        auto *texts = new QVBoxLayout;
        h.title = keyed(new QLabel(stepper), QString::fromLatin1(titles[i][0]));
        h.subtitle = keyed(new QLabel(stepper), QString::fromLatin1(titles[i][1]));
        h.subtitle->setStyleSheet(kit_style::smallTextSheet(QStringLiteral("grey")));
        texts->addWidget(h.title);
        texts->addWidget(h.subtitle);
        box->addWidget(h.circle);
        box->addLayout(texts);
        headerRow->addLayout(box, 1);
        m_headers.push_back(h);
    }
    sColumn->addLayout(headerRow);

    m_steps = new QStackedWidget(stepper);
    // The forms are built from left to right, and the page number in m_steps equals m_step. The
    // forms have no parent yet; each scroll area takes ownership of its own.
    for (QWidget *content : {buildCompanyInfoForm(), buildCertificateForm(), buildComplianceForm(), buildActivationForm()}) {
        auto *scroll = new QScrollArea(m_steps);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(content);
        m_steps->addWidget(scroll);
    }
    sColumn->addWidget(m_steps, 1);

    auto *controls = new QHBoxLayout;
    m_previous = new QPushButton(stepper);
    m_previous->setObjectName(QStringLiteral("zatcaPrevious"));
    m_previous->setStyleSheet(kit_style::zatcaOutlinedButtonSheet());
    // Going back neither checks nor stores anything; text typed into the company fields stays in
    // them.
    connect(m_previous, &QPushButton::clicked, this, [this] {
        if (m_step > 0) {
            --m_step;
            refresh();
        }
    });
    m_next = new QPushButton(stepper);
    m_next->setObjectName(QStringLiteral("zatcaNext"));
    m_next->setStyleSheet(kit_style::zatcaBlueButtonSheet());
    connect(m_next, &QPushButton::clicked, this, &ZatcaSettingsScreen::onStepContinue);
    controls->addWidget(m_previous);
    controls->addStretch();
    controls->addWidget(m_next);
    sColumn->addLayout(controls);
    m_body->addWidget(stepper);

    // 2: the stored settings could not be read.
    auto *failed = new QWidget(m_body);
    auto *fColumn = new QVBoxLayout(failed);
    m_loadError = boxed(new QLabel(failed), QStringLiteral("#FFEBEE"), zatca_ui::kRed.name());
    m_loadError->setObjectName(QStringLiteral("zatcaLoadError"));
    fColumn->addWidget(m_loadError);
    m_readAgain = new QPushButton(failed);
    m_readAgain->setObjectName(QStringLiteral("readAgain"));
    connect(m_readAgain, &QPushButton::clicked, this, &ZatcaSettingsScreen::loadSettings);
    fColumn->addWidget(m_readAgain, 0, Qt::AlignHCenter);
    fColumn->addStretch();
    m_body->addWidget(failed);

    outer->addWidget(m_body, 1);

    // Both calls need the finished widgets: retranslate() fills the texts and ends in refresh(),
    // which touches controls from each of the four forms. loadSettings() then switches to the busy
    // page until the stored record has arrived.
    retranslate();
    loadSettings();
}

ZatcaSettingsScreen::~ZatcaSettingsScreen() = default;

const ZatcaSettings &ZatcaSettingsScreen::record() const
{
    return m_state->record;
}

void ZatcaSettingsScreen::setGatewayTimeouts(std::chrono::milliseconds connectionTest, std::chrono::milliseconds call)
{
    m_state->api.setTimeouts(connectionTest, call);
}

QLabel *ZatcaSettingsScreen::keyed(QLabel *label, const QString &key)
{
    // The label stays without text until retranslate() runs the closure. The closure holds a bare
    // pointer, so this is for labels that live as long as the screen, not for those of a dialog
    // that deletes itself.
    m_texts.push_back([label, key] { label->setText(trKey(key)); });
    return label;
}

void ZatcaSettingsScreen::buildTitleBar(QVBoxLayout *outer)
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("zatcaSettingsBar"));
    bar->setFixedHeight(60);
    bar->setStyleSheet(kit_style::whiteBarSheet(QStringLiteral("zatcaSettingsBar")));
    auto *row = new QHBoxLayout(bar);
    m_back = new QPushButton(bar);
    m_back->setObjectName(QStringLiteral("zatcaBack"));
    m_back->setFlat(true);
    connect(m_back, &QPushButton::clicked, this, [] { Router::instance().back(); });
    // The title takes the stretch of the row, which pushes the history button to the far end.
    m_title = keyed(new zatca_ui::ElidedLabel(bar), QStringLiteral("1693"));
    QFont tf = m_title->font();
    tf.setPointSize(16);
    tf.setBold(true);
    m_title->setFont(tf);
    m_title->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    m_history = new QToolButton(bar);
    m_history->setObjectName(QStringLiteral("zatcaHistory"));
    m_history->setAutoRaise(true);
    m_history->setIcon(zatca_ui::icon(QStringLiteral("clock"), zatca_ui::kBlue, 22));
    connect(m_history, &QToolButton::clicked, this, [] { Router::instance().pushWidget(new ZatcaLogsScreen); });
    row->addWidget(m_back);
    row->addWidget(m_title, 1);
    row->addWidget(m_history);
    outer->addWidget(bar);
}

QWidget *ZatcaSettingsScreen::buildSectionHeader(const QColor &color, const QString &iconMark, const QString &key)
{
    // Built without a parent; the layout that the header is added to gives it one.
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 8, 0, 4);
    auto *square = new QLabel(header);
    square->setFixedSize(34, 34);
    square->setAlignment(Qt::AlignCenter);
    square->setPixmap(zatca_ui::icon(iconMark, color, 20).pixmap(20, 20));
    square->setStyleSheet(kit_style::roundedFillSheet(kit_style::rgbaText(color, 30), 8));
    QLabel *title = keyed(new QLabel(header), key);
    QFont f = title->font();
    f.setBold(true);
    // Measured from the current font size, so the heading stays two points above the surrounding
    // text whatever the base size is.
    f.setPointSize(f.pointSize() + 2);
    title->setFont(f);
    row->addWidget(square);
    row->addWidget(title, 1);
    return header;
}

QVBoxLayout *ZatcaSettingsScreen::startForm(QWidget *form, const QColor &color, const QString &iconMark,
                                            const QString &key)
{
    // The column belongs to the form, and the caller goes on adding its own rows below the
    // heading.
    auto *column = new QVBoxLayout(form);
    column->addWidget(buildSectionHeader(color, iconMark, key));
    return column;
}

QPushButton *ZatcaSettingsScreen::buildActionButton(QWidget *parent, const QString &objectName, const QString &style,
                                                    const QString &iconMark, const QColor &iconColor, const QString &key,
                                                    void (ZatcaSettingsScreen::*action)())
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setStyleSheet(style);
    button->setIcon(zatca_ui::icon(iconMark, iconColor, 18));
    // As with keyed(), the button shows its text only after retranslate() has run.
    m_texts.push_back([button, key] { button->setText(trKey(key)); });
    connect(button, &QPushButton::clicked, this, action);
    return button;
}

QWidget *ZatcaSettingsScreen::buildTextField(Field &field, const QString &iconMark, bool hidden)
{
    // Fills in the widget pointers of the given Field and returns the box that holds them. Until
    // this has run, edit, label and error of that field must not be used.
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    field.label = new QLabel(box);
    field.edit = new QLineEdit(box);
    field.edit->addAction(zatca_ui::icon(iconMark, zatca_ui::kGrey, 18), QLineEdit::LeadingPosition);
    field.edit->setStyleSheet(kit_style::zatcaFieldSheet());
    if (hidden)
        field.edit->setEchoMode(QLineEdit::Password);
    field.error = new QLabel(box);
    field.error->setStyleSheet(kit_style::smallTextSheet(QStringLiteral("#C62828")));
    field.error->hide();
    column->addWidget(field.label);
    column->addWidget(field.edit);
    column->addWidget(field.error);
    // The closure keeps this address for the life of the screen, so the Field must not be moved or
    // its container resized afterwards.
    Field *f = &field;
    m_texts.push_back([f] {
        const QString label = f->key.isEmpty() ? f->fixedLabel : trKey(f->key);
        f->label->setText(label);
        // A label fixed in one language is still read out in the current one.
        f->edit->setAccessibleName(f->accessibleKey.isEmpty() ? label : trKey(f->accessibleKey));
        f->edit->setPlaceholderText(f->hintKey.isEmpty() ? f->hint : trKey(f->hintKey));
        // isVisible() is false for a message on a step that is not in front, so the text is tested
        // as well. An error raised on step 1 is thus translated even while step 2 is showing; a
        // field without an error has an empty text and stays that way.
        if (f->error->isVisible() || !f->error->text().isEmpty())
            f->error->setText(trKey("223"));
    });
    return box;
}

QWidget *ZatcaSettingsScreen::buildInfoRow(QLabel **label, QLabel **value)
{
    // Both labels are handed out through the pointers, because the caller sets their texts later:
    // the caption on translation, the value in refresh().
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *icon = new QLabel(row);
    icon->setPixmap(zatca_ui::icon(QStringLiteral("calendar"), zatca_ui::kGrey, 16).pixmap(16, 16));
    *label = new QLabel(row);
    *value = new QLabel(row);
    QFont bold = (*value)->font();
    bold.setBold(true);
    (*value)->setFont(bold);
    line->addWidget(icon);
    line->addWidget(*label);
    line->addWidget(*value, 1);
    return row;
}

QWidget *ZatcaSettingsScreen::buildStep(const QString &number, const QString &key)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    // The number is passed as finished text and is not translated; only the sentence beside it
    // follows the language.
    auto *disc = new QLabel(number, row);
    disc->setFixedSize(22, 22);
    disc->setAlignment(Qt::AlignCenter);
    disc->setStyleSheet(kit_style::zatcaDoneDiscSheet());
    line->addWidget(disc);
    line->addWidget(keyed(new QLabel(row), key), 1);
    return row;
}

QWidget *ZatcaSettingsScreen::buildCompanyInfoForm()
{
    auto *form = new QWidget;
    QVBoxLayout *column = startForm(form, zatca_ui::kBlue, QStringLiteral("receipt"), QStringLiteral("159"));
    // One icon for each entry of m_company, in the same order.
    const QString marks[] = {QStringLiteral("receipt"), QStringLiteral("receipt"), QStringLiteral("key"),
                             QStringLiteral("list"), QStringLiteral("list"), QStringLiteral("list"),
                             QStringLiteral("list"), QStringLiteral("list")};
    QWidget *fields[8];
    for (int i = 0; i < 8; ++i) {
        fields[i] = buildTextField(m_company[size_t(i)], marks[i]);
        // The names run from zatcaField0 to zatcaField7, by position in m_company: the VAT number
        // is zatcaField2.
        m_company[size_t(i)].edit->setObjectName(QStringLiteral("zatcaField%1").arg(i));
    }
    // Puts two fields side by side in equal widths; with a null second widget the first takes the
    // whole row, as the VAT number and the postal code do.
    auto pair = [&](QWidget *a, QWidget *b) {
        auto *row = new QHBoxLayout;
        row->addWidget(a, 1);
        if (b)
            row->addWidget(b, 1);
        column->addLayout(row);
    };
    pair(fields[0], fields[1]);
    pair(fields[2], nullptr);
    column->addWidget(buildSectionHeader(zatca_ui::kBlue, QStringLiteral("list"), QStringLiteral("73")));
    pair(fields[3], fields[4]);
    pair(fields[5], fields[6]);
    pair(fields[7], nullptr);

    column->addWidget(buildActionButton(form, QStringLiteral("zatcaSave"), kit_style::zatcaBlueButtonSheet(), QStringLiteral("save"), Qt::white,
                                        QStringLiteral("1673"), &ZatcaSettingsScreen::saveSettings));
    column->addStretch();
    return form;
}

QWidget *ZatcaSettingsScreen::buildCertificateForm()
{
    auto *form = new QWidget;
    QVBoxLayout *column = startForm(form, zatca_ui::kBlue, QStringLiteral("key"), QStringLiteral("1674"));

    // Both variants of this step are built once, and refresh() shows one of them depending on
    // whether the record holds a request.
    m_noCsr = new QWidget(form);
    auto *noColumn = new QVBoxLayout(m_noCsr);
    noColumn->setContentsMargins(0, 0, 0, 0);
    noColumn->addWidget(boxed(keyed(new QLabel(m_noCsr), QStringLiteral("1675")), QStringLiteral("#E3F2FD"),
                              zatca_ui::kBlue.name()));
    noColumn->addWidget(buildActionButton(m_noCsr, QStringLiteral("zatcaGenerateCsr"), kit_style::zatcaBlueButtonSheet(), QStringLiteral("key"),
                                          Qt::white, QStringLiteral("1662"), &ZatcaSettingsScreen::generateCSR));
    column->addWidget(m_noCsr);

    m_hasCsr = new QWidget(form);
    auto *hasColumn = new QVBoxLayout(m_hasCsr);
    hasColumn->setContentsMargins(0, 0, 0, 0);
    auto *done = boxed(new QLabel(m_hasCsr), QStringLiteral("#E8F5E9"), zatca_ui::kGreen.name());
    // A closure of its own instead of keyed(), because the tick has to be put in front of the
    // translation each time.
    m_texts.push_back([done] { done->setText(QStringLiteral("✓ ") + trKey("1676")); });
    hasColumn->addWidget(done);
    QLabel *nextSteps = keyed(new QLabel(m_hasCsr), QStringLiteral("1677"));
    QFont bold = nextSteps->font();
    bold.setBold(true);
    nextSteps->setFont(bold);
    hasColumn->addWidget(nextSteps);
    hasColumn->addWidget(buildStep(QStringLiteral("1"), QStringLiteral("1678")));
    hasColumn->addWidget(buildStep(QStringLiteral("2"), QStringLiteral("1679")));
    hasColumn->addWidget(buildStep(QStringLiteral("3"), QStringLiteral("1680")));
    auto *frame = new QFrame(m_hasCsr);
    frame->setObjectName(QStringLiteral("zatcaCsrFrame"));
    frame->setStyleSheet(kit_style::zatcaCsrFrameSheet());
    auto *frameRow = new QHBoxLayout(frame);
    m_csrText = new QLabel(frame);
    m_csrText->setObjectName(QStringLiteral("zatcaCsrText"));
    m_csrText->setWordWrap(true);
    // A QLabel otherwise decides for itself whether a text is rich text; the request has to appear
    // character by character.
    m_csrText->setTextFormat(Qt::PlainText);
    m_csrText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(9);
    m_csrText->setFont(mono);
    auto *copy = new QToolButton(frame);
    copy->setObjectName(QStringLiteral("zatcaCopyCsr"));
    copy->setAutoRaise(true);
    copy->setIcon(zatca_ui::icon(QStringLiteral("copy"), zatca_ui::kBlue, 18));
    m_texts.push_back([copy] {
        copy->setToolTip(trKey("1641"));
        copy->setAccessibleName(trKey("1641"));
    });
    connect(copy, &QToolButton::clicked, this, [this] {
        // Taken from the record and not from the label, whose text has line breaks inserted by
        // refresh().
        QGuiApplication::clipboard()->setText(m_state->record.csr.value_or(QString()));
        CustomDefaultDialogs::success(trKey("24"), trKey("1640"));
    });
    frameRow->addWidget(m_csrText, 1);
    frameRow->addWidget(copy, 0, Qt::AlignTop);
    hasColumn->addWidget(frame);
    column->addWidget(m_hasCsr);
    column->addStretch();
    return form;
}

QWidget *ZatcaSettingsScreen::buildComplianceForm()
{
    auto *form = new QWidget;
    QVBoxLayout *column = startForm(form, zatca_ui::kBlue, QStringLiteral("signal"), QStringLiteral("1663"));
    m_otp.hintKey = QStringLiteral("1682");
    // The last argument hides the typed characters. The object name can be set only after this
    // call, which creates the line edit.
    column->addWidget(buildTextField(m_otp, QStringLiteral("pin"), true));
    m_otp.edit->setObjectName(QStringLiteral("zatcaOtp"));
    // Unlike the company fields, which are copied on saving, this one reaches the record with each
    // change, so getComplianceCSID() can test the record directly. The echo also fires when
    // readSettings() fills the field.
    connect(m_otp.edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_state->record.otp = text; });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(buildActionButton(form, QStringLiteral("zatcaTestConnection"), kit_style::zatcaOutlinedButtonSheet(),
                                         QStringLiteral("signal"), zatca_ui::kBlue, QStringLiteral("1683"),
                                         &ZatcaSettingsScreen::testConnection),
                       1);
    buttons->addWidget(buildActionButton(form, QStringLiteral("zatcaGetCsid"), kit_style::zatcaBlueButtonSheet(), QStringLiteral("key"),
                                         Qt::white, QStringLiteral("1684"), &ZatcaSettingsScreen::getComplianceCSID),
                       1);
    column->addLayout(buttons);

    m_certificateBox = new QFrame(form);
    m_certificateBox->setObjectName(QStringLiteral("zatcaCertificateBox"));
    m_certificateBox->setStyleSheet(kit_style::zatcaGreenBoxSheet(QStringLiteral("zatcaCertificateBox"), 8));
    auto *boxColumn = new QVBoxLayout(m_certificateBox);
    auto *obtained = new QLabel(m_certificateBox);
    obtained->setStyleSheet(kit_style::weightedTextSheet(QStringLiteral("#2E7D32")));
    m_texts.push_back([obtained] { obtained->setText(QStringLiteral("✔ ") + trKey("1649")); });
    boxColumn->addWidget(obtained);
    auto *divider = new QFrame(m_certificateBox);
    divider->setFrameShape(QFrame::HLine);
    boxColumn->addWidget(divider);
    // Set by buildInfoRow() and only then captured by the closure below; capturing it earlier
    // would copy the null pointer.
    QLabel *expiryLabel = nullptr;
    boxColumn->addWidget(buildInfoRow(&expiryLabel, &m_expiryValue));
    m_expiryValue->setObjectName(QStringLiteral("zatcaExpiry"));
    m_texts.push_back([expiryLabel] { expiryLabel->setText(trKey("1685") + QStringLiteral(": ")); });
    auto *proceed = new QHBoxLayout;
    auto *arrow = new QLabel(m_certificateBox);
    arrow->setPixmap(zatca_ui::icon(QStringLiteral("arrow"), zatca_ui::kGreen, 16).pixmap(16, 16));
    proceed->addWidget(arrow);
    proceed->addWidget(keyed(new QLabel(m_certificateBox), QStringLiteral("1686")), 1);
    boxColumn->addLayout(proceed);
    column->addWidget(m_certificateBox);
    column->addStretch();
    return form;
}

QWidget *ZatcaSettingsScreen::buildActivationForm()
{
    auto *form = new QWidget;
    QVBoxLayout *column = startForm(form, zatca_ui::kGreen, QStringLiteral("check"), QStringLiteral("1687"));

    m_switchFrame = new QFrame(form);
    m_switchFrame->setObjectName(QStringLiteral("zatcaSwitchFrame"));
    auto *switchRow = new QHBoxLayout(m_switchFrame);
    auto *texts = new QVBoxLayout;
    QLabel *title = keyed(new QLabel(m_switchFrame), QStringLiteral("1688"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    QLabel *subtitle = keyed(new QLabel(m_switchFrame), QStringLiteral("1689"));
    subtitle->setStyleSheet(kit_style::tightColorSheet(QStringLiteral("grey")));
    subtitle->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    m_production = new QCheckBox(m_switchFrame);
    m_production->setObjectName(QStringLiteral("zatcaProductionSwitch"));
    m_texts.push_back([this] { m_production->setAccessibleName(trKey("1688")); });
    // Changes the record in memory only; the choice reaches the database with the next store of
    // the whole record. refresh() then decides whether the activation button appears.
    connect(m_production, &QCheckBox::toggled, this, [this](bool on) {
        m_state->record.isProduction = on;
        refresh();
    });
    switchRow->addLayout(texts, 1);
    switchRow->addWidget(m_production);
    column->addWidget(m_switchFrame);

    // Kept in a member because its visibility depends on the certificate, the switch and the
    // active flag together.
    m_activate = buildActionButton(form, QStringLiteral("zatcaActivate"), kit_style::zatcaGreenButtonSheet(), QStringLiteral("check"), Qt::white,
                                   QStringLiteral("1690"), &ZatcaSettingsScreen::activateProduction);
    column->addWidget(m_activate);

    m_activeCard = new QFrame(form);
    m_activeCard->setObjectName(QStringLiteral("zatcaActiveCard"));
    m_activeCard->setStyleSheet(kit_style::zatcaGreenBoxSheet(QStringLiteral("zatcaActiveCard"), 12));
    auto *cardColumn = new QVBoxLayout(m_activeCard);
    auto *big = new QLabel(m_activeCard);
    big->setPixmap(zatca_ui::icon(QStringLiteral("check"), zatca_ui::kGreen, 56).pixmap(56, 56));
    big->setAlignment(Qt::AlignCenter);
    cardColumn->addWidget(big);
    QLabel *running = keyed(new QLabel(m_activeCard), QStringLiteral("1691"));
    QFont large = running->font();
    large.setBold(true);
    large.setPointSize(large.pointSize() + 3);
    running->setFont(large);
    running->setAlignment(Qt::AlignCenter);
    cardColumn->addWidget(running);
    QLabel *sent = keyed(new QLabel(m_activeCard), QStringLiteral("1692"));
    sent->setAlignment(Qt::AlignCenter);
    cardColumn->addWidget(sent);
    auto *syncRow = new QHBoxLayout;
    auto *clock = new QLabel(m_activeCard);
    clock->setPixmap(zatca_ui::icon(QStringLiteral("clock"), zatca_ui::kGreen, 16).pixmap(16, 16));
    // Has no closure in m_texts: the text contains an age that changes with time, so refresh()
    // writes it.
    m_syncText = new QLabel(m_activeCard);
    m_syncText->setObjectName(QStringLiteral("zatcaSyncText"));
    syncRow->addStretch();
    syncRow->addWidget(clock);
    syncRow->addWidget(m_syncText);
    syncRow->addStretch();
    cardColumn->addLayout(syncRow);
    column->addWidget(m_activeCard);
    column->addStretch();
    return form;
}

void ZatcaSettingsScreen::loadSettings()
{
    // The old failure is forgotten first, so a second attempt from the error page starts fresh and
    // a success leads to the steps.
    m_loadFailed = false;
    m_loadFault = nullptr;
    setBusy(true);
    // The coroutine runs up to its first wait and then returns here; the rest follows when the
    // worker has answered.
    readSettings(m_state, QPointer<ZatcaSettingsScreen>(this));
}

QCoro::Task<> ZatcaSettingsScreen::readSettings(std::shared_ptr<State> state, QPointer<ZatcaSettingsScreen> screen)
{
    using Read = std::pair<std::optional<ZatcaSettings>, std::exception_ptr>;
    // Value and error travel together as a pair, so that a failed read can be told apart from a
    // database that holds no settings yet.
    const Read read = co_await SqliteService::run([]() -> Read {
        try {
            return {ZatcaDatabase().getSettings(), nullptr};
        } catch (...) {
            return {std::nullopt, std::current_exception()};
        }
    });
    if (!screen)
        co_return;
    if (read.second) {
        // Nothing is offered that could overwrite the stored row.
        screen->m_loadFailed = true;
        screen->m_loadFault = read.second;
        // retranslate() writes the error text from m_loadFault; only then does the busy state end
        // and refresh() bring up page 2.
        screen->retranslate();
        screen->setBusy(false);
        co_return;
    }
    // With no stored row the steps start from a default record. A repeated load replaces the
    // record as a whole.
    state->record = read.first.value_or(ZatcaSettings());
    // Same order as m_company, as the loop below matches them by index.
    const std::optional<QString> values[] = {
        state->record.companyNameAr, state->record.companyNameEn, state->record.vatNumber,
        state->record.buildingNumber, state->record.streetName, state->record.district,
        state->record.city, state->record.postalCode,
    };
    for (size_t i = 0; i < screen->m_company.size(); ++i)
        screen->m_company[i].edit->setText(values[i].value_or(QString()));
    const std::optional<QString> otp = state->record.otp;
    screen->m_otp.edit->setText(otp.value_or(QString()));
    state->record.otp = otp;   // the field's echo must not turn an absent value into ""
    screen->setBusy(false);
}

bool ZatcaSettingsScreen::validateCompanyForm()
{
    // Goes through all fields without stopping at the first gap, so each empty one gets its
    // message in a single pass. Filled fields lose theirs, text included, which keeps the
    // translation closure from writing it back.
    bool valid = true;
    for (Field &field : m_company) {
        const bool empty = field.edit->text().isEmpty();
        field.error->setText(empty ? trKey("223") : QString());
        field.error->setVisible(empty);
        valid = valid && !empty;
    }
    return valid;
}

void ZatcaSettingsScreen::copyFieldsIntoRecord()
{
    ZatcaSettings &r = m_state->record;
    // Pointers into the record in the order of m_company. Both callers validate first, so no empty
    // text is written over a stored value.
    std::optional<QString> *targets[] = {&r.companyNameAr, &r.companyNameEn, &r.vatNumber, &r.buildingNumber,
                                         &r.streetName,    &r.district,      &r.city,      &r.postalCode};
    for (size_t i = 0; i < m_company.size(); ++i)
        *targets[i] = m_company[i].edit->text();
}

void ZatcaSettingsScreen::setBusy(bool busy)
{
    m_busy = busy;
    // While busy, refresh() puts the processing page in front, which takes the buttons of the
    // steps out of reach until the action is over.
    refresh();
}

void ZatcaSettingsScreen::finishAction()
{
    // The busy state ends before the signal, so a listener finds the screen ready for the next
    // action.
    setBusy(false);
    Q_EMIT actionFinished();
}

void ZatcaSettingsScreen::saveSettings()
{
    if (!validateCompanyForm())
        return;
    copyFieldsIntoRecord();
    setBusy(true);
    // The two keys name the success and the failure message; -1 leaves the step as it is, whereas
    // the Next button passes 1.
    runStore(m_state, QPointer<ZatcaSettingsScreen>(this), "341", "1645", -1);
}

void ZatcaSettingsScreen::generateCSR()
{
    setBusy(true);
    try {
        // The request is made from the record, not from the fields, so company data typed but not
        // yet saved is not part of it. When this throws, the record keeps the request it had.
        m_state->record.csr = ZatcaAPIService::generateCSR(m_state->record);
    } catch (const std::exception &e) {
        showFailure("1647", zatcaErrorText(e));
        finishAction();
        return;
    }
    runStore(m_state, QPointer<ZatcaSettingsScreen>(this), "1646", "1647", -1);
}

QCoro::Task<> ZatcaSettingsScreen::runStore(std::shared_ptr<State> state, QPointer<ZatcaSettingsScreen> screen,
                                            const char *successKey, const char *failureKey, int nextStep)
{
    // The message keys are plain pointers used after this wait, so callers must pass string
    // literals or other text that lives long enough.
    const std::exception_ptr failure = co_await storeOnWorker(state->record);
    if (!screen)
        co_return;
    if (failure) {
        showFailure(failureKey, database_fault::userText(failure));
    } else {
        CustomDefaultDialogs::success(trKey("24"), trKey(successKey));
        // The next step only once what it builds on is stored.
        if (nextStep >= 0)
            screen->m_step = nextStep;
    }
    screen->finishAction();
}

void ZatcaSettingsScreen::getComplianceCSID()
{
    // The gateway call needs the one-time password, so a missing one is told before the screen
    // goes busy.
    if (!hasText(m_state->record.otp)) {
        CustomDefaultDialogs::warning(trKey("483"), trKey("1648"));
        return;
    }
    setBusy(true);
    runCompliance(m_state, QPointer<ZatcaSettingsScreen>(this));
}

QCoro::Task<> ZatcaSettingsScreen::runCompliance(std::shared_ptr<State> state, QPointer<ZatcaSettingsScreen> screen)
{
    // An empty text stands for success in the rest of the method, so each error has to bring a
    // non-empty message.
    QString failure;
    bool deactivated = false;
    try {
        const Json answer = co_await state->api.getComplianceCSID(state->record);
        // The record changes only after an answer has arrived; a failed call throws before this
        // point and leaves the earlier certificate in place.
        state->record.csid = answerText(answer, "binarySecurityToken");
        state->record.secret = answerText(answer, "secret");
        state->record.certificateExpiry = answerText(answer, "expiryDate");
        // Production reports need the production certificate: an active link would go
        // on with compliance credentials that the gateway refuses.
        if (state->record.isActive) {
            state->record.isActive = false;
            state->record.lastSync.reset();
            // Remembered for later, as the user is told only once the new state has been stored.
            deactivated = true;
        }
    } catch (const std::exception &e) {
        failure = zatcaErrorText(e);
    }
    if (failure.isEmpty()) {
        // Stored before the screen is tested: a certificate that the gateway has issued is kept
        // even when the page was closed during the call.
        if (const std::exception_ptr stored = co_await storeOnWorker(state->record))
            failure = database_fault::userText(stored);
    }
    if (!screen)
        co_return;
    if (failure.isEmpty()) {
        CustomDefaultDialogs::success(trKey("24"), trKey("1649"));
        if (deactivated)
            CustomDefaultDialogs::warning(trKey("483"), deactivatedText());
    } else {
        showFailure("1650", failure);
    }
    screen->finishAction();
}

void ZatcaSettingsScreen::testConnection()
{
    setBusy(true);
    runConnectionTest(m_state, QPointer<ZatcaSettingsScreen>(this));
}

QCoro::Task<> ZatcaSettingsScreen::runConnectionTest(std::shared_ptr<State> state, QPointer<ZatcaSettingsScreen> screen)
{
    // Uses the record as it stands, and the result is only shown; nothing is written to the record
    // or the database.
    const bool reachable = co_await state->api.testConnection(state->record);
    if (!screen)
        co_return;
    if (reachable)
        CustomDefaultDialogs::success(trKey("24"), trKey("1652"));
    else
        CustomDefaultDialogs::error(trKey("105"), trKey("1653"));
    screen->finishAction();
}

void ZatcaSettingsScreen::activateProduction()
{
    setBusy(true);
    runActivation(m_state, QPointer<ZatcaSettingsScreen>(this));
}

QCoro::Task<> ZatcaSettingsScreen::runActivation(std::shared_ptr<State> state, QPointer<ZatcaSettingsScreen> screen)
{
    QString failure;
    try {
        // The gateway's compliance check of this station's documents comes first.
        co_await ZatcaInvoiceService::runComplianceChecks(state->api, state->record);
        const Json answer = co_await state->api.getProductionCSID(state->record);
        // Both parts are held in local variables until they have been checked. An answer that has
        // a token but no secret thus throws without replacing half of the compliance credentials
        // in the record.
        const std::optional<QString> token = answerText(answer, "binarySecurityToken");
        const std::optional<QString> secret = answerText(answer, "secret");
        // Activating without a production certificate would report every sale in vain.
        if (!hasText(token) || !hasText(secret))
            throw ZatcaError(QStringLiteral("رد البوابة لا يحتوي على شهادة الإنتاج"));
        // Certificate, active flag and time change together with no wait between them, so no other
        // code sees a link that is active with the old credentials.
        state->record.csid = token;
        state->record.secret = secret;
        state->record.isActive = true;
        state->record.lastSync = Clock::current().now().toLocalTime();
    } catch (const std::exception &e) {
        failure = zatcaErrorText(e);
    }
    if (failure.isEmpty()) {
        // As with the compliance certificate, the store does not depend on the screen still being
        // there.
        if (const std::exception_ptr stored = co_await storeOnWorker(state->record))
            failure = database_fault::userText(stored);
    }
    if (!screen)
        co_return;
    if (failure.isEmpty()) {
        // The dialog is opened without waiting for it, so finishAction() runs at once and the
        // active card already stands behind it.
        screen->showSuccessDialog();
        screen->finishAction();
        co_return;
    }
    showFailure("1651", failure);
    screen->finishAction();
}

void ZatcaSettingsScreen::showSuccessDialog()
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("zatcaActivationDialog"));
    // The dialog deletes itself when closed. Its texts are therefore read once, here, and not
    // registered in m_texts, where the closures would be left with dangling pointers.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 24);
    auto *disc = new QLabel(dialog);
    disc->setFixedSize(84, 84);
    disc->setAlignment(Qt::AlignCenter);
    // The radius 42 is half of the side of 84, which turns the square label into a disc.
    disc->setStyleSheet(kit_style::roundedFillSheet(QStringLiteral("#E8F5E9"), 42));
    disc->setPixmap(zatca_ui::icon(QStringLiteral("check"), zatca_ui::kGreen, 48).pixmap(48, 48));
    column->addWidget(disc, 0, Qt::AlignHCenter);
    auto *title = new QLabel(trKey("1657"), dialog);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 5);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *text = new QLabel(trKey("1658"), dialog);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto *great = new QPushButton(trKey("1659"), dialog);
    great->setObjectName(QStringLiteral("zatcaGreat"));
    great->setStyleSheet(kit_style::zatcaGreenButtonSheet());
    connect(great, &QPushButton::clicked, dialog, &QDialog::accept);
    column->addWidget(great);
    m_dialog = dialog;
    // open() returns immediately, unlike exec(), so no nested event loop runs inside the coroutine
    // that called this method.
    dialog->open();
}

void ZatcaSettingsScreen::onStepContinue()
{
    // Each step has its own condition for moving on, and the later ones look at the record and not
    // at the widgets.
    switch (m_step) {
    case 0:
        if (!validateCompanyForm()) {
            CustomDefaultDialogs::warning(trKey("483"), trKey("1654"));
            return;
        }
        copyFieldsIntoRecord();
        setBusy(true);
        // The step is not raised here: runStore() does so after the data is in the database. That
        // is why this case returns instead of reaching refresh() below.
        runStore(m_state, QPointer<ZatcaSettingsScreen>(this), "341", "1645", 1);
        return;
    case 1:
        if (!hasText(m_state->record.csr)) {
            CustomDefaultDialogs::warning(trKey("483"), trKey("1655"));
            return;
        }
        m_step = 2;
        break;
    case 2:
        // Any certificate in the record will do, so a station that already has one can move on
        // without asking for another.
        if (!hasText(m_state->record.csid)) {
            CustomDefaultDialogs::warning(trKey("483"), trKey("1656"));
            return;
        }
        m_step = 3;
        break;
    // On the last step the Next button is hidden, and there is nowhere further to go.
    default:
        return;
    }
    refresh();
}

void ZatcaSettingsScreen::refresh()
{
    // Sets the visible state from the record and the members without changing either, so it can be
    // called after any change, as often as needed. It needs all four forms to exist.
    const ZatcaSettings &r = m_state->record;
    // Busy wins over a failed load, so a new attempt shows the processing page and not the old
    // error.
    m_body->setCurrentIndex(m_busy ? 0 : (m_loadFailed ? 2 : 1));
    for (int i = 0; i < 4; ++i) {
        // The first three steps are done once they have been passed, the fourth once the link is
        // active. On m_step 2 without a link, circles 1 and 2 carry a tick, 3 shows its number in
        // blue and 4 is grey. With an active link the fourth circle is ticked even on the first
        // step.
        const bool done = i < 3 ? m_step > i : r.isActive;
        const bool reached = m_step >= i;
        StepHeader &h = m_headers[size_t(i)];
        h.circle->setText(done ? QStringLiteral("✓") : QString::number(i + 1));
        h.circle->setStyleSheet(kit_style::zatcaStepCircleSheet(reached || done ? zatca_ui::kBlue.name() : QStringLiteral("#BDBDBD")));
        h.title->setStyleSheet(kit_style::weightedTextSheet(reached ? QStringLiteral("#212121") : QStringLiteral("#9E9E9E"), i == m_step));
    }
    m_steps->setCurrentIndex(m_step);
    m_previous->setVisible(m_step > 0);
    m_next->setVisible(m_step < 3);

    m_noCsr->setVisible(!r.csr.has_value());
    m_hasCsr->setVisible(r.csr.has_value());
    // The request is one long Base64 word: shown in lines, copied whole.
    QString shown = r.csr.value_or(QString());
    // Each line holds 76 characters, and the stride is 77 because the inserted break takes a place
    // too. A text of 200 characters gets breaks at 76 and 153 and shows lines of 76, 76 and 48.
    // One of exactly 76 gets none, and no break is added at the end.
    for (qsizetype at = 76; at < shown.size(); at += 77)
        shown.insert(at, QLatin1Char('\n'));
    m_csrText->setText(shown);

    m_certificateBox->setVisible(hasText(r.csid));
    // Without a stored expiry date a translated text takes its place.
    m_expiryValue->setText(r.certificateExpiry ? *r.certificateExpiry : trKey("457"));

    {
        // setChecked() would emit toggled, whose handler writes the record and calls refresh()
        // again. The blocker lasts to the end of this small scope, so later clicks by the user are
        // heard.
        const QSignalBlocker block(m_production);
        m_production->setChecked(r.isProduction);
    }
    m_switchFrame->setStyleSheet(kit_style::zatcaSwitchFrameSheet(r.isProduction ? zatca_ui::kBlue.name() : QStringLiteral("#BDBDBD"),
                                                                  r.isProduction ? QStringLiteral("#E3F2FD") : QStringLiteral("#F5F5F5")));
    // Offered only with a certificate at hand, the production switch on and the link not yet
    // active; afterwards the green card takes its place.
    m_activate->setVisible(hasText(r.csid) && r.isProduction && !r.isActive);
    m_activeCard->setVisible(r.isActive);
    const QDateTime now = Clock::current().now();
    // A missing time of the last sync is replaced by now, which gives an age of zero. The age is
    // worked out at each refresh() and does not advance by itself in between.
    m_syncText->setText(trKey("1617") + QStringLiteral(" : ") + zatca_time_texts::syncAge(r.lastSync.value_or(now), now));
}

void ZatcaSettingsScreen::retranslate()
{
    // Back and Previous point against the reading direction: left in English, right in Arabic.
    // Next is mirrored the other way.
    m_back->setIcon(style()->standardIcon(Translator::instance().isRightToLeft() ? QStyle::SP_ArrowRight
                                                                                 : QStyle::SP_ArrowLeft));
    m_back->setAccessibleName(zatca_ui::backText());
    m_history->setToolTip(trKey("1622"));
    m_history->setAccessibleName(trKey("1622"));
    m_previous->setText(trKey("240"));
    m_previous->setIcon(style()->standardIcon(Translator::instance().isRightToLeft() ? QStyle::SP_ArrowRight
                                                                                     : QStyle::SP_ArrowLeft));
    m_next->setText(trKey("241"));
    m_next->setIcon(style()->standardIcon(Translator::instance().isRightToLeft() ? QStyle::SP_ArrowLeft
                                                                                 : QStyle::SP_ArrowRight));
    // Runs the closures that the build methods have registered; a widget that is missing from the
    // list keeps its old language.
    for (const auto &f : m_texts)
        f();
    m_readAgain->setText(trKey("read_again"));
    m_readAgain->setAccessibleName(trKey("read_again"));
    // The exception itself is kept and not its text, so the reason can be put into words again in
    // the new language.
    if (m_loadFault)
        m_loadError->setText(trKey("read_failed") + QLatin1Char('\n') + database_fault::userText(m_loadFault));
    if (m_loadError && m_body)
        refresh();
}
