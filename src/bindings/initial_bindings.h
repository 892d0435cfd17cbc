#pragma once

// The application's initial binding: registers the shared objects the screens find.
class InitialBindings {
public:
    static void dependencies();
};
