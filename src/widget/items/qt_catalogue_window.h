#pragma once

#include "platform/catalogue_window.h"

#include <QPointer>

class QDialog;

// The catalogue controllers' window: the router for screens, Qt dialogs for the rest.
class QtCatalogueWindow : public CatalogueWindow {
public:
    void push(const QString &route, const QVariantMap &arguments) override;
    QString currentRoute() const override;
    void replace(const QString &route) override;
    void clearAllAndOpen(const QString &route) override;
    void returnTo(const QString &route) override;
    void back() override;
    void closeWith(const QVariant &result) override;
    void showSuccessMessage(const QString &title, const QString &text) override;
    bool closeDialog() override;
    std::optional<QString> chooseSaveFile(const QString &title, const QString &fileName,
                                          const QString &extension) override;

    // The process's instance, installed once.
    static void ensureInstalled();
};
