// The hero, talent and gear windows on the shipped templates and tables: what the cards show, and the buy,
// upgrade, deploy, talent and equip rules with their refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/app/TypeName.h"
#include "game/data/RoleCategory.h"
#include "game/data/SoldierModel.h"
#include "game/data/Table.h"
#include "game/data/Table_SoldierAttribute.h"
#include "game/player/AttributeManager.h"
#include "game/player/CurrencyManager.h"
#include "game/screens/EquipGearItem.h"
#include "game/screens/GearDetailDialog.h"
#include "game/screens/GearItem.h"
#include "game/screens/GearListDialog.h"
#include "game/screens/HeroDetailDialog.h"
#include "game/screens/HeroSelectDialog.h"
#include "game/screens/HeroSelectItem.h"
#include "game/screens/TalentItem.h"
#include "game/screens/TalentsListDialog.h"
#include "game/screens/TipsDialog.h"
#include "game/util/Utils.h"
#include "tests/game/screens/ScreenDialogFixture.h"

namespace screens_test {
namespace {

// Drives the hero, talent and gear windows by calling their click handlers directly, then compares
// the widgets with the player's record, the tables and the managers. Tests edit the record through
// RecordOf before opening a window, since the cards are filled from it. Refusals are read from the
// tip dialog, and prices come from the table so that the checks follow its data. Shown looks at
// the object's own active flag and not at its parents, and takes null as not shown.
bool Shown(const engine::Component* c) {
    return c && c->gameObject()->activeSelf();
}

// Returns a reference into the live player record, so writing to it is how tests set levels, locks
// and positions. An unknown id throws, which ends the test there and then; there is no null to
// check for.
HeroData& RecordOf(int id) {
    for (HeroData& h : PlayerDataManager::Instance().playerData->heroes)
        if (h.heroId == id)
            return h;
    throw std::runtime_error("no record entry for " + std::to_string(id));
}

class HeroScreensTest : public ScreenDialogTest {
protected:
    void SetUp() override {
        ScreenDialogTest::SetUp();
        // Every test starts without coins or points and gives itself exactly what it needs.
        CurrencyManager::Instance().SetCoins(0);
        CurrencyManager::Instance().SetPoints(0);
    }
    // The tip on screen, or "".
    static std::string Tip() {
        // Looks the tip up by its type name, as the dialog stack does. The text stays readable
        // until the tip is closed, so a test that expects a second tip clears the first.
        auto* tip = dynamic_cast<TipsDialog*>(Dialog::GetShowingDialog(SimpleTypeName<TipsDialog>()));
        return tip && tip->tipsTxt ? tip->tipsTxt->text() : "";
    }
    // Collects T from the direct children only, in child order, so an index is the place in the
    // list.
    template <typename T> static std::vector<T*> Under(engine::Transform* parent) {
        std::vector<T*> found;
        for (engine::Transform* child : parent->children())
            if (auto* c = child->gameObject()->GetComponent<T>())
                found.push_back(c);
        return found;
    }
    // Finds a card by hero id and not by place. It returns null when the selection has no such
    // card.
    static HeroSelectItem* CardOf(HeroSelectDialog* dialog, int id) {
        for (auto& ref : dialog->heroItems)
            if (ref && ref->data.heroId == id)
                return ref.get();
        return nullptr;
    }
    // The cost stored on row lv is what it takes to leave that level: Price(id, 0) buys the unit,
    // and Price(id, 1) raises it from 1 to 2.
    static int Price(int id, int lv) {
        return Tessel::Table::Table_SoldierAttribute::Ins()->GetModel(id, lv)->upgradeCost;
    }
};

TEST_F(HeroScreensTest, SelectionCardsShowTheirCategoryPlacedOwnedPriceAndLock) {
    // Four towers get one state each: 10003 locked, 10001 a coin too dear, 10002 owned at level 4,
    // and 10004 standing on position 6.
    RecordOf(10003).unlock = false;
    CurrencyManager::Instance().SetCoins(Price(10001, 0) - 1);
    RecordOf(10002).lv = 4;
    RecordOf(10004).pos = 6;
    // The selection is opened for position 6, the one 10004 holds, so that card should be the
    // chosen one.
    HeroSelectDialog* towers =
        HeroSelectDialog::ShowDialog(6, static_cast<int>(RoleCategory::Tower), nullptr);
    ASSERT_NE(towers, nullptr);
    EXPECT_EQ(towers->titleText->text(), "Tower");
    EXPECT_EQ(towers->heroItems.size(), 8u); // every tower kind, the archer tower and catapult included

    HeroSelectItem* forSale = CardOf(towers, 10001);
    ASSERT_NE(forSale, nullptr);
    // The skill group is two levels above the picture, and its active flag is what the card
    // switches.
    EXPECT_FALSE(forSale->skillImg->transform()->parent()->parent()->gameObject()->activeSelf())
        << "a tower's card has no skill group";
    EXPECT_EQ(forSale->heroBuyTxt->text(), std::to_string(Price(10001, 0)));
    EXPECT_EQ(forSale->heroBuyTxt->color(), engine::Color::red()) << "one coin short";
    // An unowned unit is at level 0 in the record but is shown as the level it would have once
    // bought.
    EXPECT_EQ(forSale->heroLv->text(), "Lv.1");
    EXPECT_FALSE(Shown(forSale->ownTr.get()));

    HeroSelectItem* locked = CardOf(towers, 10003);
    EXPECT_EQ(locked->heroBuyTxt->text(), "LOCKED");
    // A locked card puts its word where the price goes, so the coin beside it has to disappear.
    EXPECT_FALSE(Shown(locked->coinIcon.get()));

    HeroSelectItem* owned = CardOf(towers, 10002);
    EXPECT_EQ(owned->heroLv->text(), "Lv.4");
    EXPECT_TRUE(Shown(owned->ownTr.get()));
    EXPECT_FALSE(Shown(owned->heroBuyTxt.get()));

    HeroSelectItem* here = CardOf(towers, 10004);
    EXPECT_TRUE(Shown(here->equipImg.get()));
    // Compared with the card's own sprite fields, so the check holds whatever pictures the
    // template uses.
    EXPECT_EQ(here->bg->sprite(), here->chooseBg);
    EXPECT_EQ(owned->bg->sprite(), owned->normalBg);
    // Only one selection may be up, so this must close before the next request or that would
    // return null.
    towers->Close();

    HeroSelectDialog* heroes = HeroSelectDialog::ShowDialog(1, static_cast<int>(RoleCategory::Hero), nullptr);
    ASSERT_NE(heroes, nullptr);
    EXPECT_EQ(heroes->heroItems.size(), 13u);
    EXPECT_TRUE(CardOf(heroes, 30001)->skillImg->transform()->parent()->parent()->gameObject()->activeSelf());
}

TEST_F(HeroScreensTest, ClosingTheSelectionRunsItsCloseAction) {
    int closed = 0;
    HeroSelectDialog* dialog =
        HeroSelectDialog::ShowDialog(1, static_cast<int>(RoleCategory::Hero), [&] { ++closed; });
    ASSERT_NE(dialog, nullptr);
    // The refused request carries no close action, so it cannot add to the count.
    EXPECT_EQ(HeroSelectDialog::ShowDialog(1, 2, nullptr), nullptr) << "one selection at a time";
    dialog->Close();
    Run(0.1);
    // Exactly once, also after further frames have run.
    EXPECT_EQ(closed, 1);
}

// A unit and the lines its detail window should show: damage, hit points and the skill block.
struct LineCase {
    int id;
    bool damageLine;
    bool hpLine;
    bool skill;
};

class HeroDetailLinesTest : public HeroScreensTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(HeroDetailLinesTest, LinesFollowTheAttributeRowAndTheSkill) {
    const LineCase c = GetParam();
    HeroDetailDialog* dialog = HeroDetailDialog::ShowDialog(1, RecordOf(c.id), nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Shown(dialog->damageTr.get()), c.damageLine);
    EXPECT_EQ(Shown(dialog->hpTr.get()), c.hpLine);
    EXPECT_EQ(Shown(dialog->skillIconTr.get()), c.skill);
    EXPECT_EQ(Shown(dialog->skillTitleTxt.get()), c.skill);
    // The unit's own row supplies the expected description, so a change of wording in the table
    // does not break the test.
    auto model = Tessel::Table::Table<SoldierModel>::Ins()->GetModel(c.id);
    if (!c.skill)
        EXPECT_EQ(dialog->descriptionTxt->text(), model->des) << "no skill: the unit's own description";
    else
        EXPECT_EQ(dialog->descriptionTxt->text().find('{'), std::string::npos)
            << "the skill's values filled in";
}

// One unit of each shape: both lines without a skill, hit points with a skill but no damage, and
// everything at once.
INSTANTIATE_TEST_SUITE_P(Units, HeroDetailLinesTest,
                         ::testing::Values(LineCase{10001, true, true, false},  // a cannon: no skill
                                           LineCase{10006, false, true, true},  // barracks: no attack
                                           LineCase{30002, true, true, true})); // a hero with a cast

TEST_F(HeroScreensTest, TheDetailShowsDamageWithOneDecimalAndHitPointsWhole) {
    HeroDetailDialog* dialog = HeroDetailDialog::ShowDialog(1, RecordOf(30001), nullptr);
    auto row = Tessel::Table::Table_SoldierAttribute::Ins()->GetModel(30001, 1);
    char atk[32];
    // Formats the expected text the way the window should: one decimal, so 12 reads "12.0".
    std::snprintf(atk, sizeof atk, "%.1f", static_cast<double>(row->atk));
    EXPECT_EQ(dialog->damageTxt->text(), atk);
    // Adding 0.5 before the cut rounds to the nearest whole number: 99.6 becomes 100.1 and then
    // 100.
    EXPECT_EQ(dialog->hpTxt->text(), std::to_string(static_cast<int>(row->hp + 0.5f)));
    EXPECT_TRUE(Shown(dialog->skillInfoTr.get())) << "a cast skill shows its mana and cooldown";
    // 30001 already stands on the grid, so of the three actions only removing makes sense.
    EXPECT_TRUE(Shown(dialog->removeTr.get()));
    EXPECT_FALSE(Shown(dialog->equipTr.get()));
    EXPECT_FALSE(Shown(dialog->buyTr.get()));
}

TEST_F(HeroScreensTest, BuyingPlacesAtOnceAndMovesTheOtherUnitOffTheGridStillOwned) {
    const int price = Price(30003, 0);
    // Five coins over the price, so the rest shows that exactly the price was taken.
    CurrencyManager::Instance().SetCoins(price + 5);
    int changes = 0;
    HeroDetailDialog* dialog = HeroDetailDialog::ShowDialog(2, RecordOf(30003), [&] { ++changes; });
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Shown(dialog->buyTr.get()));
    // The handler is called directly; finding and pressing the button is not part of this test.
    dialog->OnBuyClick();
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 5);
    EXPECT_EQ(RecordOf(30003).lv, 1);
    EXPECT_EQ(RecordOf(30003).pos, 2);
    // -1 is the position of a unit that is off the grid.
    EXPECT_EQ(RecordOf(30002).pos, -1) << "the hero who stood there leaves the grid";
    EXPECT_EQ(RecordOf(30002).lv, 1) << "and stays owned";
    // A purchase changes both level and position, and pushes another unit off, yet reports one
    // change.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Shown(dialog->removeTr.get()));
    EXPECT_TRUE(Shown(dialog->upgradeTr.get()));
    EXPECT_FALSE(Shown(dialog->buyTr.get()));
    EXPECT_EQ(Plays("levelUp"), 1);
    ASSERT_FALSE(RealTimeEvents().empty());
    EXPECT_EQ(RealTimeEvents().back(), (std::vector<std::string>{"home", "hero", "buy"}));

    // What the player did is in the file the next run reads.
    PlayerDataManager::Instance().LoadSavedData();
    // Looked up again after the load, because a reference taken earlier could point into the
    // record as it was before.
    EXPECT_EQ(RecordOf(30003).pos, 2);
}

TEST_F(HeroScreensTest, RefusalsShowTheirTipAndChangeNothing) {
    // One coin under the price, the closest case that must still be refused.
    CurrencyManager::Instance().SetCoins(Price(30003, 0) - 1);
    HeroDetailDialog* buy = HeroDetailDialog::ShowDialog(2, RecordOf(30003), nullptr);
    buy->OnBuyClick();
    EXPECT_EQ(Tip(), "Coins not enough");
    EXPECT_EQ(RecordOf(30003).lv, 0);
    EXPECT_EQ(CurrencyManager::Instance().Coins(), Price(30003, 0) - 1);
    buy->Close();
    // Takes the first tip off the stack as well, so the Tip below cannot read the old text.
    Dialog::CloseAllDialogs(false);

    // At the top level the answer is "Max level", however many coins there are.
    const int max = Tessel::Table::Table_SoldierAttribute::Ins()->MaxLvByID(30001);
    RecordOf(30001).lv = max;
    // Far more than any need here, so a shortage of coins cannot be the reason for the refusal.
    CurrencyManager::Instance().SetCoins(10'000'000);
    HeroDetailDialog* top = HeroDetailDialog::ShowDialog(1, RecordOf(30001), nullptr);
    top->OnUpgradeClick();
    EXPECT_EQ(Tip(), "Max level");
    EXPECT_EQ(RecordOf(30001).lv, max);
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 10'000'000);
}

TEST_F(HeroScreensTest, UpgradeTakesTheLevelsPriceAndRemoveAndDeployMoveTheUnit) {
    const int cost = Price(30001, 1);
    // Exactly the cost: an equal amount must be enough, and the price is therefore white.
    CurrencyManager::Instance().SetCoins(cost);
    HeroDetailDialog* dialog = HeroDetailDialog::ShowDialog(5, RecordOf(30001), nullptr);
    EXPECT_EQ(dialog->upgradeTxt->text(), std::to_string(cost));
    EXPECT_EQ(dialog->upgradeTxt->color(), engine::Color::white());
    dialog->OnUpgradeClick();
    EXPECT_EQ(RecordOf(30001).lv, 2);
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 0);
    EXPECT_EQ(dialog->levelTxt->text(), "2");
    // Nothing is left after the upgrade, and the price now shown is that of level 2.
    EXPECT_EQ(dialog->upgradeTxt->color(), engine::Color::red()) << "the next level is out of reach";

    dialog->OnRemoveClick();
    EXPECT_EQ(RecordOf(30001).pos, -1);
    EXPECT_TRUE(Shown(dialog->equipTr.get()));
    dialog->OnEquipClick();
    // Deploying puts the unit on the position given to ShowDialog, here 5.
    EXPECT_EQ(RecordOf(30001).pos, 5);
    EXPECT_TRUE(Shown(dialog->removeTr.get()));
}

TEST_F(HeroScreensTest, TalentsReadMaxFromTwentyAndPointsAreNeeded) {
    {
        // A copy in a block of its own. The dialog opened later still sees the upgrades, so talent
        // levels are kept outside the manager object.
        AttributeManager manager = AttributeManager::Instance();
        // 19 upgrades of talent 3 stop one short of the maximum, so that a single further one
        // reaches it.
        for (int i = 0; i < 19; ++i)
            manager.UpgradeTalent(3);
    }
    TalentsListDialog* dialog = TalentsListDialog::ShowDialog();
    ASSERT_NE(dialog, nullptr);
    std::vector<TalentItem*> items = Under<TalentItem>(dialog->contentTr.get());
    // Asserted because the items are indexed below; talent 3 is at index 2.
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[0]->levelTxt->text(), "") << "level 0 shows no number";
    EXPECT_EQ(items[2]->levelTxt->text(), "19");
    // The lower part has nothing to describe until a talent is chosen.
    EXPECT_FALSE(Shown(dialog->bottomTr.get()));

    items[2]->OnClick();
    EXPECT_TRUE(Shown(dialog->bottomTr.get()));
    EXPECT_EQ(dialog->descriptionTxt->text(),
              "Heroes deal " +
                  Utils::FormatByType(items[2]->attributeInfo.CurValue(), ValueFormatType::Percentage) +
                  " more damage.");
    dialog->OnUpgradeClick();
    EXPECT_EQ(Tip(), "Points not enough");
    // A refused upgrade must change neither the level nor the points.
    EXPECT_EQ(items[2]->attributeInfo.Level(), 19);
    EXPECT_EQ(CurrencyManager::Instance().Points(), 0);

    // Two points for one upgrade: one is left over, which shows the price is 1 and that the later
    // refusal is not for want of points.
    CurrencyManager::Instance().SetPoints(2);
    dialog->OnUpgradeClick();
    EXPECT_EQ(items[2]->levelTxt->text(), "Max");
    EXPECT_EQ(dialog->pointsTxt->text(), "1");
    EXPECT_FALSE(Shown(dialog->upgradeTr.get()));
    EXPECT_TRUE(Shown(dialog->maxTr.get()));
    EXPECT_EQ(AttributeManager::Instance().AllTalents()[2].Level(), 20) << "stored";
    // Removes "Points not enough" so that the next tip read is a new one.
    Dialog::CloseDialog(SimpleTypeName<TipsDialog>());
    dialog->OnUpgradeClick();
    EXPECT_EQ(Tip(), "Already max level");
    EXPECT_EQ(CurrencyManager::Instance().Points(), 1);

    // Choosing another talent gives the first its normal background back.
    items[0]->OnClick();
    EXPECT_EQ(items[2]->bgImg->sprite(), "ui/talent_bg");
    EXPECT_EQ(items[0]->bgImg->sprite(), "ui/talent_bg_chosen");
}

TEST_F(HeroScreensTest, EquippingIntoAHeldSlotTakesTheOtherPieceOffAndTheViewsFollow) {
    {
        AttributeManager manager = AttributeManager::Instance();
        // Raising a piece from level 0 is what makes it owned. Both are owned, but only 101 is put
        // into slot 0.
        manager.UpgradeGear(101);
        manager.UpgradeGear(102);
        manager.EquipGear(101, 0);
    }
    GearListDialog* list = GearListDialog::ShowDialog();
    ASSERT_NE(list, nullptr);
    std::vector<GearItem*> cards = Under<GearItem>(list->contentTr.get());
    // The first two cards are the pieces 101 and 102, used by index from here on.
    ASSERT_EQ(cards.size(), 14u);
    EquipGearItem* weaponSlot = list->equipGearItems[0].get();
    ASSERT_NE(weaponSlot, nullptr);
    ASSERT_TRUE(weaponSlot->treasureInfo.has_value());
    EXPECT_EQ(weaponSlot->treasureInfo->Id(), 101);
    EXPECT_TRUE(Shown(cards[0]->equipImg.get()));

    // 102 goes for the slot 101 already holds, the case in which one piece has to make room.
    GearDetailDialog* detail = GearDetailDialog::ShowDialog(cards[1]->treasureInfo);
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(Shown(detail->equipTr.get()));
    detail->OnEquipClick();
    EXPECT_EQ(AttributeManager::Instance().AllGear()[0].equippedPos, -1) << "the bow came off";
    EXPECT_EQ(AttributeManager::Instance().AllGear()[1].equippedPos, 0);
    // The list was opened before the change and is neither reopened nor given a frame, so cards
    // and slot must have been told of it directly.
    EXPECT_FALSE(Shown(cards[0]->equipImg.get()));
    EXPECT_TRUE(Shown(cards[1]->equipImg.get()));
    EXPECT_EQ(weaponSlot->treasureInfo->Id(), 102);
    EXPECT_EQ(weaponSlot->bottomImg->sprite(), weaponSlot->fullBottomSprite);

    detail->OnRemoveClick();
    // An empty optional is how a slot says it holds nothing; the bottom picture follows it.
    EXPECT_FALSE(weaponSlot->treasureInfo.has_value());
    EXPECT_EQ(weaponSlot->bottomImg->sprite(), weaponSlot->emptyBottomSprite);
    EXPECT_FALSE(Shown(cards[1]->equipImg.get()));
    EXPECT_EQ(RealTimeEvents().back(), (std::vector<std::string>{"home", "treasure", "remove"}));
}

TEST_F(HeroScreensTest, BuyingGearTakesCoinsWearsItAndIsRefusedWhenShort) {
    // A copy, so its cost stays that of the unowned piece even after the purchase below.
    const GearInfo bulwark = AttributeManager::Instance().AllGear()[4]; // 201, a castle hit-point piece
    // Guards the index: if the table's order changed, the test would stop here and not buy some
    // other piece.
    ASSERT_EQ(bulwark.Id(), 201);
    CurrencyManager::Instance().SetCoins(bulwark.UpgradeCost() - 1);
    GearDetailDialog* detail = GearDetailDialog::ShowDialog(bulwark);
    EXPECT_TRUE(Shown(detail->buyTr.get()));
    EXPECT_EQ(detail->buyTxt->color(), engine::Color::red());
    detail->OnBuyClick();
    EXPECT_EQ(Tip(), "Coins not enough");
    // Read from the manager anew, since the copy above would not show a purchase.
    EXPECT_FALSE(AttributeManager::Instance().AllGear()[4].IsUnlock());

    CurrencyManager::Instance().SetCoins(bulwark.UpgradeCost());
    // The window is still the one opened when the player was a coin short.
    EXPECT_EQ(detail->buyTxt->color(), engine::Color::white()) << "the price follows the coins";
    detail->OnBuyClick();
    const GearInfo bought = AttributeManager::Instance().AllGear()[4];
    EXPECT_TRUE(bought.IsUnlock());
    EXPECT_EQ(bought.equippedPos, 1) << "the first free gear slot";
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 0);
    EXPECT_FALSE(Shown(detail->buyTr.get()));
    EXPECT_TRUE(Shown(detail->removeTr.get()));
    // The total for this attribute equals the piece's own value, so wearing it takes effect at
    // once and nothing else adds to it.
    EXPECT_EQ(AttributeManager::Instance().GetGearValueByType(AttributeType::CastleTotalHpAdd),
              bought.CurValue());
}

// A piece's level and starting cost, and which of the price, the lock word and the buy button
// should follow from them.
struct GearCardCase {
    int level;
    int startCost;
    bool coinText;
    bool lockText;
    bool buyButton;
};

class GearCardTest : public HeroScreensTest, public ::testing::WithParamInterface<GearCardCase> {};

TEST_P(GearCardTest, PriceAndLockFollowTheCost) {
    const GearCardCase c = GetParam();
    // A model made by hand lets the cost be picked freely, without depending on what the table
    // holds for this id.
    auto model = std::make_shared<AttributeModel>();
    model->id = 101;
    model->useType = AttributeUseType::Weapon;
    model->startCost = c.startCost;
    // -1 means the piece is not worn.
    const GearInfo gear(model, c.level, -1);
    GearListDialog* list = GearListDialog::ShowDialog();
    // at() throws when the list is empty, where an index would read past the end.
    GearItem* card = Under<GearItem>(list->contentTr.get()).at(0);
    // Fills an existing card again with the made-up piece, so its earlier contents must be fully
    // replaced.
    card->Init(gear);
    EXPECT_EQ(Shown(card->coinTxt.get()), c.coinText);
    EXPECT_EQ(Shown(card->lockTxt.get()), c.lockText);
    // Being owned, level above 0, decides the colour, whatever the cost.
    EXPECT_EQ(card->iconImg->color(), GearItem::IconColor(c.level > 0));
    GearDetailDialog* detail = GearDetailDialog::ShowDialog(gear);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(Shown(detail->buyTr.get()), c.buyButton);
}

// At level 0 the sign of the cost decides: above zero a price, below zero the lock word, zero
// neither. At level 2 the same 500 no longer counts.
INSTANTIATE_TEST_SUITE_P(Costs, GearCardTest,
                         ::testing::Values(GearCardCase{0, 500, true, false, true}, // for sale
                                           GearCardCase{0, -1, false, true, false}, // cannot be bought
                                           GearCardCase{0, 0, false, false, false}, // locked, free: neither
                                           GearCardCase{2, 500, false, false, false})); // owned

} // namespace
} // namespace screens_test
