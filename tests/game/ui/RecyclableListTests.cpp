// The recyclable list over a real scroll view: only rows in view hold row objects, they are re-bound as the
// list scrolls, and clicks carry the row's data.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/template/Template.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/UiFixture.h"
#include "game/ui/RecyclableListHandler.h"
#include "game/ui/ScrollViewNevigation.h"
#include "support/LogCapture.h"

namespace {

using namespace engine;

struct RowCalls {
    int initialize = 0;
    int setup = 0;
    int removed = 0;
};
// Keyed by the row's address; operator[] adds a zeroed entry at a row's first hook call. A later
// test's row may land on an address used before, so SetUp has to clear the map.
std::map<const void*, RowCalls> g_calls;

// A row that remembers what it was last set up with.
class NumberRow : public RecyclableListItem<int> {
public:
    void Initialize(const int&) override { ++g_calls[this].initialize; }
    void Setup(const int& v) override {
        ++g_calls[this].setup;
        shown = v;
    }
    void Removed() override { ++g_calls[this].removed; }
    int shown = -1;
};

// Must equal the height in the template's sizeDelta. With a view of 1000 units, 1000 / 200 = 5
// rows fit exactly when the offset is a multiple of 200; at other offsets a sixth row is partly in
// view.
constexpr float kRowHeight = 200;
constexpr float kViewHeight = 1000;

class RecyclableListTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterComponent<NumberRow>("ListTestNumberRow");
        g_calls.clear();
        row = TemplateRef(Template::Parse("Prefabs/TestRow", R"({"name": "Row", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [1000, 200]}},
            {"type": "Image"}, {"type": "Button"}, {"type": "ListTestNumberRow"}]})"));
        ASSERT_TRUE(row.Get()) << Template::LastError();
        MakeEventSystem();
        Canvas* canvas = MakeCanvas("Canvas");
        RectTransform* view = MakeRect("List", canvas, {0.5f, 0.5f}, {0, 0}, {1000, kViewHeight});
        view->gameObject()->AddComponent<Image>();
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        scroll->SetMovementType(ScrollRect::MovementType::Clamped);
        scroll->SetInertia(false);
        // Anchor and pivot are both at the top centre, so the content's anchored y is the scroll
        // distance itself: 0 at the top, growing as the list scrolls down.
        content = MakeRect("Content", view, {0.5f, 1}, {0, 0}, {1000, 0}, {0.5f, 1});
        auto* layout = content->gameObject()->AddComponent<VerticalLayoutGroup>();
        // The group must not size its children: each placeholder keeps its own height and the
        // fitter adds them up, so 100 rows of 200 give a content 20000 high.
        layout->SetChildControlHeight(false);
        layout->SetChildControlWidth(false);
        layout->SetChildForceExpandHeight(false);
        layout->SetChildForceExpandWidth(false);
        content->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
            ContentSizeFitter::FitMode::PreferredSize);
        scroll->SetContent(content);
        Step();
    }
    void TearDown() override {
        // As a member the list would otherwise outlive the base TearDown, although it was built on
        // the fixture's content and scroll view.
        list.reset();
        UiTest::TearDown();
    }

    // Row i carries i * 10, the rule ExpectBound checks. Setup is left to the test, so that
    // callbacks can be set before the first row objects are made.
    std::unique_ptr<RecyclableListHandler<int>> MakeList(int rows) {
        std::vector<int> data;
        for (int i = 0; i < rows; ++i)
            data.push_back(i * 10);
        auto l = std::make_unique<RecyclableListHandler<int>>(data, row, content, scroll);
        return l;
    }

    // Every row object in use, by the row its placeholder stands for.
    std::map<int, NumberRow*> Placed() const {
        // RowObject gives null for a row without an object, so the keys are the placed rows; the
        // map sorts them, and a test can read the top row from begin() and the bottom one from
        // rbegin().
        std::map<int, NumberRow*> out;
        for (int i = 0; i < static_cast<int>(list->listItemPlaceholders.size()); ++i)
            if (GameObject* go = list->RowObject(i))
                out[i] = go->GetComponent<NumberRow>();
        return out;
    }
    // Scrolls so that the content's top edge sits offset units above the viewport's top.
    void ScrollTo(float offset) {
        content->SetAnchoredPosition({0, offset});
        Step();
    }
    void ExpectBound() const {
        for (auto [index, item] : Placed()) {
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->Index, index);
            EXPECT_EQ(item->shown, index * 10) << "row " << index << " shows another row's data";
            EXPECT_TRUE(list->IsVisible(index)) << "row " << index << " holds an object out of view";
        }
    }

    TemplateRef row;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::unique_ptr<RecyclableListHandler<int>> list;
};

TEST_F(RecyclableListTest, KeepsObjectsOnlyForRowsInViewAndRebindsThemWhileScrolling) {
    list = MakeList(100);
    int created = 0;
    // Set before Setup, which already makes the first five objects; a later callback would not
    // count them.
    list->OnListItemCreated = [&](GameObject*) { ++created; };
    list->Setup();
    EXPECT_EQ(list->listItemPlaceholders.size(), 100u);
    EXPECT_FLOAT_EQ(content->rect().height, 100 * kRowHeight) << "placeholders keep the list's full height";
    EXPECT_EQ(list->listItemPlaceholders[0]->gameObject()->name(), "list_item");
    EXPECT_EQ(Placed().size(), 5u);
    EXPECT_EQ(list->topItemIndex, 0);
    EXPECT_EQ(list->bottomItemIndex, 4);
    ExpectBound();

    // Scroll down in small steps, as a drag does, and then back up.
    std::vector<float> offsets;
    for (float y = 50; y <= 3000; y += 50)
        offsets.push_back(y);
    for (float y = 2950; y >= 0; y -= 150)
        offsets.push_back(y);
    for (float y : offsets) {
        ScrollTo(y);
        auto placed = Placed();
        // At 200 the view spans 200 to 1200 and holds rows 1 to 5; at 250 it ends at 1250 and row
        // 6 joins, making six.
        EXPECT_GE(placed.size(), 5u) << "at " << y;
        EXPECT_LE(placed.size(), 6u) << "at " << y;
        EXPECT_EQ(list->topItemIndex, placed.begin()->first);
        EXPECT_EQ(list->bottomItemIndex, placed.rbegin()->first);
        ExpectBound();
    }
    EXPECT_LE(created, 7) << "scrolling reuses row objects instead of making new ones";
    // The pool lists objects in use as well as idle ones: rows are still placed here, yet its size
    // equals the number made.
    EXPECT_EQ(list->listItemPool->poolObjects.size(), static_cast<size_t>(created));
    for (const auto& [item, calls] : g_calls) {
        EXPECT_EQ(calls.initialize, 1) << "a row object is initialised once, when made";
        EXPECT_GE(calls.setup, calls.removed) << "set up every time it is placed";
    }
}

TEST_F(RecyclableListTest, AJumpFarDownFindsTheRowsInViewAgain) {
    list = MakeList(100);
    list->Setup();
    // Every placed row scrolls out at once: the list has to find a new anchor.
    ScrollTo(50 * kRowHeight + 30);
    // The view spans 10030 to 11030: row 50 covers 10000 to 10200 and row 55 starts at 11000, so
    // both are partly in view.
    EXPECT_EQ(list->topItemIndex, 50);
    EXPECT_EQ(list->bottomItemIndex, 55);
    ExpectBound();
    ScrollTo(10 * kRowHeight);
    // The view spans 2000 to 3000; row 15 starts at exactly 3000, and touching the edge does not
    // count as in view.
    EXPECT_EQ(list->topItemIndex, 10);
    EXPECT_EQ(list->bottomItemIndex, 14);
    ExpectBound();
}

TEST_F(RecyclableListTest, NavigationBringsARowToTheTopOfTheView) {
    list = MakeList(100);
    list->Setup();
    auto* nav = scroll->gameObject()->AddComponent<ScrollViewNevigation>();
    // The target is the placeholder, since row 30 has no row object while it is out of view.
    nav->Nevigate(list->listItemPlaceholders[30].get());
    Step();
    EXPECT_NEAR(content->anchoredPosition().y, 30 * kRowHeight, 0.5f);
    EXPECT_EQ(list->topItemIndex, 30);
    ExpectBound();

    // The last rows cannot come to the top; the view stops at the end of the list.
    nav->Nevigate(list->listItemPlaceholders[99].get());
    Step();
    // Row 99 starts at 19800, but the content can move 20000 - 1000 = 19000 at most; a normalized
    // position of 0 is the bottom.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);
    EXPECT_EQ(list->bottomItemIndex, 99);
    ExpectBound();
}

TEST_F(RecyclableListTest, ShortListsAndNewDataKeepPlaceholdersInStep) {
    list = MakeList(3);
    list->Setup();
    EXPECT_EQ(Placed().size(), 3u) << "a list shorter than the view shows every row";
    EXPECT_EQ(list->bottomItemIndex, 2);
    ExpectBound();

    list->UpdateDataObjects({});
    EXPECT_TRUE(Placed().empty());
    for (const auto& p : list->listItemPlaceholders)
        EXPECT_FALSE(p->gameObject()->activeSelf()) << "placeholders past the data are put away";

    list->UpdateDataObjects({7, 8, 9, 10, 11, 12, 13, 14});
    auto placed = Placed();
    // Eight rows are 1600 high, so five fill the view. No Step comes between the update and this
    // check: UpdateDataObjects has to place the rows itself.
    ASSERT_EQ(placed.size(), 5u);
    EXPECT_EQ(placed[0]->shown, 7) << "row objects are set up from the new data";
    EXPECT_EQ(list->listItemPlaceholders.size(), 8u) << "placeholders are reused, then added";
    EXPECT_LE(list->listItemPool->poolObjects.size(), 5u) << "row objects from before are reused";

    // Data changed in place shows after a refresh, on the rows that hold objects.
    list->dataObjects[1] = 99;
    EXPECT_EQ(placed[1]->shown, 8);
    list->Refresh();
    EXPECT_EQ(placed[1]->shown, 99);
}

TEST_F(RecyclableListTest, ResettingWhileScrolledStillFillsTheView) {
    list = MakeList(40);
    list->Setup();
    // Offset 4000 lies inside the 7000 that 40 rows allow, and the new data has as many rows, so
    // the position stays valid and row 20 stays on top.
    ScrollTo(20 * kRowHeight);
    std::vector<int> data(40, 5);
    list->UpdateDataObjects(data);
    EXPECT_EQ(list->topItemIndex, 20);
    EXPECT_EQ(Placed().size(), 5u);
}

TEST_F(RecyclableListTest, ClicksCarryTheRowData) {
    list = MakeList(10);
    std::vector<int> clicked;
    list->OnListItemClicked = [&](const int& v) { clicked.push_back(v); };
    list->Setup();
    Step();
    ScrollTo(2 * kRowHeight);
    Step();
    // The view's top row is now row 2; click the middle of it.
    RectTransform* target = list->listItemPlaceholders[2].get();
    Click(RectTransformUtility::ScreenCenter(target));
    EXPECT_EQ(clicked, std::vector<int>{20});

    // Without a callback the row says so instead of failing.
    auto* item = list->RowObject(3)->GetComponent<NumberRow>();
    // Cleared on the row itself, not on the list. Row 3 is in view at offset 400, so RowObject is
    // not null here.
    item->OnListItemClicked = nullptr;
    LogCapture log;
    item->OnClick();
    EXPECT_TRUE(log.Contains("[ClickableListItem] OnListItemClicked has not been set on object "));
}

} // namespace
