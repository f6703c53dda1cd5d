// What the conversion dialog needs of the window that opened it: the widget it is centred on
// (whose font measures the thread list), the slot its swatch column is registered in while it
// is loaded, and the window's thread list filled again once the threads are chosen.
#pragma once

class QWidget;

namespace bw {

struct SwatchList;

class PtnConvHost {
public:
    virtual QWidget* OwnerWidget() = 0;
    // Registers `list` in swatch slot `slot` (nullptr: the slot is empty again).
    virtual void SetSwatchSlot(int slot, SwatchList* list) = 0;
    virtual SwatchList* SwatchSlot(int slot) const = 0;
    virtual void ShowThreadList() = 0;

protected:
    ~PtnConvHost() = default;
};

}  // namespace bw
