/*
 * Keeps row objects on the rows in view and moves them through a pool as the list scrolls. Setup
 * subscribes to the scroll view, creates the placeholders and calls Reset; after that each scroll
 * change runs UpdateIncremental. topItemIndex and bottomItemIndex bound the filled range, which is
 * empty when top is greater than bottom. Visibility is read from placeholder positions, so the
 * layout must be rebuilt after placeholders change and before rows are filled.
 */
#include "game/ui/RecyclableListHandler.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/template/Instantiate.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

RecyclableListHandlerBase::RecyclableListHandlerBase(engine::TemplateRef listItemPrefab,
                                                     engine::RectTransform* listContainer,
                                                     engine::ScrollRect* listScrollRect)
    : listItemPrefab(std::move(listItemPrefab)), listContainer(listContainer),
      listScrollRect(listScrollRect) {
    engine::Transform* container =
        listContainer ? ObjectPool::CreatePoolContainer(listContainer->transform(), "pool_container")
                      : nullptr;
    // The parameter has been moved from by now, so the template comes from the member. The pool
    // starts empty and makes copies as rows need them.
    listItemPool =
        std::make_unique<ObjectPool>(this->listItemPrefab, 0, container, PoolBehaviour::GameObject);
}

// The subscription captures this, so it must end before the handler goes away.
RecyclableListHandlerBase::~RecyclableListHandlerBase() {
    if (engine::ScrollRect* scroll = listScrollRect.get(); scroll && listening_)
        scroll->onValueChanged.Unsubscribe(scrollToken_);
}

void RecyclableListHandlerBase::Setup() {
    // listening_ keeps a second Setup from subscribing twice.
    if (engine::ScrollRect* scroll = listScrollRect.get(); scroll && !listening_) {
        scrollToken_ = scroll->onValueChanged.Subscribe([this](engine::Vector2) { UpdateIncremental(); });
        listening_ = true;
    }
    SynchronizePlaceholders();
    if (engine::RectTransform* container = listContainer.get())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(container);
    Reset();
}

void RecyclableListHandlerBase::Reset() {
    for (size_t i = 0; i < listItemPlaceholders.size(); ++i)
        Recycle(static_cast<int>(i));
    if (engine::RectTransform* container = listContainer.get())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(container);
    UpdateFromTop();
    // A list reset while scrolled away from the top must still show the rows in view, not wait for the
    // next scroll.
    UpdateIncremental();
}

engine::GameObject* RecyclableListHandlerBase::RowObject(int index) const {
    if (index < 0 || index >= DataCount() || index >= static_cast<int>(listItemPlaceholders.size()))
        return nullptr;
    // The hierarchy is the only record of what a row holds: its row object is the placeholder's
    // first child.
    engine::RectTransform* p = listItemPlaceholders[static_cast<size_t>(index)].get();
    if (!p || p->transform()->childCount() == 0)
        return nullptr;
    return p->transform()->GetChild(0)->gameObject();
}

bool RecyclableListHandlerBase::IsVisible(int index) const {
    if (index < 0 || index >= DataCount() || index >= static_cast<int>(listItemPlaceholders.size()))
        return false;
    engine::RectTransform* p = listItemPlaceholders[static_cast<size_t>(index)].get();
    engine::RectTransform* content = listContainer.get();
    engine::ScrollRect* scroll = listScrollRect.get();
    if (!p || !content || !scroll || !scroll->viewport())
        return false;
    float a = p->anchoredPosition().y;
    float h = p->rect().height;
    float c = content->anchoredPosition().y;
    float v = scroll->viewport()->rect().height;
    // With the pivot in the middle, a row spans -a - h/2 to -a + h/2 below the content's top, and
    // the view spans c to c + v. For h = 100 and a = -250 the row spans 200 to 300: in view at c =
    // 0 with v = 400, out of view at c = 300, since touching an edge does not count.
    return -h / 2 - a < c + v && c < h / 2 - a;
}

engine::Vector2 RecyclableListHandlerBase::TemplateSize() {
    if (hasTemplateSize_)
        return templateSize_;
    // Set before measuring, so a template that cannot be instantiated is tried only once.
    hasTemplateSize_ = true;
    // Measured on a copy made under the (inactive) pool container and dropped at once.
    engine::Transform* holder = listItemPool ? listItemPool->parent.get() : nullptr;
    if (engine::GameObject* probe = listItemPrefab ? engine::Instantiate(listItemPrefab, holder) : nullptr) {
        engine::Rect r = engine::RectTransform::Of(probe)->rect();
        templateSize_ = {r.width, r.height};
        probe->world()->DestroyImmediate(probe);
    }
    return templateSize_;
}

void RecyclableListHandlerBase::SynchronizePlaceholders() {
    engine::RectTransform* container = listContainer.get();
    if (!container)
        return;
    const int count = DataCount();
    // Placeholders someone else destroyed are made again.
    std::erase_if(listItemPlaceholders, [](const auto& p) { return !p; });
    for (int i = 0; i < count && i < static_cast<int>(listItemPlaceholders.size()); ++i)
        listItemPlaceholders[static_cast<size_t>(i)]->gameObject()->SetActive(true);
    while (static_cast<int>(listItemPlaceholders.size()) < count) {
        engine::GameObject* go = container->gameObject()->world()->CreateGameObject("list_item");
        go->transform()->SetParent(container->transform(), false);
        auto* rt = engine::RectTransform::Of(go);
        rt->SetSizeDelta(TemplateSize());
        listItemPlaceholders.emplace_back(rt);
    }
    // Surplus placeholders are kept for a later, longer list: with 5 placeholders and 3 rows, 3
    // and 4 are switched off.
    for (size_t i = static_cast<size_t>(count); i < listItemPlaceholders.size(); ++i)
        listItemPlaceholders[i]->gameObject()->SetActive(false);
}

// Walks from start until the first row out of view and returns the last row in view. It also
// returns start when start itself is out of view, so the result alone does not prove that a row
// was filled.
int RecyclableListHandlerBase::Fill(int start, int step) {
    int last = start;
    for (int i = start; i >= 0 && i < DataCount() && IsVisible(i); i += step) {
        if (!RowObject(i))
            GiveRowObject(i);
        last = i;
    }
    return last;
}

void RecyclableListHandlerBase::GiveRowObject(int index) {
    engine::RectTransform* p = listItemPlaceholders[static_cast<size_t>(index)].get();
    bool instantiated = false;
    engine::GameObject* row = listItemPool->GetObject(p->transform(), instantiated);
    if (row)
        Bind(index, row, instantiated);
}

void RecyclableListHandlerBase::Recycle(int index) {
    if (engine::GameObject* row = RowObject(index)) {
        // Unbind comes first, while the row object is still on its row.
        Unbind(row);
        ObjectPool::ReturnObjectToPool(row);
    }
}

void RecyclableListHandlerBase::UpdateFromTop() {
    topItemIndex = 0;
    bottomItemIndex = Fill(0, 1);
}

void RecyclableListHandlerBase::UpdateIncremental() {
    const int count = DataCount();
    // Trims both ends: if rows 3 to 7 were filled and 3 and 4 have left the view, top becomes 5.
    while (topItemIndex <= bottomItemIndex && !IsVisible(topItemIndex))
        Recycle(topItemIndex++);
    while (bottomItemIndex >= topItemIndex && !IsVisible(bottomItemIndex))
        Recycle(bottomItemIndex--);

    // The view jumped past the whole range, so a row in view must be found again, starting next to
    // the old range.
    if (topItemIndex > bottomItemIndex) {
        if (count == 0)
            return;
        int start = topItemIndex < count ? topItemIndex : bottomItemIndex;
        start = std::clamp(start, 0, count - 1);
        engine::RectTransform* p = listItemPlaceholders[static_cast<size_t>(start)].get();
        engine::RectTransform* content = listContainer.get();
        if (!p || !content)
            return;
        // Searches down when the view's top lies below the row's centre, else up. With rows 100
        // high and the view at 1500, row 8 has its centre at 850, so the search goes down and
        // stops at row 15.
        const int step = content->anchoredPosition().y > -p->anchoredPosition().y ? 1 : -1;
        int found = -1;
        for (int i = start; i >= 0 && i < count; i += step)
            if (IsVisible(i)) {
                found = i;
                break;
            }
        // The range stays empty, so the next call searches again.
        if (found < 0)
            return;
        topItemIndex = bottomItemIndex = found;
    }
    const int oldBottom = bottomItemIndex;
    topItemIndex = Fill(topItemIndex, -1);
    bottomItemIndex = Fill(oldBottom, 1);
}
