/*
 * Runs the gold mine: it pays for the time away, then keeps a crew walking a route and earning at
 * its end. Init is the hub: it takes the table row for the level, credits the offline coins and
 * starts WorkerSetup, which adds figures one second apart. Each figure reports its arrivals to
 * TargetCallBack, which pays at the last point and sends the figure on after a pause. A tap opens
 * the dialog, whose callback runs Init again at the record's level.
 */
#include "game/camp/GoldMineTile.h"

#include <algorithm>
#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/template/Instantiate.h"
#include "engine/template/TypeRegistry.h"
#include "game/app/Timer.h"
#include "game/battle/AnimHeroAnim.h"
#include "game/battle/GameEffectManager.h"
#include "game/camp/BuildingInfo.h"
#include "game/camp/CitizenBase.h"
#include "game/data/Table.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/CurrencyManager.h"
#include "game/player/PlayerDataManager.h"
#include "game/screens/GoldMineDetailDialog.h"
#include "game/screens/TipsDialog.h"
#include "game/util/TimeUtil.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<GoldMineTile>("GoldMineTile"), true);
// The figures' route animations: a swing of the pick on the way, the sack emptied at the last point.
constexpr int kRouteAnim = 1;
constexpr int kDeliverAnim = 2;
} // namespace

engine::Routine WorkerSetup(engine::Ref<GoldMineTile> self) {
    GoldMineTile* tile = self.get();
    if (!tile)
        co_return;
    // Counts on from the figures already walking, so a repeated set-up adds just the difference. i
    // rises even when AddWorker makes nothing, so a missing figure template cannot keep the loop
    // going.
    int i = static_cast<int>(tile->citizenBases.size());
    while (true) {
        // The mine may be destroyed during the wait, so it is looked up again on every pass. The
        // crew size is read again too, so an upgrade raises the limit of a set-up still running.
        tile = self.get();
        if (!tile || i >= tile->WorkersCount())
            break;
        tile->AddWorker();
        co_await engine::WaitForSeconds{GoldMineTile::kWorkerInterval};
        ++i;
    }
    tile = self.get();
    if (!tile)
        co_return;
    // An upgrade during a set-up runs a second one beside it; the surplus goes, oldest first.
    auto& workers = tile->citizenBases;
    // Dead references go first; otherwise they would count as workers and living ones would be
    // removed in their place.
    workers.erase(std::remove_if(workers.begin(), workers.end(), [](const auto& w) { return !w.get(); }),
                  workers.end());
    while (static_cast<int>(workers.size()) > tile->WorkersCount()) {
        if (CitizenBase* oldest = workers.front().get())
            engine::Destroy(oldest->gameObject());
        workers.erase(workers.begin());
    }
}

void GoldMineTile::Reflect(engine::TypeBuilder<GoldMineTile>& t) {
    (void)kRegistered;
    t.Field("citizen", &GoldMineTile::citizen).Field("points", &GoldMineTile::points);
}

int GoldMineTile::OfflineCoins(double hours, const Model& model) {
    // Worked out in double and compared before the cast, since converting a value outside int's
    // range is undefined. At 100 coins an hour, 2.5 hours give 250, or 200 if that is the
    // capacity.
    const double earned = hours * static_cast<double>(model.coinByHour());
    // Far beyond any capacity (and NaN) is the capacity; a clock set back earns nothing.
    if (!(earned < 1e9))
        return earned > 0 ? model.maxCapacity : 0;
    const int c = static_cast<int>(earned);
    if (c < 1)
        return 0;
    return std::min(c, model.maxCapacity);
}

void GoldMineTile::Init(const ::TileData& tileData, bool isEnemy, bool isRefresh) {
    TileBase::Init(tileData, isEnemy, isRefresh);
    auto table = Tessel::Table::Table<Model>::Ins();
    // Must be set before CreditOffline, which pays by this row. Without a row nothing is paid and
    // the crew size is 0.
    _model = table ? table->GetModel(tileData.lv) : nullptr;
    CreditOffline();
    StartCoroutine(WorkerSetup(engine::Ref<GoldMineTile>(this)));
}

void GoldMineTile::CreditOffline() {
    lastOfflineCoins = 0;
    const auto now = Foundation::TimeUtil::DeviceNow();
    if (_model && CPlayerPrefs::HasKey(key)) {
        const auto last = CPlayerPrefs::GetDateTime(key);
        const double hours = std::chrono::duration<double, std::ratio<3600>>(now - last).count();
        lastOfflineCoins = OfflineCoins(hours, *_model);
        if (lastOfflineCoins > 0) {
            CurrencyManager::Instance().Add(UnitType::Coin, lastOfflineCoins);
            if (!upgrading_)
                TipsDialog::ShowDialog("+" + std::to_string(lastOfflineCoins) + " coins while you were away");
        }
    }
    // Stamped on every set-up, paid or not: the first one finds no key and just starts the clock,
    // and the same hours are not paid twice.
    CPlayerPrefs::SetDateTime(key, now);
}

void GoldMineTile::AddWorker() {
    if (points.empty())
        return;
    engine::GameObject* made = engine::Instantiate(citizen, transform());
    auto* worker = made ? made->GetComponent<CitizenBase>() : nullptr;
    if (!worker) {
        if (made)
            engine::Destroy(made);
        return;
    }
    // Missing points are left out, so the indices a worker reports count along this route and not
    // along points.
    std::vector<engine::Vector3> route;
    for (const auto& p : points)
        if (engine::Transform* t = p.get())
            route.push_back(t->position());
    if (route.empty()) {
        engine::Destroy(made);
        return;
    }
    // The figure starts at the delivery point, and its agent is moved there along with the
    // transform.
    worker->transform()->SetPosition(route.back());
    if (engine::NavMeshAgent* agent = worker->agent.get())
        agent->Warp(route.back());
    worker->targets = route;
    engine::Ref<GoldMineTile> self(this);
    worker->TargetCallBack.Subscribe([self](CitizenBase* who, int index) {
        if (GoldMineTile* tile = self.get())
            tile->TargetCallBack(who, index);
    });
    worker->Run(false);
    citizenBases.emplace_back(worker);
}

void GoldMineTile::TargetCallBack(CitizenBase* who, int index) {
    if (!who)
        return;
    engine::Ref<CitizenBase> worker(who);
    auto next = [worker] {
        if (CitizenBase* c = worker.get())
            c->Next();
    };
    // On a route of four points, indices 0 to 2 only pause for a second; index 3 delivers, and the
    // following Next wraps round to 0.
    const bool last = index + 1 == static_cast<int>(who->targets.size());
    if (!last) {
        if (AnimHeroAnim* a = who->anim.get())
            a->OtherAnim(kRouteAnim);
        Timer::Schedule(kRoutePause, next, who);
        return;
    }
    if (AnimHeroAnim* a = who->anim.get())
        a->OtherAnim(kDeliverAnim);
    const int income = _model ? _model->income : 0;
    if (!points.empty())
        if (engine::Transform* at = points.back().get())
            GameEffectManager::Instance().ShowKillCoinEffect(at, income);
    if (income > 0)
        CurrencyManager::Instance().Add(UnitType::Coin, income);
    Timer::Schedule(kDeliverPause, next, who);
}

void GoldMineTile::Click3D() {
    if (IsEnemy())
        return;
    engine::Ref<GoldMineTile> self(this);
    GoldMineDetailDialog::ShowDialog(Pos(), *TileData(), [self] {
        if (GoldMineTile* tile = self.get())
            tile->OnUpgrade();
    });
}

void GoldMineTile::OnUpgrade() {
    ::TileData* held = PlayerDataManager::Instance().GetBuildingDataByPos(Pos());
    if (!held)
        return;
    // Raised just around Init, which credits the coins before it returns; the coins are still
    // added, only the tip is left out.
    upgrading_ = true;
    Init(*held, IsEnemy(), false);
    upgrading_ = false;
    // The sign names the new level.
    for (BuildingInfo* info : GetComponentsInChildren<BuildingInfo>())
        info->SetInfo();
}
