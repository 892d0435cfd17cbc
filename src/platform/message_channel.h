#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QVariant>

#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

// Named message channels to host services (the Bluetooth printer service, for one):
// a call names a method and carries one argument; the host answers a value or fails.
// When no host handles a channel, every call on it fails.

// A failed channel call; what() is the UTF-8 text.
struct ChannelError : std::runtime_error {
    explicit ChannelError(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

// The text of a failed call, whatever was thrown ("unknown error" for a non-exception).
QString channelErrorText(std::exception_ptr error);

// The host side of a channel. handle() throws ChannelError for the host's own errors.
class ChannelHost {
public:
    virtual ~ChannelHost() = default;
    virtual QCoro::Task<QVariant> handle(QString method, QVariant argument) = 0;
};

// The hosts of the process, by channel name.
class MessageChannels {
public:
    // Installs the host of a channel; nullptr removes it.
    static void setHost(const QString &channel, std::shared_ptr<ChannelHost> host);
    static std::shared_ptr<ChannelHost> host(const QString &channel);
};

// The calling side of one channel.
class MessageChannel {
public:
    explicit MessageChannel(QString name) : m_name(std::move(name)) {}
    QString name() const { return m_name; }

    // Sends one call and answers the host's value. Throws ChannelError when no host
    // handles the channel or the host fails.
    QCoro::Task<QVariant> invoke(QString method, QVariant argument = {}) const;

private:
    QString m_name;
};

// A host that records every call and answers from presets (tests).
class RecordingChannelHost : public ChannelHost {
public:
    struct Call {
        QString method;
        QVariant argument;
    };

    std::vector<Call> calls;
    QHash<QString, QVariant> replies;   // method → answer (absent: no value)
    QHash<QString, QString> failures;   // method → error text

    QCoro::Task<QVariant> handle(QString method, QVariant argument) override;

    QStringList methods() const;
};
