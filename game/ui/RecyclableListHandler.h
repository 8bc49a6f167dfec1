#pragma once
#include <any>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/template/TemplateRef.h"
#include "game/ui/ObjectPool.h"
#include "game/ui/RecyclableListItem.h"

namespace engine {
class RectTransform;
class ScrollRect;
} // namespace engine

// The data-independent half of a recyclable list: placeholders, visibility and which rows hold a row object.
// Only the rows inside the scroll view's viewport hold a row object; the rest are empty placeholders of the
// row's size, so the content keeps its full height and the scroll bar stays true.
class RecyclableListHandlerBase {
public:
    RecyclableListHandlerBase(engine::TemplateRef listItemPrefab, engine::RectTransform* listContainer,
                              engine::ScrollRect* listScrollRect);
    virtual ~RecyclableListHandlerBase();
    RecyclableListHandlerBase(const RecyclableListHandlerBase&) = delete;
    RecyclableListHandlerBase& operator=(const RecyclableListHandlerBase&) = delete;

    // Follows the scroll view, lays out one placeholder per row and fills the rows in view.
    void Setup();
    // Gives every row object back and fills the rows in view again.
    void Reset();

    engine::TemplateRef listItemPrefab;
    engine::Ref<engine::RectTransform> listContainer;
    engine::Ref<engine::ScrollRect> listScrollRect;
    std::unique_ptr<ObjectPool> listItemPool;
    std::vector<engine::Ref<engine::RectTransform>> listItemPlaceholders;
    int topItemIndex = 0;
    int bottomItemIndex = 0;
    std::function<void(engine::GameObject*)> OnListItemCreated;

    // The row object placed on a row, or null when the row is empty or out of range.
    engine::GameObject* RowObject(int index) const;
    bool IsVisible(int index) const;

protected:
    virtual int DataCount() const = 0;
    // Binds a row object to its row; instantiated tells a newly made object.
    virtual void Bind(int index, engine::GameObject* row, bool instantiated) = 0;
    virtual void Unbind(engine::GameObject* row) = 0;

    void SynchronizePlaceholders();
    void UpdateFromTop();
    void UpdateIncremental();

private:
    int Fill(int start, int step);
    void GiveRowObject(int index);
    void Recycle(int index);
    engine::Vector2 TemplateSize();

    engine::EventToken scrollToken_;
    bool listening_ = false;
    bool hasTemplateSize_ = false;
    engine::Vector2 templateSize_;
};

// A virtualised list of T over a scroll view: rows are laid out top to bottom in the container (which
// carries the vertical layout), and row objects are recycled through a pool as rows scroll in and out.
template <typename T> class RecyclableListHandler : public RecyclableListHandlerBase {
public:
    RecyclableListHandler(std::vector<T> dataObjects, engine::TemplateRef listItemPrefab,
                          engine::RectTransform* listContainer, engine::ScrollRect* listScrollRect)
        : RecyclableListHandlerBase(std::move(listItemPrefab), listContainer, listScrollRect),
          dataObjects(std::move(dataObjects)) {}

    std::vector<T> dataObjects;
    std::function<void(const T&)> OnListItemClicked;

    void UpdateDataObjects(std::vector<T> newDataObjects) {
        dataObjects = std::move(newDataObjects);
        SynchronizePlaceholders();
        Reset();
    }

    // Sets every placed row object up again from its data.
    void Refresh() {
        for (int i = topItemIndex; i <= bottomItemIndex; ++i)
            if (auto* item = ItemOf(RowObject(i)))
                item->Setup(dataObjects[static_cast<size_t>(i)]);
    }

protected:
    int DataCount() const override { return static_cast<int>(dataObjects.size()); }

    void Bind(int index, engine::GameObject* row, bool instantiated) override {
        RecyclableListItem<T>* item = ItemOf(row);
        if (!item)
            return;
        const T& data = dataObjects[static_cast<size_t>(index)];
        item->Index = index;
        if (OnListItemClicked) {
            item->Data = data;
            item->OnListItemClicked = [this](int, const std::any& d) {
                if (OnListItemClicked)
                    if (const T* value = std::any_cast<T>(&d))
                        OnListItemClicked(*value);
            };
        }
        if (instantiated) {
            if (OnListItemCreated)
                OnListItemCreated(row);
            item->Initialize(data);
        }
        item->Setup(data);
    }

    void Unbind(engine::GameObject* row) override {
        if (auto* item = ItemOf(row))
            item->Removed();
    }

private:
    static RecyclableListItem<T>* ItemOf(engine::GameObject* row) {
        return row ? row->GetComponent<RecyclableListItem<T>>() : nullptr;
    }
};
