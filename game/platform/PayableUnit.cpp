/*
 * Fills pack records and compares them by product id. The three id conversions return their
 * argument unchanged, so one Sku serves for both the store and the game.
 */
#include "game/platform/PayableUnit.h"

PayableUnit PayableUnit::Create(const std::string& sku, float price, std::int32_t coins, ::PayableType type,
                                bool isShowMark, const std::string& markText, std::int32_t freeChangeNum,
                                std::int32_t freeRotateNum) {
    PayableUnit unit;
    unit.Sku = sku;
    unit.Price = price;
    unit.Coins = coins;
    unit.PayableType = type;
    unit.IsShowMark = isShowMark;
    unit.MarkText = markText;
    unit.FreeChangeNum = freeChangeNum;
    unit.FreeRotateNum = freeRotateNum;
    unit.Off = 0;
    return unit;
}

std::string PayableUnit::GetSkuByPlatform(const std::string& sku) {
    return sku;
}
std::string PayableUnit::GetSkyByPlatform(const std::string& s) {
    return s;
}
std::string PayableUnit::ConvertSku(const std::string& sku) {
    return sku;
}

bool PayableUnit::Equals(const PayableUnit& unitA, const PayableUnit& unitB) {
    // Price and amount do not count, but letter case does, unlike PaymentController's match of a
    // host answer, which ignores case and outer blanks.
    return unitA.Sku == unitB.Sku;
}

bool PayableUnit::IsNoAdUnit() const {
    // PaymentController relies on this to set the ad-free flag on success.
    return Sku == NO_ADS_SKU;
}
