/*
 * Holds settings as typed values in one map guarded by a recursive mutex, and in the file store
 * mirrors that map to a JSON file. Every setter changes the map and then calls changed() under the
 * same lock, which in FileSettingsStore rewrites the whole file. Reads are answered from the map
 * alone. load() has to come before the first write, since changed() writes only what the map holds
 * and would drop settings still unread in the file.
 */
#include "platform/settings_store.h"

#include "platform/console.h"
#include "platform/json.h"
#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

QString SettingsStore::string(const QString &key, const QString &fallback) const
{
    return getString(key).value_or(fallback);
}

bool SettingsStore::boolean(const QString &key, bool fallback) const
{
    return getBool(key).value_or(fallback);
}

qint64 SettingsStore::integer(const QString &key, qint64 fallback) const
{
    return getInt(key).value_or(fallback);
}

namespace {
template <class T>
std::optional<T> getAs(const std::map<QString, MemorySettingsStore::Value> &values, const QString &key)
{
    auto it = values.find(key);
    if (it == values.end())
        return std::nullopt;
    // Matches the stored kind exactly, with no conversion: after setInt(key, 5), getInt(key) gives
    // 5 and getDouble(key) answers nothing.
    if (const T *v = std::get_if<T>(&it->second))
        return *v;
    return std::nullopt;
}
} // namespace

using Lock = std::lock_guard<std::recursive_mutex>;

std::optional<QString> MemorySettingsStore::getString(const QString &key) const
{
    Lock lock(m_mutex);
    return getAs<QString>(m_values, key);
}
std::optional<bool> MemorySettingsStore::getBool(const QString &key) const
{
    Lock lock(m_mutex);
    return getAs<bool>(m_values, key);
}
std::optional<qint64> MemorySettingsStore::getInt(const QString &key) const
{
    Lock lock(m_mutex);
    return getAs<qint64>(m_values, key);
}
std::optional<double> MemorySettingsStore::getDouble(const QString &key) const
{
    Lock lock(m_mutex);
    return getAs<double>(m_values, key);
}

bool MemorySettingsStore::contains(const QString &key) const
{
    Lock lock(m_mutex);
    return m_values.count(key) > 0;
}

QStringList MemorySettingsStore::keys() const
{
    Lock lock(m_mutex);
    QStringList out;
    for (const auto &[k, v] : m_values)
        out << k;
    // Follows the map's order, so the keys come out sorted.
    return out;
}

void MemorySettingsStore::setString(const QString &key, const QString &value)
{
    Lock lock(m_mutex);
    // Replaces the kind along with the value, so a key that held an integer no longer answers
    // getInt().
    m_values[key] = value;
    changed();
}
void MemorySettingsStore::setBool(const QString &key, bool value)
{
    Lock lock(m_mutex);
    m_values[key] = value;
    changed();
}
void MemorySettingsStore::setInt(const QString &key, qint64 value)
{
    Lock lock(m_mutex);
    m_values[key] = value;
    changed();
}
void MemorySettingsStore::setDouble(const QString &key, double value)
{
    Lock lock(m_mutex);
    m_values[key] = value;
    changed();
}

void MemorySettingsStore::remove(const QString &key)
{
    Lock lock(m_mutex);
    // Removing an absent key changes nothing, so it sets off no write.
    if (m_values.erase(key) > 0)
        changed();
}

FileSettingsStore::FileSettingsStore(QString path) : m_path(std::move(path)) {}

bool FileSettingsStore::load()
{
    Lock lock(m_mutex);
    m_values.clear();
    QFile file(m_path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        // Makes the first write move the file aside instead of replacing what could not be read.
        m_brokenOnLoad = true;
        return false;
    }
    try {
        const Json doc = Json::parse(file.readAll().toStdString());
        if (!doc.is_object())
            throw std::runtime_error("not an object");
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const QString key = QString::fromStdString(it.key());
            // A value of another JSON kind (null, array, object) is skipped, so it reads as absent
            // and is gone from the file after the next write.
            const Json &v = it.value();
            // Kinds are written as they are, so JSON's kinds tell them apart again;
            // a decimal is always written with a fraction or an exponent.
            if (v.is_string())
                m_values[key] = QString::fromStdString(v.get<std::string>());
            else if (v.is_boolean())
                m_values[key] = v.get<bool>();
            else if (v.is_number_integer())
                m_values[key] = static_cast<qint64>(v.get<long long>());
            else if (v.is_number_float())
                m_values[key] = v.get<double>();
        }
    } catch (const std::exception &e) {
        console::line(QStringLiteral("⚠️ Settings file unreadable, starting empty: %1").arg(QString::fromUtf8(e.what())));
        m_values.clear();
        m_brokenOnLoad = true;
        return false;
    }
    return true;
}

void FileSettingsStore::changed()
{
    const QFileInfo info(m_path);
    // Comes before the rename and the save: QSaveFile puts its temporary file in this folder and
    // does not create the folder itself.
    paths::ensurePrivateDir(info.absolutePath());
    if (m_brokenOnLoad) {
        // QFile::rename() refuses to overwrite, so an earlier .broken file has to go first. The
        // flag is then cleared, or each later write would move the newly written file aside.
        QFile::remove(m_path + QStringLiteral(".broken"));
        QFile::rename(m_path, m_path + QStringLiteral(".broken"));
        m_brokenOnLoad = false;
    }
    Json doc = Json::object();
    for (const auto &[key, value] : m_values) {
        const std::string k = key.toStdString();
        std::visit([&](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            // JSON has no NaN or infinity, so such a decimal is written as null, which load()
            // skips: the key is absent once the file is read again.
            if constexpr (std::is_same_v<T, QString>)
                doc[k] = v.toStdString();
            else if constexpr (std::is_same_v<T, double>)
                doc[k] = std::isfinite(v) ? Json(v) : Json(nullptr);
            else
                doc[k] = v;
        }, value);
    }
    const QByteArray bytes = QByteArray::fromStdString(doc.dump(2));
    QSaveFile file(m_path);
    // Stays false on the early return below. The map keeps the new value even when the write
    // fails, so reads and the file differ until a later write succeeds.
    m_lastWriteOk = false;
    if (!file.open(QIODevice::WriteOnly)) {
        console::line(QStringLiteral("❌ Cannot write settings file: %1").arg(m_path));
        return;
    }
    // Narrowed before the bytes are written, so the settings do not sit in a temporary file with
    // wider permissions.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes);
    // A failed write() shows up here: QSaveFile remembers it, and commit() then answers false and
    // leaves the old file in place.
    m_lastWriteOk = file.commit();
    if (m_lastWriteOk)
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    else
        console::line(QStringLiteral("❌ Cannot write settings file: %1").arg(m_path));
}
