#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/template/TemplateRef.h"
#include "game/battle/GameInOut.h"
#include "game/camp/TileBase.h"
#include "game/data/GoldMineTileModel.h"

class CitizenBase;

// The town's gold mine on position 0. Its workers walk the mine's route and bring income coins at the last
// point while the camp is open; on every set-up it also pays the coins earned since the last one, capped by
// the level's capacity. Its levels are the gold mine table's rows; the mine is upgraded in its dialog.
class GoldMineTile : public TileBase, public GameInOut::IClick {
public:
    using Model = GoldMineTileModel;

    static void Reflect(engine::TypeBuilder<GoldMineTile>& t);

    // The worker figure (editor).
    engine::TemplateRef citizen;
    // The workers' route in order; the last point is where coins are delivered (editor).
    std::vector<engine::Ref<engine::Transform>> points;
    std::shared_ptr<const Model> _model;
    // The workers now walking, oldest first.
    std::vector<engine::Ref<CitizenBase>> citizenBases;
    // The preference holding when the mine last paid.
    static constexpr const char* LastTimeKey = "GoldMineLastTime";
    const std::string key = LastTimeKey;

    static constexpr float kWorkerInterval = 1;
    static constexpr float kDeliverPause = 0.7f;
    static constexpr float kRoutePause = 1;

    BuildingType Type() const override { return BuildingType::GoldMine; }
    void Init(const ::TileData& tileData, bool isEnemy, bool isRefresh) override;
    void Click3D() override;
    // After an upgrade in the dialog: set up again at the record's level.
    void OnUpgrade();
    // A worker reached route point index.
    void TargetCallBack(CitizenBase* citizen, int index);

    // The coins hours away earn at model's level: truncated, capped by the capacity; 0 below one coin.
    static int OfflineCoins(double hours, const Model& model);
    // The coins the last set-up paid (0 when it paid nothing).
    int lastOfflineCoins = 0;

private:
    friend engine::Routine WorkerSetup(engine::Ref<GoldMineTile> self);
    void CreditOffline();
    void AddWorker();
    int WorkersCount() const { return _model ? _model->workersCount : 0; }
    // Set while OnUpgrade sets the mine up again: the credit is then no news to tell.
    bool upgrading_ = false;
};
