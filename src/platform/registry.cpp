/*
 * Keeps shared objects in a list in registration order, found by type and tag, and takes each
 * entry off that list before its close hook runs.
 */
#include "platform/registry.h"

Registry &Registry::instance()
{
    static Registry registry;
    return registry;
}

Registry::Entry *Registry::lookup(const Key &key)
{
    for (auto &e : m_entries)
        if (e.key == key)
            return &e;
    return nullptr;
}

const Registry::Entry *Registry::lookup(const Key &key) const
{
    for (const auto &e : m_entries)
        if (e.key == key)
            return &e;
    return nullptr;
}

void Registry::insert(Entry entry)
{
    m_entries.push_back(std::move(entry));
}

bool Registry::removeKey(const Key &key)
{
    return detachKey(key) != nullptr;
}

std::shared_ptr<void> Registry::detachKey(const Key &key)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->key == key) {
            // Moved out and erased before onClose(), so a hook that looks for its own object finds
            // nothing, and one that changes the list cannot upset this loop.
            Entry entry = std::move(*it);
            m_entries.erase(it);
            if (entry.controller)
                entry.controller->onClose();
            return std::move(entry.object);
        }
    }
    return nullptr;
}

void Registry::clear()
{
    // Looks at the list afresh each round, so an object that a close hook registers is closed too.
    while (!m_entries.empty()) {
        Entry entry = std::move(m_entries.back());
        m_entries.pop_back();
        if (entry.controller)
            entry.controller->onClose();
    }
}
