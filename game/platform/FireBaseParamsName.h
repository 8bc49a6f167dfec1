#pragma once

// Member names of the JSON parameter text of the named analytics events.
struct FireBaseParamsName {
    static constexpr const char* PARAMS_INFO = "info";
    static constexpr const char* PARAMS_EXT = "ext";
    static constexpr const char* PARAMS_GAME = "game";
    static constexpr const char* PARAMS_CURRENCY = "currency";
    static constexpr const char* PARAMS_PRICE = "price";
    static constexpr const char* ParamLevel = "level";
    static constexpr const char* VirtualCurrency = "virtual_currency_name";
    static constexpr const char* VirtualCurrencyItemName = "item_name";
    static constexpr const char* VirtualCurrencyItemValue = "value";
};
