/*
 * Fills one row of the battle statistics from a record. SetData keeps a copy of the record and
 * pushes it into whichever widgets the template has set, using IconFor and UnitName to turn the
 * unit id into a picture and a name, and FormatVal and FormatRate to turn the numbers into text.
 */
#include "game/screens/BattleStatsItem.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/SoldierModel.h"
#include "game/data/Table.h"
#include "game/ui/SpriteManager.h"
#include "game/util/Utils.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<BattleStatsItem>("BattleStatsItem"), true);

// The wall archers have a sprite of their own; heroes their portrait. Towers have no portrait, and their
// own picture reads better than the first hero's face that the portrait lookup falls back to.
std::string IconFor(int id) {
    SpriteManager* sprites = SpriteManager::Instance();
    if (!sprites)
        return {};
    if (id == BattleStatsItem::ArcherId)
        return sprites->archerSprite ? sprites->archerSprite->id() : std::string();
    if (auto portrait = sprites->sprites().Find(std::to_string(id)))
        return portrait->id();
    const std::string own = "unit_" + std::to_string(id);
    if (engine::Image::LookupSprite(own))
        return own;
    auto fallback = sprites->GetHeroIconById(id);
    return fallback ? fallback->id() : std::string();
}

// A unit without a table or a model still gets a label: id 7 reads "#7".
std::string UnitName(int id) {
    if (auto units = Tessel::Table::Table<SoldierModel>::Ins())
        if (auto model = units->GetModel(id))
            return model->name;
    return "#" + std::to_string(id);
}
} // namespace

void BattleStatsItem::Reflect(engine::TypeBuilder<BattleStatsItem>& t) {
    (void)kRegistered;
    t.Field("icon", &BattleStatsItem::icon)
        .Field("nameText", &BattleStatsItem::nameText)
        .Field("val", &BattleStatsItem::val)
        .Field("valRate", &BattleStatsItem::valRate)
        .Field("progress", &BattleStatsItem::progress);
}

std::string BattleStatsItem::FormatVal(float value) {
    // llround has no defined result for NaN or infinity, so these show as zero.
    if (!std::isfinite(value))
        return "0";
    return Utils::FormatNumberWithComma(std::llround(static_cast<double>(value)));
}

std::string BattleStatsItem::FormatRate(float rate) {
    if (!std::isfinite(rate))
        rate = 0;
    // Rounding once, to whole hundredths of a percent, keeps both parts consistent: 0.1205 gives
    // 1205, which splits into 12 and 05, "12.05%". The two-digit padding keeps that zero.
    const long long hundredthsOfPercent = std::llround(static_cast<double>(rate) * 10000.0);
    const long long whole = std::llabs(hundredthsOfPercent) / 100;
    char decimals[8];
    std::snprintf(decimals, sizeof decimals, "%02lld", std::llabs(hundredthsOfPercent) % 100);
    // The sign is added apart from the whole part, which would lose it at zero: -0.004 gives -40,
    // whole 0, "-0.40%". A tiny negative share that rounds to 0 gets no minus.
    return (hundredthsOfPercent < 0 ? "-" : "") + Utils::FormatNumberWithComma(whole) + "." + decimals + "%";
}

void BattleStatsItem::SetData(const BattleStatsMagr::Data& record) {
    data = record;
    if (engine::Image* image = icon.get()) {
        const std::string sprite = IconFor(data.id);
        // With no sprite found, the image keeps what it already shows.
        if (!sprite.empty())
            image->SetSprite(sprite);
    }
    if (engine::Text* name = nameText.get())
        name->SetText(UnitName(data.id));
    if (engine::Text* amount = val.get())
        amount->SetText(FormatVal(data.val));
    if (engine::Text* share = valRate.get())
        share->SetText(FormatRate(data.rate));
    // The bar takes the share as a fraction, not as the percentage written beside it.
    if (engine::Slider* bar = progress.get())
        bar->SetValue(data.rate);
}
