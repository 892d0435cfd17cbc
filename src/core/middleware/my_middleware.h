#pragma once

#include <QString>

#include <optional>

class MyServices;

// The guards of "/local" and "/online": the mode's step key sends a signed-in station
// to its home and a signed-out one to its sign-in screen; any other value lets the
// guarded sign-in page open under its own name.
class LocalMyMiddleWare {
public:
    explicit LocalMyMiddleWare(MyServices *services);
    std::optional<QString> redirect(const QString &route) const;

private:
    MyServices *m_services;
};

class OnlineMyMiddleWare {
public:
    explicit OnlineMyMiddleWare(MyServices *services);
    std::optional<QString> redirect(const QString &route) const;

private:
    MyServices *m_services;
};
