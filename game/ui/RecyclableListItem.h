#pragma once
#include "game/ui/ClickableListItem.h"

// A row of a recyclable list showing one T. The list calls Initialize once when it makes the row object,
// Setup every time the object is placed on a row (or refreshed), and Removed when it takes the object back.
template <typename T> class RecyclableListItem : public ClickableListItem {
public:
    virtual void Initialize(const T& dataObject) = 0;
    virtual void Setup(const T& dataObject) = 0;
    virtual void Removed() = 0;
};
