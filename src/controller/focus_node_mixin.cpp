/*
 * Holds 24 focus nodes as separate named fields and handles them as one array through nodeSlots(),
 * so that creating, looking up and disposing share one order. The opening focus is put off by a
 * zero timer that may fire after the bank or the node has gone. A shared flag guards the first
 * case, a QPointer the second.
 */
#include "controller/focus_node_mixin.h"

#include <QPointer>
#include <QTimer>

FocusNodeBank::~FocusNodeBank()
{
    *m_alive = false;
    disposeFocusNodes();
}

std::array<FocusNode **, FocusNodeBank::kNodeCount> FocusNodeBank::nodeSlots()
{
    return {&focus1,  &focus2,  &focus3,  &focus4,  &focus5,  &focus6,  &focus7,  &focus8,
            &focus9,  &focus10, &focus11, &focus12, &focus13, &focus14, &focus15, &focus16,
            &focus17, &focus18, &focus19, &focus20, &focus21, &focus22, &focus23, &focus24};
}

std::array<FocusNode *const *, FocusNodeBank::kNodeCount> FocusNodeBank::nodeSlots() const
{
    return {&focus1,  &focus2,  &focus3,  &focus4,  &focus5,  &focus6,  &focus7,  &focus8,
            &focus9,  &focus10, &focus11, &focus12, &focus13, &focus14, &focus15, &focus16,
            &focus17, &focus18, &focus19, &focus20, &focus21, &focus22, &focus23, &focus24};
}

FocusNode *FocusNodeBank::focusNode(int number) const
{
    if (number < 1 || number > kNodeCount)
        return nullptr;
    // Position is number minus one: 1 reads focus1, 24 reads index 23, and 0 or 25 was turned away
    // above.
    return *nodeSlots()[static_cast<size_t>(number - 1)];
}

void FocusNodeBank::initializeFocusNodes()
{
    for (FocusNode **slot : nodeSlots())
        *slot = new FocusNode;
}

void FocusNodeBank::requestInitialFocus(FocusNode *node)
{
    if (initialFocusRequested || !node)
        return;
    // The form is drawn when control returns to the event loop; the field exists by then.
    QPointer<FocusNode> target(node);
    std::weak_ptr<bool> alive = m_alive;
    QTimer::singleShot(0, [this, target, alive] {
        const auto living = alive.lock();
        if (!living || !*living)
            return;
        if (target)
            target->requestFocus();
        initialFocusRequested = true;
    });
}

void FocusNodeBank::disposeFocusNodes()
{
    for (FocusNode **slot : nodeSlots()) {
        if (*slot) {
            // The slot is emptied before dispose(), which emits a signal and deletes the node, so
            // focusNode() can no longer return it meanwhile.
            FocusNode *node = *slot;
            *slot = nullptr;
            node->dispose();
        }
    }
}
