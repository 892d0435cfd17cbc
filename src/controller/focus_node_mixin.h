#pragma once

#include "controller/form_controls.h"

#include <array>
#include <memory>

// The keyboard chain of a form controller: a fixed bank of 24 focus nodes, made when the
// controller starts, and the opening field's focus given once the form is on screen.
// Screens bind the nodes in field order: field n gets focusN as its own node and
// focus(N+1) as the node Enter moves to; the last field has none and submits.
class FocusNodeBank {
public:
    static constexpr int kNodeCount = 24;

    FocusNodeBank() = default;
    FocusNodeBank(const FocusNodeBank &) = delete;
    FocusNodeBank &operator=(const FocusNodeBank &) = delete;
    virtual ~FocusNodeBank();

    FocusNode *focus1 = nullptr, *focus2 = nullptr, *focus3 = nullptr, *focus4 = nullptr,
              *focus5 = nullptr, *focus6 = nullptr, *focus7 = nullptr, *focus8 = nullptr,
              *focus9 = nullptr, *focus10 = nullptr, *focus11 = nullptr, *focus12 = nullptr,
              *focus13 = nullptr, *focus14 = nullptr, *focus15 = nullptr, *focus16 = nullptr,
              *focus17 = nullptr, *focus18 = nullptr, *focus19 = nullptr, *focus20 = nullptr,
              *focus21 = nullptr, *focus22 = nullptr, *focus23 = nullptr, *focus24 = nullptr;
    bool initialFocusRequested = false;

    // focusNode(1) is focus1; nullptr outside 1..24 or before the nodes exist.
    FocusNode *focusNode(int number) const;

    // Makes the 24 nodes (called once, from the controller's init hook).
    void initializeFocusNodes();
    // Gives the node the keyboard focus once the form has been drawn (after the current
    // pass of the event loop); only the first opening focus of the controller counts.
    void requestInitialFocus(FocusNode *node);
    // Ends the 24 nodes; calling it again does nothing.
    void disposeFocusNodes();

private:
    std::array<FocusNode **, kNodeCount> nodeSlots();
    std::array<FocusNode *const *, kNodeCount> nodeSlots() const;
    // Ends pending opening-focus callbacks when the controller goes first.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Mixed into a controller class (Base derives from Controller): its close hook ends the
// nodes and then runs the base class's. A controller with its own close hook releases
// what it owns first and then calls FocusNodeMixin<Base>::onClose().
template <class Base>
class FocusNodeMixin : public Base, public FocusNodeBank {
public:
    using Base::Base;

    void onClose() override
    {
        disposeFocusNodes();
        Base::onClose();
    }
};
