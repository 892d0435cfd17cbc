#pragma once

#include <QHash>
#include <QLocale>
#include <QObject>
#include <QString>

// Lookup of numbered text keys in the current language. A key the current language
// does not hold (or no language at all) answers the key itself, unchanged.
class Translator : public QObject {
    Q_OBJECT
public:
    using Table = QHash<QString, QString>;

    static Translator &instance();

    // Replaces the whole table: language code → (key → text).
    void setTables(QHash<QString, Table> tables);
    const QHash<QString, Table> &tables() const { return m_tables; }

    // "" means no locale set.
    QString language() const { return m_language; }
    // Sets the language of the lookups and the layout direction, and tells every
    // screen to show its texts anew (also when the code is the current one).
    void setLanguage(const QString &code);
    bool isRightToLeft() const { return m_language == QLatin1String("ar"); }
    // The locale of Qt's own widgets (calendars, file chooser) in the current language:
    // its month and day names, with Western digits. Numbers on screen are not formatted
    // through it.
    QLocale screenLocale() const;

    QString tr(const QString &key) const;
    QString text(const QString &language, const QString &key) const;

Q_SIGNALS:
    void languageChanged(const QString &code);

private:
    QHash<QString, Table> m_tables;
    QString m_language;
};

// The text of a key in the current language.
QString trKey(const QString &key);
inline QString trKey(const char *key) { return trKey(QString::fromUtf8(key)); }
