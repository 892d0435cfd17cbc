/*
 * Turns Qt's callback host lookup into an answer a coroutine can await: the callback emits a
 * signal of a local object, and the coroutine resumes on that signal or on the time-out. Only name
 * resolution is tested; no connection to the server is opened.
 */
#include "core/functions/check_internet.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QObject>

#include <QCoro/QCoroSignal>

namespace {

// Carries the asynchronous lookup's answer to the awaiting coroutine.
class HostLookup : public QObject {
    Q_OBJECT
public:
    void deliver(const QHostInfo &info) { Q_EMIT finished(info); }
Q_SIGNALS:
    void finished(const QHostInfo &info);
};

} // namespace

QCoro::Task<std::optional<bool>> checkInternet(QString host, std::chrono::milliseconds timeout)
{
    if (host.isEmpty())
        co_return std::nullopt;
    QHostAddress literal;
    if (literal.setAddress(host))
        co_return true;

    // Lives in the coroutine's frame, so it is still there when the callback arrives during the
    // await.
    HostLookup lookup;
    // The answer is always delivered through the event loop, after the await below.
    const int id = QHostInfo::lookupHost(host, &lookup, [&lookup](const QHostInfo &info) { lookup.deliver(info); });
    const std::optional<QHostInfo> info = co_await qCoro(&lookup, &HostLookup::finished, timeout);
    if (!info) {
        QHostInfo::abortHostLookup(id);
        co_return std::nullopt;
    }
    // Any lookup error counts here, not only an unknown name.
    if (info->error() != QHostInfo::NoError)
        co_return false;
    const QList<QHostAddress> addresses = info->addresses();
    if (addresses.isEmpty() || addresses.first().isNull())
        co_return std::nullopt;
    co_return true;
}

#include "check_internet.moc"
