#pragma once
#include <cstdint>
#include <string>

#include "game/platform/PayableType.h"

// One pack of the shop: a store product (diamonds, remove-ads) or a coin pack bought with diamonds.
struct PayableUnit {
    static constexpr const char* NO_ADS_SKU = "no_ads";

    std::string Sku;
    // Shown when the store gives no price; for coin packs the diamond cost.
    float Price = 0;
    // Amount granted (diamonds for a gem pack).
    std::int32_t Coins = 0;
    ::PayableType PayableType = ::PayableType::Gems;
    std::int32_t FreeChangeNum = 0;
    std::int32_t FreeRotateNum = 0;
    std::int32_t Off = 0;
    bool IsShowMark = false;
    std::string MarkText;

    static PayableUnit Create(const std::string& sku, float price, std::int32_t coins, ::PayableType type,
                              bool isShowMark = false, const std::string& markText = {},
                              std::int32_t freeChangeNum = 0, std::int32_t freeRotateNum = 0);

    // The store's id of a product on this platform; the same id on every platform the game ships on.
    static std::string GetSkuByPlatform(const std::string& sku);
    static std::string GetSkyByPlatform(const std::string& s);
    static std::string ConvertSku(const std::string& sku);

    // The same product: equal Sku, compared exactly.
    static bool Equals(const PayableUnit& unitA, const PayableUnit& unitB);
    bool IsNoAdUnit() const;
};
