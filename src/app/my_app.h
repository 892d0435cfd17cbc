#pragma once

#include <QObject>

#include <memory>

class MainWindow;
class QtDialogs;
class QtFileChooser;
class QtPrintService;

#include <QStringList>

// The families every text is drawn with, in the order they are tried: the theme's (or
// Noto Sans), the Arabic face, then the emoji face.
QStringList appFontFamilies(const QString &themeFamily);

// The root of the main window: page list, translations, locale, theme and the close
// confirmation.
class MyApp : public QObject {
    Q_OBJECT
public:
    MyApp();
    ~MyApp() override;

    // Builds the window, loads the translations, runs the initial bindings, adds the
    // pages and opens "/splash".
    void start();
    MainWindow *window() const { return m_window.get(); }

    void onWindowClose();

private:
    void applyLocale();

    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<QtDialogs> m_dialogs;
    std::unique_ptr<QtFileChooser> m_fileChooser;
    std::unique_ptr<QtPrintService> m_printService;
};
