#include "widget/general/plain_text_labels.h"
#include "app/my_app.h"

#include "bindings/initial_bindings.h"
#include "core/functions/ui/qt_file_chooser.h"
#include "core/functions/window_close.h"
#include "core/localization/locale_controller.h"
#include "core/localization/my_translation.h"
#include "core/services/my_services.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/qt_print_service.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add.h"
#include "widget/general/admin_route_guard.h"
#include "widget/general/wheel_guard.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

MyApp::MyApp() = default;

MyApp::~MyApp()
{
    if (Dialogs::current() == m_dialogs.get())
        Dialogs::install(nullptr);
    if (m_fileChooser)
        FileChooser::install(nullptr);
    if (PrintService::current() == m_printService.get())
        PrintService::install(nullptr);
}

void MyApp::start()
{
    // Fonts the themes name fall back to the Noto faces the system ships.
    QFont::insertSubstitution(QStringLiteral("Cairo"), QStringLiteral("Noto Sans Arabic"));
    QFont::insertSubstitution(QStringLiteral("Roboto"), QStringLiteral("Noto Sans"));

    LocaleController &locale = LocaleController::ensure();
    // Before any widget exists: a widget styled by a style sheet keeps the faces it was
    // built with, and Arabic needs the Arabic face among them.
    QFont font = QApplication::font();
    font.setFamilies(appFontFamilies(locale.theme().fontFamily));
    QApplication::setFont(font);
    installPlainTextLabels();

    m_window = std::make_unique<MainWindow>();
    m_window->setWindowTitle(QStringLiteral("admin"));
    m_window->setPreventClose(true);
    connect(m_window.get(), &MainWindow::closeRequested, this, &MyApp::onWindowClose);
    m_dialogs = std::make_unique<QtDialogs>(m_window.get(), m_window->snackbars());
    Dialogs::install(m_dialogs.get());
    m_fileChooser = std::make_unique<QtFileChooser>(m_window.get());
    FileChooser::install(m_fileChooser.get());
    m_printService = std::make_unique<QtPrintService>(m_window.get());
    PrintService::install(m_printService.get());
    wheel_guard::ensureInstalled();

    MyTranslation::install();
    connect(&Translator::instance(), &Translator::languageChanged, this, &MyApp::applyLocale);
    Translator::instance().setLanguage(locale.locale());

    InitialBindings::dependencies();

    Router &router = Router::instance();
    router.setHost(m_window->pages());
    registerAppRoutes(router);
    installAdminRouteGuard(router);
    router.clearAllAndOpen(QStringLiteral("/splash"));
    m_window->show();
}

QStringList appFontFamilies(const QString &themeFamily)
{
    // A theme face that is not installed gives way to its stand-in, not to the next face
    // of the list: after a switch to English, "Roboto" is drawn as Noto Sans, as on an
    // English start, not with the Latin letters and the taller lines of the Arabic face.
    QStringList families{themeFamily.isEmpty() ? QStringLiteral("Noto Sans") : themeFamily};
    const QStringList installed = QFontDatabase::families();
    for (const QString &standIn : QFont::substitutes(families.first()))
        for (const QString &face : installed)
            if (face.compare(standIn, Qt::CaseInsensitive) == 0 && !families.contains(face))
                families << face;   // as the face names itself: a stand-in is kept in small letters
    // The emoji font last: several of the system's texts carry an emoji.
    for (const QString &face : {QStringLiteral("Noto Sans Arabic"), QStringLiteral("Noto Color Emoji")})
        if (!families.contains(face))
            families << face;
    return families;
}

void MyApp::applyLocale()
{
    const LocaleController &locale = LocaleController::ensure();
    QApplication::setLayoutDirection(Translator::instance().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    // Qt's own widgets and dialogs inside the window (calendars, the file chooser) name
    // months and days in the screens' language.
    if (m_window)
        m_window->setLocale(Translator::instance().screenLocale());
    QFont font = QApplication::font();
    const QString family = locale.theme().fontFamily;
    font.setFamilies(appFontFamilies(family));
    QApplication::setFont(font);
}

void MyApp::onWindowClose()
{
    MyServices *services = MyServices::find();
    if (!services || !m_dialogs)
        return;
    // The process ends with the window: a sale under way would go without a word.
    const QString saleRoute = LocalSalesInvoiceAdd::saleInProgressRoute();
    std::function<void()> backToSale;
    if (!saleRoute.isEmpty())
        backToSale = [saleRoute] {
            Router &router = Router::instance();
            if (router.currentRoute() != saleRoute)
                router.openFromMenu(saleRoute);
        };
    ::onWindowClose(*m_dialogs, services->store(), *m_window, {}, std::move(backToSale));
}
