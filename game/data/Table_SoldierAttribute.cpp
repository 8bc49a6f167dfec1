/*
 * Answers what a unit's attributes are at a level. It tries stored results first, then an explicit
 * row, then the growth formula, and last the unit's top explicit level. Formulas come from their
 * own registered table at each call.
 */
#include "game/data/Table_SoldierAttribute.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "game/data/SoldierAttCalModel.h"

namespace Tessel::Table {

namespace {
std::shared_ptr<SoldierAttCalModel> FormulaOf(int id) {
    auto formulas = Table<SoldierAttCalModel>::Ins();
    return formulas ? formulas->GetModel(id) : nullptr;
}
} // namespace

std::shared_ptr<SoldierAttStepModel> Table_SoldierAttribute::GetModel(int id, int lv) const {
    // Guard against lookups that keep calling themselves.
    if (m_depth > 20)
        engine::Log::Error("Id和Lv拿不到数据,检查逻辑!");
    ++m_depth;
    auto done = [this](std::shared_ptr<SoldierAttStepModel> result) {
        m_depth = 0;
        return result;
    };

    const std::string key = SoldierAttStepModel::KeyOf(id, lv);
    // Callers share the stored object, so writing to it would change what later callers receive.
    if (auto it = m_results.find(key); it != m_results.end())
        return done(it->second);

    // An explicit row wins even above the formula's maxLevel. A key repeated in the table is not
    // found here and falls through to the formula.
    if (auto row = Table::GetModel(key)) {
        m_results.emplace(key, row);
        return done(row);
    }

    if (auto formula = FormulaOf(id)) {
        // With maxLevel 40, a request for level 50 yields a model whose level is 40, stored under
        // the key for 50.
        const int level = std::min(lv, formula->maxLevel);
        auto model = std::make_shared<SoldierAttStepModel>();
        model->id = id;
        model->level = level;
        model->atk = formula->GetValueByLevel(formula->initAtk, formula->atkAdd, level, false);
        model->hp = formula->GetValueByLevel(formula->initHp, formula->hpAdd, level, false);
        // Rewards pass true to stay linear; attack and hit points above pass false and can take
        // the monster plateau.
        model->exp = formula->GetValueByLevel(formula->initExp, formula->expAdd, level, true);
        model->killCoin = formula->GetValueByLevel(formula->initCoin, formula->coinAdd, level, true);
        model->upgradeCost = formula->GetUpgradeCost(level);
        m_results.emplace(key, model);
        return done(model);
    }

    const int maxLv = MaxLvByID(id);
    if (maxLv >= lv)
        return done(nullptr); // a gap in the explicit rows
    // With rows up to level 30, a request for 35 returns row 30. The second call asks for maxLv
    // itself, so it cannot recurse again.
    return done(GetModel(id, maxLv));
}

int Table_SoldierAttribute::MaxLvByID(int id) const {
    if (auto formula = FormulaOf(id))
        return formula->maxLevel;
    if (!m_maxExplicitBuilt) {
        m_maxExplicitBuilt = true;
        if (Data)
            for (const auto& row : *Data) {
                auto [it, fresh] = m_maxExplicitLevel.emplace(row->id, row->level);
                if (!fresh)
                    it->second = std::max(it->second, row->level);
            }
    }
    auto it = m_maxExplicitLevel.find(id);
    return it == m_maxExplicitLevel.end() ? 0 : it->second;
}

} // namespace Tessel::Table
