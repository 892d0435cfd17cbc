#include "platform/ui/page.h"

#include "platform/ui/page_question.h"

std::unordered_map<const void *, int> &Page::pageBindings()
{
    static std::unordered_map<const void *, int> counts;
    return counts;
}

namespace {

// Keeps released controllers until it is deleted.
class RetiredControllers : public QObject {
public:
    std::vector<std::shared_ptr<void>> held;
};

} // namespace

void Page::releaseControllers()
{
    leaving();
    auto *retired = new RetiredControllers;
    for (auto it = m_cleanups.rbegin(); it != m_cleanups.rend(); ++it)
        if (std::shared_ptr<void> object = (*it)())
            retired->held.push_back(std::move(object));
    m_cleanups.clear();
    // Posted after the page's own deletion, so the page never outlives them.
    page_question::deleteLater(retired);
}
