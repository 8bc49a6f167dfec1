#pragma once
#include <memory>
#include <string>

class SoldierModel;

// The unit kinds as unit templates know them. Every kind class, the unit core's components and the engine
// components a unit template is built from are registered with the template registry under their class
// names, and the animator state behaviours the unit controllers name are registered with the animator.
class UnitKinds {
public:
    // Where unit templates live, under the content folder.
    static constexpr const char* PREFAB_FOLDER = "Prefabs/Units/";

    // Registers everything once; later calls do nothing. Runs by itself when the game starts; tests that
    // load unit templates may call it to be explicit.
    static void Register();
    // The resource path of a unit's template: the folder followed by the model's prefab name.
    static std::string PrefabPath(const SoldierModel& model);
    static std::string PrefabPath(const std::string& prefab);
};
