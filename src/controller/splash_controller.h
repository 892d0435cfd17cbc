#pragma once

#include "platform/controller.h"

#include <QList>
#include <QString>

#include <functional>

class MyServices;
class QVariantAnimation;

// Runs the timed start-up sequence of the splash screen (progress and message), reloads
// the server address on the way, then opens the first working screen in place of the
// whole history.
class SplashController : public Controller {
    Q_OBJECT
public:
    struct Step {
        double progress;
        QString arabic;
        QString english;
        int pauseMs;
    };
    // Waits ms, then runs `then` unless `context` is gone by then.
    using Pause = std::function<void(int ms, QObject *context, std::function<void()> then)>;
    // Opens a route in place of every page; answers false when it could not.
    using Navigator = std::function<bool(const QString &route)>;

    SplashController();
    ~SplashController() override;

    void onInit() override;
    void onClose() override;

    void setNavigator(Navigator navigator) { m_navigator = std::move(navigator); }
    // Replaces the reading of the server address (tests make it fail).
    void setApiUrlLoader(std::function<void()> loader) { m_loadApiUrl = std::move(loader); }

    // The pauses of every splash sequence of the process; tests shorten them.
    static void setPause(Pause pause);
    static void resetPause();

    double progress() const { return m_progress; }
    QString message() const { return m_message; }
    // The repeating 15-second animation, 0 to 1.
    double animationValue() const;
    bool finished() const { return m_finished; }

    QString determineInitialRoute() const;
    // The Arabic text when the interface language is "ar", else the English one.
    static QString translate(const QString &arabic, const QString &english);
    static const QList<Step> &steps();

Q_SIGNALS:
    void animationTick();

private:
    void updateProgress(const QString &message, double progress);
    void runFrom(int index);
    void fail(const QString &error);
    void navigateToNextScreen();
    void wait(int ms, std::function<void()> then);

    MyServices *m_services = nullptr;
    QVariantAnimation *m_animation = nullptr;
    double m_progress = 0;
    QString m_message;
    bool m_finished = false;
    Navigator m_navigator;
    std::function<void()> m_loadApiUrl;
};
