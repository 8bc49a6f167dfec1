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
    if (!std::isfinite(value))
        return "0";
    return Utils::FormatNumberWithComma(std::llround(static_cast<double>(value)));
}

std::string BattleStatsItem::FormatRate(float rate) {
    if (!std::isfinite(rate))
        rate = 0;
    const long long hundredthsOfPercent = std::llround(static_cast<double>(rate) * 10000.0);
    const long long whole = std::llabs(hundredthsOfPercent) / 100;
    char decimals[8];
    std::snprintf(decimals, sizeof decimals, "%02lld", std::llabs(hundredthsOfPercent) % 100);
    return (hundredthsOfPercent < 0 ? "-" : "") + Utils::FormatNumberWithComma(whole) + "." + decimals + "%";
}

void BattleStatsItem::SetData(const BattleStatsMagr::Data& record) {
    data = record;
    SpriteManager* sprites = SpriteManager::Instance();
    if (engine::Image* image = icon.get(); image && sprites) {
        // The wall archers have no portrait of their own.
        SpriteManager::SpritePtr sprite =
            data.id == ArcherId ? sprites->archerSprite : sprites->GetHeroIconById(data.id);
        if (sprite)
            image->SetSprite(sprite->id());
    }
    if (engine::Text* name = nameText.get())
        name->SetText(UnitName(data.id));
    if (engine::Text* amount = val.get())
        amount->SetText(FormatVal(data.val));
    if (engine::Text* share = valRate.get())
        share->SetText(FormatRate(data.rate));
    if (engine::Slider* bar = progress.get())
        bar->SetValue(data.rate);
}
