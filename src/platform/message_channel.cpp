/*
 * Keeps one process-wide table of hosts behind a mutex and sends each call to the host registered
 * at that moment. invoke takes its own reference and the lock is released before the host runs, so
 * a slow host does not hold up registration. Failures travel as exceptions, which channelErrorText
 * turns into text.
 */
#include "platform/message_channel.h"

#include <mutex>

namespace {
std::mutex g_mutex;
QHash<QString, std::shared_ptr<ChannelHost>> g_hosts;
} // namespace

void MessageChannels::setHost(const QString &channel, std::shared_ptr<ChannelHost> host)
{
    std::lock_guard lock(g_mutex);
    if (host)
        g_hosts.insert(channel, std::move(host));
    else
        g_hosts.remove(channel);
}

std::shared_ptr<ChannelHost> MessageChannels::host(const QString &channel)
{
    std::lock_guard lock(g_mutex);
    return g_hosts.value(channel);
}

QCoro::Task<QVariant> MessageChannel::invoke(QString method, QVariant argument) const
{
    const QString channel = m_name;
    // Held for the whole call, so that removing the host meanwhile is harmless.
    const std::shared_ptr<ChannelHost> host = MessageChannels::host(channel);
    // Thrown inside a coroutine, so the caller meets the error on awaiting the task, not at the
    // call itself.
    if (!host)
        throw ChannelError(QStringLiteral("No implementation found for method %1 on channel %2").arg(method, channel));
    co_return co_await host->handle(std::move(method), std::move(argument));
}

QCoro::Task<QVariant> RecordingChannelHost::handle(QString method, QVariant argument)
{
    // Recorded before the failure check, so failing calls are listed too; a method present in both
    // tables fails.
    calls.push_back({method, argument});
    if (failures.contains(method))
        throw ChannelError(failures.value(method));
    co_return replies.value(method);
}

QStringList RecordingChannelHost::methods() const
{
    QStringList out;
    for (const Call &c : calls)
        out.append(c.method);
    return out;
}

QString channelErrorText(std::exception_ptr error)
{
    try {
        // std::rethrow_exception requires a non-null pointer, so callers must pass a caught
        // exception.
        std::rethrow_exception(error);
    } catch (const ChannelError &e) {
        return e.text();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}
