#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <mutex>
#include <optional>
#include <variant>

// The persistent key-value store of the settings. Text, boolean, integer and decimal
// values are kept apart: reading a key as another kind answers nothing, as if absent.
// A write is visible to the next read at once.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual std::optional<QString> getString(const QString &key) const = 0;
    virtual std::optional<bool> getBool(const QString &key) const = 0;
    virtual std::optional<qint64> getInt(const QString &key) const = 0;
    virtual std::optional<double> getDouble(const QString &key) const = 0;
    virtual bool contains(const QString &key) const = 0;
    virtual QStringList keys() const = 0;

    virtual void setString(const QString &key, const QString &value) = 0;
    virtual void setBool(const QString &key, bool value) = 0;
    virtual void setInt(const QString &key, qint64 value) = 0;
    virtual void setDouble(const QString &key, double value) = 0;
    virtual void remove(const QString &key) = 0;

    // Convenience readers with a default for an absent key (or a key of another kind).
    QString string(const QString &key, const QString &fallback = {}) const;
    bool boolean(const QString &key, bool fallback = false) const;
    qint64 integer(const QString &key, qint64 fallback = 0) const;
};

// Settings held in memory only (tests, and the base of the file store). Safe to use from
// the database worker too (the e-invoicing chain is kept here).
class MemorySettingsStore : public SettingsStore {
public:
    using Value = std::variant<QString, bool, qint64, double>;

    std::optional<QString> getString(const QString &key) const override;
    std::optional<bool> getBool(const QString &key) const override;
    std::optional<qint64> getInt(const QString &key) const override;
    std::optional<double> getDouble(const QString &key) const override;
    bool contains(const QString &key) const override;
    QStringList keys() const override;

    void setString(const QString &key, const QString &value) override;
    void setBool(const QString &key, bool value) override;
    void setInt(const QString &key, qint64 value) override;
    void setDouble(const QString &key, double value) override;
    void remove(const QString &key) override;

protected:
    // Called with the store locked.
    virtual void changed() {}
    mutable std::recursive_mutex m_mutex;
    std::map<QString, Value> m_values;
};

// Settings persisted as one JSON file, replaced atomically on every change, mode 0600.
class FileSettingsStore : public MemorySettingsStore {
public:
    explicit FileSettingsStore(QString path);

    // Reads the file; a missing file is an empty store. Answers false when the file
    // exists but cannot be read (the store then starts empty and keeps the bad file
    // aside as "<file>.broken" on the first write).
    bool load();
    QString path() const { return m_path; }
    bool lastWriteOk() const { return m_lastWriteOk; }

protected:
    void changed() override;

private:
    QString m_path;
    bool m_brokenOnLoad = false;
    bool m_lastWriteOk = true;
};
