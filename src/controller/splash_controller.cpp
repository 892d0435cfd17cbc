/*
 * Shows a fixed table of start-up messages one after another, then opens the first screen that the
 * settings call for. runFrom() shows a row, waits through a replaceable pause and calls itself for
 * the next row; past the last row it hands over to navigateToNextScreen(). After one of the rows
 * the server address is read, and an error there goes to fail(), which rejoins the table near its
 * end. The looping animation runs beside this chain and does not steer it.
 */
#include "controller/splash_controller.h"

#include "core/constant/link_api.h"
#include "core/services/my_services.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QTimer>
#include <QVariantAnimation>

#include <exception>
#include <stdexcept>

namespace {

// The row after whose pause the server address is read again.
constexpr int kApiUrlStep = 4;
// The length of one turn of the animation, not of the splash: the pauses in the table add up to
// 9900 ms, so a normal start leaves before the first turn ends.
constexpr int kAnimationMs = 15000;
constexpr int kErrorPauseMs = 2000;

// The context object owns the wait: if it is destroyed before the time is up, `then` is not
// called.
SplashController::Pause defaultPause()
{
    return [](int ms, QObject *context, std::function<void()> then) { QTimer::singleShot(ms, context, std::move(then)); };
}

// One pause function is shared by all splash controllers and is created at first use.
SplashController::Pause &pauseFn()
{
    static SplashController::Pause pause = defaultPause();
    return pause;
}

} // namespace

// The settings service may be missing here; determineInitialRoute() then answers the mode choice.
SplashController::SplashController() : m_services(MyServices::find()), m_loadApiUrl(&AppLink::loadApiUrl) {}

SplashController::~SplashController() = default;

// Each row holds the progress, the Arabic text, the English text and the pause in milliseconds.
// Rows are addressed by position: kApiUrlStep counts from the start and fail() from the end, so
// adding or removing a row can move the address read or change which rows close the splash.
const QList<SplashController::Step> &SplashController::steps()
{
    static const QList<Step> table = {
        {0.0, QStringLiteral("🎯 مرحباً بك"), QStringLiteral("🎯 Welcome"), 800},
        {0.05, QStringLiteral("✨ جاري التحضير..."), QStringLiteral("✨ Preparing..."), 700},
        {0.15, QStringLiteral("🚀 بدء التشغيل..."), QStringLiteral("🚀 Starting up..."), 600},
        {0.2, QStringLiteral("⚙️ تحميل الإعدادات..."), QStringLiteral("⚙️ Loading settings..."), 800},
        {0.25, QStringLiteral("📂 قراءة الملفات..."), QStringLiteral("📂 Reading files..."), 600},
        {0.3, QStringLiteral("✅ الإعدادات جاهزة"), QStringLiteral("✅ Settings ready"), 500},
        {0.35, QStringLiteral("🔧 تطبيق الإعدادات..."), QStringLiteral("🔧 Applying settings..."), 500},
        {0.6, QStringLiteral("📊 تحميل البيانات..."), QStringLiteral("📊 Loading data..."), 700},
        {0.65, QStringLiteral("💾 قاعدة البيانات..."), QStringLiteral("💾 Database..."), 600},
        {0.7, QStringLiteral("🗂️ تنظيم الملفات..."), QStringLiteral("🗂️ Organizing files..."), 600},
        {0.75, QStringLiteral("📦 تحميل المكونات..."), QStringLiteral("📦 Loading components..."), 500},
        {0.8, QStringLiteral("✅ البيانات جاهزة"), QStringLiteral("✅ Data ready"), 400},
        {0.85, QStringLiteral("🎨 تحضير الواجهة..."), QStringLiteral("🎨 Preparing interface..."), 600},
        {0.9, QStringLiteral("🔄 المزامنة..."), QStringLiteral("🔄 Synchronizing..."), 500},
        {0.95, QStringLiteral("✨ اللمسات الأخيرة..."), QStringLiteral("✨ Final touches..."), 500},
        {0.98, QStringLiteral("🚪 جاري الانتقال..."), QStringLiteral("🚪 Navigating..."), 400},
        {1.0, QStringLiteral("🎉 جاهز!"), QStringLiteral("🎉 Ready!"), 600},
    };
    return table;
}

// An empty function restores the timer. A replacement must call `then` exactly once per wait:
// without the call the splash stops at that row, and a second call would start a second chain.
void SplashController::setPause(Pause pause)
{
    pauseFn() = pause ? std::move(pause) : defaultPause();
}

void SplashController::resetPause()
{
    pauseFn() = defaultPause();
}

void SplashController::onInit()
{
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kAnimationMs);
    // Loops without end until onClose() stops it.
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, &SplashController::animationTick);
    m_animation->start();
    runFrom(0);
}

void SplashController::onClose()
{
    if (m_animation) {
        m_animation->stop();
        // Deletion waits for the event loop, so closing from within one of the animation's own
        // signals does not destroy it while it is emitting. The null pointer makes a second
        // onClose() harmless and animationValue() answer 0.0.
        m_animation->deleteLater();
        m_animation = nullptr;
    }
}

double SplashController::animationValue() const
{
    return m_animation ? m_animation->currentValue().toDouble() : 0.0;
}

// The language is read each time a row is shown, and any language but "ar" gets the English text.
QString SplashController::translate(const QString &arabic, const QString &english)
{
    return Translator::instance().language() == QLatin1String("ar") ? arabic : english;
}

void SplashController::updateProgress(const QString &message, double progress)
{
    m_message = message;
    m_progress = progress;
    update();
}

void SplashController::wait(int ms, std::function<void()> then)
{
    pauseFn()(ms, this, std::move(then));
}

void SplashController::runFrom(int index)
{
    const QList<Step> &table = steps();
    // The end of the table is the normal way out: after row 16, the last of 17, the call with
    // index 17 opens the next screen.
    if (index >= table.size()) {
        navigateToNextScreen();
        return;
    }
    const Step &step = table.at(index);
    updateProgress(translate(step.arabic, step.english), step.progress);
    // The index is captured by value because the lambda runs after this call has returned. The
    // work for a row is done after its pause, so "Reading files..." is already on screen when the
    // address is read.
    wait(step.pauseMs, [this, index] {
        if (index == kApiUrlStep) {
            // Exceptions are caught here because this runs from a timer, where they would
            // otherwise escape into Qt's event loop.
            try {
                if (m_loadApiUrl)
                    m_loadApiUrl();
            } catch (const std::exception &e) {
                fail(QString::fromUtf8(e.what()));
                // Needed because fail() continues the chain itself; going on to runFrom(5) would
                // run two chains side by side.
                return;
            } catch (...) {
                fail(QStringLiteral("unknown error"));
                return;
            }
        }
        runFrom(index + 1);
    });
}

void SplashController::fail(const QString &error)
{
    console::line(QStringLiteral("❌ خطأ في Splash: ") + error);
    updateProgress(translate(QStringLiteral("⚠️ حدث خطأ..."), QStringLiteral("⚠️ Error occurred...")), 1.0);
    wait(kErrorPauseMs, [this] {
        // The two closing steps are shown again before leaving.
        const QList<Step> &table = steps();
        // With 17 rows this is index 15, so "Navigating..." and "Ready!" follow. It lies after
        // kApiUrlStep, so the address is not read again and the error cannot repeat in a loop.
        const int last = static_cast<int>(table.size()) - 2;
        runFrom(last);
    });
}

// A sign-in step of "2" leads to the working screens, and any other value, also an unset one, to
// the sign-in. For example, mode "online" with online_step "2" and userType "warehouse" gives
// "/onlineWarehouseView"; with online_step "1", as logout() leaves it, it gives "/onlineLogin".
QString SplashController::determineInitialRoute() const
{
    if (!m_services)
        return QStringLiteral("/chooseModePage");
    const SettingsStore &store = m_services->store();
    const QString mode = store.string(QStringLiteral("mode"));
    // A warehouse user's whole working area is the warehouse screen.
    const bool warehouse = store.string(QStringLiteral("userType")) == QLatin1String("warehouse");
    if (mode == QLatin1String("online"))
        return store.string(QStringLiteral("online_step")) == QLatin1String("2")
            ? (warehouse ? QStringLiteral("/onlineWarehouseView") : QStringLiteral("/onlineHome"))
            : QStringLiteral("/onlineLogin");
    if (mode == QLatin1String("local"))
        return store.string(QStringLiteral("local_step")) == QLatin1String("2")
            ? (warehouse ? QStringLiteral("/localWarehouseView") : QStringLiteral("/localHome"))
            : QStringLiteral("/localLogin");
    return QStringLiteral("/chooseModePage");
}

void SplashController::navigateToNextScreen()
{
    // Set before the navigator is tested, so the splash counts as finished even when nothing can
    // be opened.
    m_finished = true;
    if (!m_navigator)
        return;
    const QString fallback = QStringLiteral("/chooseModePage");
    QString route = fallback;
    bool opened = false;
    try {
        // The route is stored before it is opened, so if the navigator throws, the code below
        // still knows which screen failed and can open the fallback.
        route = determineInitialRoute();
        opened = m_navigator(route);
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ خطأ في Splash: ") + QString::fromUtf8(e.what()));
    }
    // A first screen that cannot be opened must not leave the station on the splash:
    // the mode choice is always there.
    if (!opened && route != fallback) {
        console::line(QStringLiteral("⚠️ Splash: %1 could not be opened, opening %2").arg(route, fallback));
        m_navigator(fallback);
    }
}
