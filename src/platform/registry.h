#pragma once

#include "platform/controller.h"

#include <QString>

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

// The process-wide registry of shared objects, one per type (and optional tag).
// Registering a type that is already registered keeps the registered object, drops the
// new one and answers the kept one; only the first registration runs the controller's
// init hook. Removing runs the close hook.
class Registry {
public:
    static Registry &instance();

    template <class T>
    T *put(std::unique_ptr<T> object, const QString &tag = {})
    {
        const Key key{std::type_index(typeid(T)), tag};
        if (Entry *existing = lookup(key))
            return static_cast<T *>(existing->object.get());
        T *raw = object.get();
        Controller *controller = nullptr;
        if constexpr (std::is_base_of_v<Controller, T>)
            controller = raw;
        insert(Entry{key, std::shared_ptr<void>(object.release(), [](void *p) { delete static_cast<T *>(p); }), controller});
        if (controller)
            controller->onInit();
        return raw;
    }

    // Registers a new T built from the arguments unless one is registered already.
    template <class T, class... Args>
    T *putNew(Args &&...args)
    {
        if (T *existing = find<T>())
            return existing;
        return put<T>(std::make_unique<T>(std::forward<Args>(args)...));
    }

    template <class T>
    T *find(const QString &tag = {}) const
    {
        const Entry *e = lookup(Key{std::type_index(typeid(T)), tag});
        return e ? static_cast<T *>(e->object.get()) : nullptr;
    }

    template <class T>
    bool has(const QString &tag = {}) const { return find<T>(tag) != nullptr; }

    // Removes the object, running its close hook first. Answers false when absent.
    template <class T>
    bool remove(const QString &tag = {}) { return removeKey(Key{std::type_index(typeid(T)), tag}); }

    // Takes the object out of the registry, running its close hook, and hands it over:
    // it lives as long as the answer does. Nothing when absent.
    template <class T>
    std::shared_ptr<void> detach(const QString &tag = {}) { return detachKey(Key{std::type_index(typeid(T)), tag}); }

    // Removes everything, newest first (tests, and the end of the process).
    void clear();

private:
    struct Key {
        std::type_index type;
        QString tag;
        bool operator==(const Key &o) const { return type == o.type && tag == o.tag; }
    };
    struct Entry {
        Key key;
        std::shared_ptr<void> object;
        Controller *controller = nullptr;
    };
    Entry *lookup(const Key &key);
    const Entry *lookup(const Key &key) const;
    void insert(Entry entry);
    bool removeKey(const Key &key);
    std::shared_ptr<void> detachKey(const Key &key);

    std::vector<Entry> m_entries;
};
