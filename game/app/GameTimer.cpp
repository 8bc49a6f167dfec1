#include "game/app/GameTimer.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace GameTimer {

namespace {

struct Pool {
    std::vector<std::unique_ptr<TimeHandle>> all; // owns every handle ever made
    std::vector<TimeHandle*> work_handles;
    std::deque<TimeHandle*> offline_handles;
    int handleMaxId = 0;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

} // namespace

TimeHandle* Timer::Start(float time) {
    TimeHandle* handle = Get();
    handle->Start(time);
    return handle;
}

TimeHandle* Timer::StartByFrame(int frame) {
    TimeHandle* handle = Get();
    handle->StartByFrame(frame);
    return handle;
}

void Timer::Update(float time) {
    auto& pool = ThePool();
    if (pool.work_handles.empty())
        return;
    // The handles running when the tick began, each with the start it was on: one that ends, is stopped,
    // or is handed out again during the tick is not advanced by it, and one that ends never makes the
    // walk skip the next.
    std::vector<std::pair<TimeHandle*, std::uint64_t>> ticking;
    ticking.reserve(pool.work_handles.size());
    for (TimeHandle* handle : pool.work_handles)
        ticking.emplace_back(handle, handle->starts);
    for (const auto& [handle, run] : ticking) {
        if (handle->working && handle->starts == run)
            handle->Update(time);
    }
}

bool Timer::Working(const TimeHandle* handle) {
    return handle && handle->working;
}

TimeHandle* Timer::Get() {
    auto& pool = ThePool();
    TimeHandle* handle = nullptr;
    if (!pool.offline_handles.empty()) {
        handle = pool.offline_handles.front();
        pool.offline_handles.pop_front();
    } else {
        pool.all.push_back(std::unique_ptr<TimeHandle>(new TimeHandle(++pool.handleMaxId)));
        handle = pool.all.back().get();
    }
    pool.work_handles.push_back(handle);
    handle->working = true;
    return handle;
}

void Timer::Adopt(TimeHandle* handle) {
    if (handle->working)
        return;
    auto& pool = ThePool();
    std::erase(pool.offline_handles, handle);
    pool.work_handles.push_back(handle);
    handle->working = true;
}

void Timer::Recover(TimeHandle* handle) {
    if (!Working(handle))
        return;
    auto& pool = ThePool();
    std::erase(pool.work_handles, handle);
    handle->working = false;
    // Cleared before it can be handed out again, so its next user starts with no old subscribers.
    handle->Clear();
    pool.offline_handles.push_back(handle);
}

std::size_t Timer::WorkingCount() {
    return ThePool().work_handles.size();
}

std::size_t Timer::PooledCount() {
    return ThePool().offline_handles.size();
}

void Timer::ResetForTests() {
    auto& pool = ThePool();
    pool.work_handles.clear();
    pool.offline_handles.clear();
    pool.all.clear();
    pool.handleMaxId = 0;
}

} // namespace GameTimer
