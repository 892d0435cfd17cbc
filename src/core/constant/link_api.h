#pragma once

#include <QString>

// The table of server endpoint addresses, under the base address from "api_url".
class AppLink {
public:
    // Reads the base address from the settings key "api_url".
    static void loadApiUrl();
    static QString server();
    static void setServer(const QString &base);
};
