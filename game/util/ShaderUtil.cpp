/*
 * Both public overloads feed each material in turn to one local helper, so raw and shared pointers
 * get the same treatment: a null entry is skipped, and the rest are logged before their keyword
 * changes.
 */
#include "game/util/ShaderUtil.h"

#include "engine/log/Log.h"
#include "engine/render/Material.h"

namespace {

void SetFlicker(bool b, engine::Material* mat) {
    if (!mat)
        return;
    engine::Log::Debug(mat->shader());
    if (b)
        mat->EnableKeyword(ShaderUtil::kFlickerKeyword);
    else
        mat->DisableKeyword(ShaderUtil::kFlickerKeyword);
}

} // namespace

void ShaderUtil::SetFlickerKeyword(bool b, std::span<engine::Material* const> mats) {
    for (engine::Material* mat : mats)
        SetFlicker(b, mat);
}

void ShaderUtil::SetFlickerKeyword(bool b, std::span<const std::shared_ptr<engine::Material>> mats) {
    for (const auto& mat : mats)
        SetFlicker(b, mat.get());
}
