/*
 * Checks that JSON templates turn into live objects: a test writes JSON into a temporary content
 * folder, instantiates it by resource path and compares the objects with what the JSON said.
 * Turret and Probe are behaviours the JSON can ask for by their registered names. Both append to
 * the shared g_log and keep what they saw in Awake, so the order of creation can be checked
 * afterwards. Further tests cover malformed input, loading on first use, scenes, and plain structs
 * filled from data assets.
 */
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/template/ContentDir.h"
#include "engine/template/DataAsset.h"
#include "engine/template/Instantiate.h"
#include "engine/template/SceneTemplates.h"
#include "engine/template/TypeRegistry.h"

using namespace engine;
using testing_content::ContentDir;

namespace {

// Shared by Turret and Probe across tests, so the fixture clears it before each one; entries have
// the form "name.Callback".
std::vector<std::string> g_log;

// The values have gaps so that a name's position and its value differ: Guard is the second entry
// but has the value 3, and a binder that stored the position would give 1.
enum class Mode { Idle = 0, Guard = 3, Hunt = 7 };
constexpr std::array<EnumEntry, 3> kModes{{{"Idle", 0}, {"Guard", 3}, {"Hunt", 7}}};
// The parameter has no name because only its type matters: it selects this table for fields of
// type Mode.
std::span<const EnumEntry> EnumEntries(Mode) {
    return kModes;
}

// A plain struct, not a component, used as a single field, as a list element and as the target of
// a data asset. The numbers start at 1 rather than 0, so a field the JSON leaves out can be told
// apart from one that was reset to zero.
struct Stats {
    int hp = 1;
    float speed = 1;
    std::vector<std::string> notes;
    static void Reflect(TypeBuilder<Stats>& t) {
        t.Field("hp", &Stats::hp).Field("speed", &Stats::speed).Field("notes", &Stats::notes);
    }
};

// Holds one field of every kind templates can set.
class Turret : public Behaviour {
public:
    int ammo = 0;
    float range = 0;
    bool armed = false;
    std::string label = "unset";
    Vector3 offset{};
    Quaternion facing{};
    Color tint = Color::white();
    Mode mode = Mode::Idle;
    std::vector<int> levels;
    std::vector<Mode> modes;
    Stats stats;
    std::vector<Stats> crew;
    Ref<GameObject> barrel;
    Ref<Transform> muzzle;
    Ref<SpriteRenderer> body;
    Ref<Turret> partner;
    std::vector<Ref<Transform>> points;
    TemplateRef bullet;
    std::vector<TemplateRef> spares;
    std::shared_ptr<Sprite> icon;
    std::shared_ptr<Material> skin;
    std::shared_ptr<Object> asset;

    // What existed when the creation callback ran.
    bool sawBarrel = false;
    bool sawBodyRenderer = false;
    // Starts at -1, which no template here sets, so a test can tell "Awake never ran" from "ammo
    // was still 0".
    int ammoAtAwake = -1;

    // Takes a snapshot instead of asserting, because it runs inside Instantiate, before the test
    // has a pointer to the object. The test compares the snapshot afterwards.
    void Awake() override {
        g_log.push_back(name() + ".Awake");
        // Checks the barrel reference before following it, as many templates here leave it unset.
        // Asking for a component on the other object shows that the object was complete, not
        // merely created.
        sawBarrel = barrel && barrel->GetComponent<SpriteRenderer>() != nullptr;
        sawBodyRenderer = body != nullptr;
        ammoAtAwake = ammo;
    }
    void OnEnable() override { g_log.push_back(name() + ".OnEnable"); }

    // The strings are the keys accepted under "fields" in the JSON, and a key that is not
    // registered makes the template malformed. The saw... members and ammoAtAwake are left out
    // because Awake fills them, not the template.
    static void Reflect(TypeBuilder<Turret>& t) {
        t.Field("ammo", &Turret::ammo)
            .Field("range", &Turret::range)
            .Field("armed", &Turret::armed)
            .Field("label", &Turret::label)
            .Field("offset", &Turret::offset)
            .Field("facing", &Turret::facing)
            .Field("tint", &Turret::tint)
            .Field("mode", &Turret::mode)
            .Field("levels", &Turret::levels)
            .Field("modes", &Turret::modes)
            .Field("stats", &Turret::stats)
            .Field("crew", &Turret::crew)
            .Field("barrel", &Turret::barrel)
            .Field("muzzle", &Turret::muzzle)
            .Field("body", &Turret::body)
            .Field("partner", &Turret::partner)
            .Field("points", &Turret::points)
            .Field("bullet", &Turret::bullet)
            .Field("spares", &Turret::spares)
            .Field("icon", &Turret::icon)
            .Field("skin", &Turret::skin)
            .Field("asset", &Turret::asset);
    }
};

// Records its creation callbacks, and whether its parent's Turret was already filled in.
class Probe : public Behaviour {
public:
    // Stays -1 when no Turret is found at Awake. A 0 would instead mean that the Turret was there
    // but its ammo had not been set yet.
    int parentAmmoAtAwake = -1;
    void Awake() override {
        g_log.push_back(name() + ".Awake");
        if (auto* t = GetComponentInParent<Turret>())
            parentAmmoAtAwake = t->ammo;
    }
    void OnEnable() override { g_log.push_back(name() + ".OnEnable"); }
};

// Members are destroyed in reverse order, so the world and its objects go first, while the content
// folder and its path are still in place.
class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The names given here are the "type" strings in the JSON, so registration must come
        // before any template that uses them is loaded.
        RegisterComponent<Turret>("Turret");
        RegisterComponent<Probe>("Probe");
        g_log.clear();
    }
    ContentDir content;
    World world;
};

const char* kBullet = R"({"name": "Bullet", "components": [{"type": "SpriteRenderer"}]})";

} // namespace

// One template sets every registered Turret field, and the checks then go through them by kind:
// plain values, structs and lists, references into the tree, references to other templates, and
// shared assets. The Bullet file is written first so that the bullet field can be resolved when it
// is read.
TEST_F(TemplateTest, EveryFieldKindIsBound) {
    content.Write("Prefabs/Bullet", kBullet);
    content.Write("Prefabs/Tower", R"({
      "name": "Tower", "tag": "Building", "layer": 9, "position": [1, 2, 3], "rotation": [0, 90, 0],
      "scale": [2, 2, 2],
      "components": [
        {"type": "Turret", "fields": {
          "ammo": 12, "range": 4.5, "armed": true, "label": "north", "offset": [0.5, 1, -2],
          "facing": [0, 180, 0], "tint": "#ff800080", "mode": "Guard", "levels": [1, 2, 3],
          "modes": ["Hunt", 0], "stats": {"hp": 50, "notes": ["a", "b"]},
          "crew": [{"hp": 5}, {"speed": 2.5}],
          "barrel": "Barrel", "muzzle": "Barrel/Muzzle", "body": {"ref": "", "component": "SpriteRenderer"},
          "partner": {"ref": "Wing"}, "points": ["Barrel", "Barrel/Muzzle", ""],
          "bullet": "Prefabs/Bullet", "spares": ["Prefabs/Bullet", null],
          "icon": {"id": "tower_icon", "size": [64, 32], "pivot": [0.5, 0], "pixelsPerUnit": 32},
          "skin": {"name": "stone", "shader": "Sprites/Lit", "tint": [0.5, 0.5, 0.5], "keywords": ["GLOW"]},
          "asset": {"sprite": "loose"}}},
        {"type": "SpriteRenderer", "fields": {"sprite": "tower", "flipX": true, "sortingOrder": -2}}
      ],
      "children": [
        {"name": "Barrel", "components": [{"type": "SpriteRenderer"}],
         "children": [{"name": "Muzzle", "position": [0, 0, 1]}]},
        {"name": "Wing", "components": [{"type": "Turret", "fields": {"ammo": 1}}]}
      ]})");
    GameObject* tower = Instantiate("Prefabs/Tower");
    ASSERT_NE(tower, nullptr) << Template::LastError();
    EXPECT_EQ(tower->name(), "Tower(Clone)");
    EXPECT_EQ(tower->tag(), "Building");
    EXPECT_EQ(tower->layer(), 9);
    EXPECT_EQ(tower->transform()->localPosition(), Vector3(1, 2, 3));
    // Compared with a tolerance because the angle passes through a quaternion and back, which
    // rounds.
    EXPECT_NEAR(tower->transform()->localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(tower->transform()->localScale(), Vector3(2, 2, 2));

    auto* t = tower->GetComponent<Turret>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->ammo, 12);
    EXPECT_FLOAT_EQ(t->range, 4.5f);
    EXPECT_TRUE(t->armed);
    EXPECT_EQ(t->label, "north");
    EXPECT_EQ(t->offset, Vector3(0.5f, 1, -2));
    EXPECT_NEAR(t->facing.eulerAngles().y, 180, 1e-3);
    EXPECT_FLOAT_EQ(t->tint.r, 1);
    // "#ff800080" is read as red, green, blue, alpha: ff gives 1, 80 is 128 and gives 128/255
    // (about 0.502), 00 gives 0, and the last 80 gives the same 0.502 for alpha.
    EXPECT_NEAR(t->tint.g, 128 / 255.0, 1e-6);
    EXPECT_FLOAT_EQ(t->tint.b, 0);
    EXPECT_NEAR(t->tint.a, 128 / 255.0, 1e-6);
    EXPECT_EQ(t->mode, Mode::Guard);
    EXPECT_EQ(t->levels, (std::vector<int>{1, 2, 3}));
    // Enum values may be given by name or by number, even within one list: "Hunt" becomes 7 and
    // the plain 0 becomes Idle.
    EXPECT_EQ(t->modes, (std::vector<Mode>{Mode::Hunt, Mode::Idle}));
    EXPECT_EQ(t->stats.hp, 50);
    EXPECT_FLOAT_EQ(t->stats.speed, 1) << "a field the struct leaves out keeps its value";
    EXPECT_EQ(t->stats.notes, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(t->crew.size(), 2u);
    EXPECT_EQ(t->crew[0].hp, 5);
    EXPECT_FLOAT_EQ(t->crew[1].speed, 2.5f);
    // The second crew entry sets only speed, so hp keeps the struct's default of 1 and does not
    // take the 5 of the entry before it.
    EXPECT_EQ(t->crew[1].hp, 1);

    Transform* barrel = tower->transform()->Find("Barrel");
    ASSERT_NE(barrel, nullptr);
    // Reference paths start at the object that holds the component, so "Barrel" is a child of the
    // tower and "Barrel/Muzzle" a grandchild. The field's type decides whether the object or its
    // Transform is stored.
    EXPECT_EQ(t->barrel.get(), barrel->gameObject());
    EXPECT_EQ(t->muzzle.get(), barrel->Find("Muzzle"));
    // An empty ref means the object itself, and "component" says which of its components to take.
    EXPECT_EQ(t->body.get(), tower->GetComponent<SpriteRenderer>());
    // No component is named in the JSON here, so the type of the field, Ref<Turret>, selects it.
    EXPECT_EQ(t->partner.get(), tower->transform()->Find("Wing")->gameObject()->GetComponent<Turret>());
    ASSERT_EQ(t->points.size(), 3u);
    EXPECT_EQ(t->points[2].get(), tower->transform());

    EXPECT_EQ(t->bullet.path(), "Prefabs/Bullet");
    ASSERT_NE(t->bullet.Get(), nullptr);
    EXPECT_EQ(t->bullet.Get()->name(), "Bullet");
    ASSERT_EQ(t->spares.size(), 2u);
    // A null entry keeps its place in the list as an empty reference, which is why the size above
    // is 2 and not 1.
    EXPECT_TRUE(t->spares[1].empty());

    ASSERT_NE(t->icon, nullptr);
    EXPECT_EQ(t->icon->id(), "tower_icon");
    EXPECT_EQ(t->icon->size(), Vector2(64, 32));
    EXPECT_EQ(t->icon->pivot(), Vector2(0.5f, 0));
    EXPECT_FLOAT_EQ(t->icon->pixelsPerUnit(), 32);
    ASSERT_NE(t->skin, nullptr);
    EXPECT_EQ(t->skin->shader(), "Sprites/Lit");
    EXPECT_TRUE(t->skin->IsKeywordEnabled("GLOW"));
    // The JSON gives three numbers, so alpha falls back to 1.
    EXPECT_EQ(t->skin->tint(), Color(0.5f, 0.5f, 0.5f, 1));
    // The field is declared with the base type Object, so the key "sprite" in the JSON has to
    // decide which kind of asset is made. The cast fails if anything other than a Sprite was
    // built.
    ASSERT_NE(std::dynamic_pointer_cast<Sprite>(t->asset), nullptr);

    auto* sprite = tower->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->sprite(), "tower");
    EXPECT_TRUE(sprite->flipX());
    EXPECT_EQ(sprite->sortingOrder(), -2);
}

// Two instances of one template must not share references: each barrel has to be the child of its
// own root. Comparing against GetChild(0) of both copies catches a reference that still points
// into the template or into the other copy.
TEST_F(TemplateTest, ReferencesPointIntoTheirOwnCopy) {
    content.Write("Prefabs/Tower", R"({"name": "Tower",
      "components": [{"type": "Turret", "fields": {"barrel": "Barrel", "muzzle": "Barrel"}}],
      "children": [{"name": "Barrel"}]})");
    GameObject* a = Instantiate("Prefabs/Tower");
    GameObject* b = Instantiate("Prefabs/Tower");
    ASSERT_TRUE(a && b);
    auto* ta = a->GetComponent<Turret>();
    auto* tb = b->GetComponent<Turret>();
    EXPECT_EQ(ta->barrel.get(), a->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(tb->barrel.get(), b->transform()->GetChild(0)->gameObject());
    EXPECT_NE(ta->barrel.get(), tb->barrel.get());
    // Destroys the object at once, so that a reference wrongly shared by both copies would already
    // read as null in the next check.
    world.DestroyImmediate(a);
    EXPECT_TRUE(tb->barrel) << "destroying one copy leaves the other's references alone";
}

// The Barrel lists its Probe before its SpriteRenderer, and the root's Turret refers to that
// renderer. The root's Awake can only see it if all objects and components are made and all fields
// bound before the first callback runs.
TEST_F(TemplateTest, CreationCallbacksRunOnceTheWholeTreeIsBound) {
    content.Write("Prefabs/Tower", R"({"name": "Tower",
      "components": [{"type": "Turret", "fields": {"ammo": 5, "barrel": "Barrel",
                      "body": {"ref": "Barrel", "component": "SpriteRenderer"}}}],
      "children": [{"name": "Barrel", "components": [{"type": "Probe"}, {"type": "SpriteRenderer"}]}]})");
    GameObject* tower = Instantiate("Prefabs/Tower");
    ASSERT_NE(tower, nullptr);
    auto* t = tower->GetComponent<Turret>();
    EXPECT_TRUE(t->sawBarrel) << "the child and its later component existed at Awake";
    EXPECT_TRUE(t->sawBodyRenderer);
    EXPECT_EQ(t->ammoAtAwake, 5) << "fields are set before Awake";
    // The child looks upwards for its parent's Turret and must find ammo already at 5, the value
    // from the JSON.
    EXPECT_EQ(tower->transform()->GetChild(0)->gameObject()->GetComponent<Probe>()->parentAmmoAtAwake, 5);
    // Parents come before children, and an object gets Awake and OnEnable together before the next
    // object starts, rather than all Awakes first.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Tower(Clone).Awake", "Tower(Clone).OnEnable", "Barrel.Awake",
                                               "Barrel.OnEnable"}));
}

// Two different switches are tested. A disabled behaviour on an active object still gets Awake but
// not OnEnable, while a behaviour on an inactive object gets neither until the object is
// activated.
TEST_F(TemplateTest, InactiveObjectsAndDisabledBehavioursWaitForActivation) {
    content.Write("Prefabs/Box", R"({"name": "Box", "components": [{"type": "Probe", "enabled": false}],
      "children": [{"name": "Lid", "active": false, "components": [{"type": "Probe"}]}]})");
    GameObject* box = Instantiate("Prefabs/Box");
    ASSERT_NE(box, nullptr);
    // Lid is missing from the log because its object is inactive, and Box has no OnEnable because
    // its Probe is disabled.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Box(Clone).Awake"}));
    EXPECT_FALSE(box->GetComponent<Probe>()->enabled());
    g_log.clear();
    box->transform()->GetChild(0)->gameObject()->SetActive(true);
    // Activation delivers both held-back callbacks, Awake first. The log was cleared just before,
    // so nothing from Box can be mixed in.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Lid.Awake", "Lid.OnEnable"}));
}

// Unit uses HealthBar twice: once with a new name, a new position, overrides and added parts, and
// once unchanged. The first child shows what an outer template can change, the second that those
// changes stay with the one instance.
TEST_F(TemplateTest, NestedTemplatesTakeOverridesAndExtras) {
    content.Write("Prefabs/HealthBar", R"({"name": "HealthBar", "position": [0, 1, 0],
      "components": [{"type": "Turret", "fields": {"label": "bar", "ammo": 3, "barrel": "Fill"}}],
      "children": [{"name": "Fill", "components": [{"type": "SpriteRenderer",
                    "fields": {"sprite": "bar_fill", "color": "#00ff00"}}]}]})");
    content.Write("Prefabs/Unit", R"({"name": "Unit",
      "components": [{"type": "Turret", "fields": {"body": {"ref": "Bar/Filler", "component": "SpriteRenderer"},
                                                    "barrel": "Bar"}}],
      "children": [
        {"template": "Prefabs/HealthBar", "name": "Bar", "position": [0, 2, 0],
         "overrides": [
           {"path": "", "component": "Turret", "fields": {"ammo": 9, "partner": {"ref": "Bar"}}},
           {"path": "Fill", "component": "SpriteRenderer", "fields": {"color": [1, 0, 0]}},
           {"path": "Fill", "name": "Filler", "active": false}],
         "components": [{"type": "TextMesh", "fields": {"text": "hp"}}],
         "children": [{"name": "Extra"}]},
        {"template": "Prefabs/HealthBar"}
      ]})");
    GameObject* unit = Instantiate("Prefabs/Unit");
    ASSERT_NE(unit, nullptr) << Template::LastError();
    Transform* bar = unit->transform()->Find("Bar");
    ASSERT_NE(bar, nullptr);
    // The outer position replaces the nested template's own [0, 1, 0] and is not added to it,
    // which would give y = 3.
    EXPECT_EQ(bar->localPosition(), Vector3(0, 2, 0));
    auto* barTurret = bar->gameObject()->GetComponent<Turret>();
    EXPECT_EQ(barTurret->label, "bar") << "the nested template's own values stay";
    EXPECT_EQ(barTurret->ammo, 9) << "the override wins";
    // A reference inside an override is resolved from the outer template's root. "Bar" is
    // therefore the nested root itself, although nothing below it has that name.
    EXPECT_EQ(barTurret->partner.get(), barTurret);
    // The last override renames Fill to Filler, so the object must be looked up by its new name.
    // The two overrides with the path "Fill" both reach it, as the paths refer to the name used in
    // HealthBar.
    Transform* fill = bar->Find("Filler");
    ASSERT_NE(fill, nullptr);
    EXPECT_FALSE(fill->gameObject()->activeSelf());
    EXPECT_EQ(barTurret->barrel.get(), fill->gameObject()) << "the nested template's own reference";
    EXPECT_EQ(fill->gameObject()->GetComponent<SpriteRenderer>()->color(), Color::red());
    // Only the colour was overridden on this renderer, so the sprite from HealthBar has to
    // survive.
    EXPECT_EQ(fill->gameObject()->GetComponent<SpriteRenderer>()->sprite(), "bar_fill");
    EXPECT_EQ(bar->gameObject()->GetComponent<TextMesh>()->text(), "hp");
    EXPECT_NE(bar->Find("Extra"), nullptr);
    // Unit's own reference uses "Bar/Filler", the names after the overrides, whereas HealthBar's
    // "barrel" was written as "Fill". Both must end at the same object.
    EXPECT_EQ(unit->GetComponent<Turret>()->body.get(), fill->gameObject()->GetComponent<SpriteRenderer>());

    Transform* plain = unit->transform()->GetChild(1);
    EXPECT_EQ(plain->gameObject()->name(), "HealthBar") << "nested roots keep their name, without the suffix";
    EXPECT_EQ(plain->localPosition(), Vector3(0, 1, 0));
    // Still green and, below, still 3 ammo: the overrides of the first child must not have changed
    // the shared HealthBar template.
    EXPECT_EQ(plain->Find("Fill")->gameObject()->GetComponent<SpriteRenderer>()->color(), Color::green());
    EXPECT_EQ(plain->gameObject()->GetComponent<Turret>()->ammo, 3);
}

// Flag has the position (1, 0, 0) and the holder stands at x = 10, so the result shows whether the
// template's position was taken as local or as world.
TEST_F(TemplateTest, ParentAndWorldPositionStays) {
    content.Write("Prefabs/Flag", R"({"name": "Flag", "position": [1, 0, 0]})");
    GameObject* holder = world.CreateGameObject("Holder");
    holder->transform()->SetPosition({10, 0, 0});
    GameObject* local = Instantiate("Prefabs/Flag", holder->transform());
    // With true, the template's position counts as a world position: x stays 1, so the local x
    // becomes 1 - 10 = -9. Without it the position is local, and x becomes 10 + 1 = 11.
    GameObject* world_ = Instantiate("Prefabs/Flag", holder->transform(), true);
    ASSERT_TRUE(local && world_);
    EXPECT_EQ(local->transform()->parent(), holder->transform());
    EXPECT_EQ(local->transform()->position(), Vector3(11, 0, 0));
    EXPECT_EQ(world_->transform()->position(), Vector3(1, 0, 0));
    EXPECT_EQ(world_->transform()->localPosition(), Vector3(-9, 0, 0));
    // An explicit position is in world space even with a parent, so the holder's offset of 10 does
    // not show up, and it replaces the template's own position.
    GameObject* placed =
        Instantiate(TemplateRef("Prefabs/Flag"), Vector3{0, 0, 5}, Quaternion{}, holder->transform());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform()->position(), Vector3(0, 0, 5));
    EXPECT_EQ(InstantiateAs<Turret>(std::string("Prefabs/Flag")), nullptr) << "no Turret on the root";
}

// Runs a table of broken templates through one loop. Each must return null, leave the number of
// objects in the world unchanged, and set an error that contains the resource path, the place of
// the fault and a telling part of the message.
TEST_F(TemplateTest, MalformedTemplatesNameTheirPathAndFieldAndMakeNothing) {
    content.Write("Prefabs/Bullet", kBullet);
    // Contains itself as a child, so loading must detect the cycle instead of recursing without
    // end. One case below reaches it through another template.
    content.Write("Prefabs/Loop", R"({"name": "Loop", "children": [{"template": "Prefabs/Loop"}]})");
    struct Case {
        const char* json;
        const char* field;   // where the error points
        const char* problem; // part of the message
    };
    // The place is written as a path of keys and list indexes from the top of the file, so the bad
    // hp in the first crew entry is "components[0].fields.crew[0].hp". A fault in a list value
    // points at the element: tint [2, 0, 0] is reported at "tint[0]".
    const Case cases[] = {
        {R"({"name": "X", "components": [{"type": "Turret", "fields": {"tint": "purplish"}}]})",
         "components[0].fields.tint", "colour"},
        {R"({"name": "X", "components": [{"type": "Turret", "fields": {"tint": [2, 0, 0]}}]})",
         "components[0].fields.tint[0]", "0 to 1"},
        {R"({"name": "X", "components": [{"type": "Turret", "fields": {"amo": 3}}]})",
         "components[0].fields.amo", "no field \"amo\""},
        {R"({"name": "X", "components": [{"type": "Turret", "fields": {"ammo": 2.5}}]})",
         "components[0].fields.ammo", "whole number"},
        {R"({"name": "X", "components": [{"type": "Turret", "fields": {"mode": "Sleep"}}]})",
         "components[0].fields.mode", "Idle, Guard, Hunt"},
        {R"({"name": "X", "children": [{"name": "Y", "components": [{"type": "Tureet"}]}]})",
         "children[0].components[0].type", "unknown component type \"Tureet\""},
        {R"({"name": "X", "components": [{"type": "Turret", "fields": {"barrel": "Nope"}}]})",
         "components[0].fields.barrel", "no object \"Nope\""},
        {R"({"name": "X", "components": [{"type": "Turret", "fields": {"partner": "Y"}}],
             "children": [{"name": "Y", "components": [{"type": "SpriteRenderer"}]}]})",
         "components[0].fields.partner", "no component of the field's type"},
        {R"({"name": "X", "components": [{"type": "Turret", "fields": {"crew": [{"hp": "many"}]}}]})",
         "components[0].fields.crew[0].hp", "whole number"},
        {R"({"name": "X", "posiiton": [0, 0, 0]})", "posiiton", "unknown key"},
        {R"({"name": "X", "children": [{"template": "Prefabs/Bullet",
             "overrides": [{"path": "", "component": "TextMesh", "fields": {}}]}]})",
         "children[0].overrides[0].component", "no TextMesh"},
        {R"({"name": "X", "children": [{"template": "Prefabs/Loop"}]})", "children[0].template",
         "contains itself"},
        {R"({"name": "X", "layer": 40})", "layer", "0 to 31"},
        {R"({"name": "X", )", "", "not valid JSON"},
        // A number too large for any type is refused like a syntax error, never thrown out of the load.
        {R"({"name": "X", "position": [1e999, 0, 0]})", "", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        content.Write("Prefabs/Bad", c.json);
        // The cases share one resource path, so whatever is held under it from the case before is
        // dropped before the new text is loaded.
        Template::Unload("Prefabs/Bad");
        // Counted before the call, so objects that were made and then left behind by a failed
        // build would show up as a difference.
        size_t before = world.objects().size();
        EXPECT_EQ(Instantiate("Prefabs/Bad"), nullptr);
        EXPECT_EQ(world.objects().size(), before) << "a malformed template yields nothing";
        const std::string& error = Template::LastError();
        EXPECT_NE(error.find("Prefabs/Bad"), std::string::npos) << error;
        // Text that is not valid JSON has no field to point at, so those cases have an empty
        // string here and skip this check. The others look for the place in quotes, so "layer"
        // cannot match part of a longer path.
        if (*c.field) {
            EXPECT_NE(error.find(std::string("\"") + c.field + "\""), std::string::npos) << error;
        }
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
    EXPECT_EQ(Instantiate("Prefabs/DoesNotExist"), nullptr);
}

// A template reference is stored as a path and looked up by Get(). Gun can therefore be
// instantiated while Prefabs/Shell does not exist, and the same reference starts to work once the
// file is written.
TEST_F(TemplateTest, NamedTemplatesLoadWhenFirstUsed) {
    content.Write("Prefabs/Gun", R"({"name": "Gun", "components": [{"type": "Turret",
                                   "fields": {"bullet": "Prefabs/Shell"}}]})");
    GameObject* gun = Instantiate("Prefabs/Gun");
    ASSERT_NE(gun, nullptr) << "a template may name one that is still to be made";
    // Held by reference, so both Get() calls go to the reference stored in the component, not to a
    // copy.
    const TemplateRef& shell = gun->GetComponent<Turret>()->bullet;
    EXPECT_EQ(shell.Get(), nullptr);
    content.Write("Prefabs/Shell", kBullet);
    ASSERT_NE(shell.Get(), nullptr) << "a failed load is tried again";
    EXPECT_EQ(shell.Get()->name(), "Bullet");
}

// A failure must not be remembered: the file is corrected under the same path and loaded again
// without an Unload or ClearCache in between.
TEST_F(TemplateTest, AFixedTemplateLoadsOnTheNextTry) {
    content.Write("Prefabs/Later", R"({"name": "Later", "components": [{"type": "Nope"}]})");
    EXPECT_EQ(Template::Load("Prefabs/Later"), nullptr);
    content.Write("Prefabs/Later", R"({"name": "Later"})");
    EXPECT_NE(Template::Load("Prefabs/Later"), nullptr);
}

// A scene file holds a list of root objects, some written out and some taken from templates.
// Manager refers to a Door under a different root, so references can only be resolved once all the
// roots exist.
TEST_F(TemplateTest, ScenesBuildFromTemplatesWithReferencesAcrossRoots) {
    InstallTemplateScenes(world);
    content.Write("Prefabs/Bullet", kBullet);
    content.Write("Scenes/Camp", R"({"objects": [
        {"name": "Manager", "components": [{"type": "Turret", "fields": {"barrel": "Gate/Door", "label": "m"}}]},
        {"name": "Gate", "children": [{"name": "Door", "components": [{"type": "Probe"}]}]},
        {"template": "Prefabs/Bullet", "name": "Shot"}
    ]})");
    Scene* camp = world.LoadScene("Scenes/Camp");
    ASSERT_NE(camp, nullptr) << Template::LastError();
    // The scene is named after the last part of its path.
    EXPECT_EQ(camp->name(), "Camp");
    auto roots = camp->GetRootGameObjects();
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0]->name(), "Manager") << "scene objects keep their names";
    EXPECT_EQ(roots[2]->name(), "Shot");
    auto* manager = roots[0]->GetComponent<Turret>();
    // In a scene, "Gate/Door" starts at the name of a root object, unlike a path in a template,
    // which starts below the object itself.
    EXPECT_EQ(manager->barrel.get(), roots[1]->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(world.LoadScene("Scenes/Nowhere"), nullptr);
    // A failed load must not unload or replace the current scene.
    EXPECT_EQ(world.activeScene(), camp);
    content.Write("Scenes/Empty", R"({"objects": []})");
    Scene* empty = world.LoadScene("Scenes/Empty");
    ASSERT_NE(empty, nullptr) << "a scene may start with nothing in it";
    // Zero objects is a valid scene, so the caller gets a scene with no roots rather than null.
    EXPECT_EQ(empty->rootCount(), 0);
}

// Fills a plain struct through the same registered fields, without any objects. The three results
// are kept apart: Loaded, Malformed with an error text, and Missing when there is no such file.
TEST_F(TemplateTest, DataAssetsFillRegisteredFields) {
    content.Write("Asset/Good", R"({"hp": 40, "notes": ["x"]})");
    content.Write("Asset/Bad", R"({"hp": 40, "speed": "fast"})");
    content.Write("Asset/Refs", R"({"hp": 1})");
    Stats s;
    EXPECT_EQ(LoadDataAsset("Asset/Good", s), DataAssetStatus::Loaded);
    EXPECT_EQ(s.hp, 40);
    EXPECT_EQ(s.notes, (std::vector<std::string>{"x"}));
    Stats untouched;
    std::string error;
    EXPECT_EQ(LoadDataAsset("Asset/Bad", untouched, &error), DataAssetStatus::Malformed);
    // In the bad file the valid hp of 40 comes before the faulty speed. That hp is still 1 shows
    // that values are not written into the target until the whole file has been accepted.
    EXPECT_EQ(untouched.hp, 1) << "a malformed asset changes nothing";
    EXPECT_NE(error.find("Asset/Bad"), std::string::npos);
    EXPECT_NE(error.find("\"speed\""), std::string::npos);
    EXPECT_EQ(LoadDataAsset("Asset/None", untouched), DataAssetStatus::Missing);
    content.Write("Asset/Huge", R"({"hp": 1e999})");
    // 1e999 is beyond the range of a double, so the parser refuses it. That must come back as
    // Malformed with a message, not as an exception.
    EXPECT_EQ(LoadDataAsset("Asset/Huge", untouched, &error), DataAssetStatus::Malformed);
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
}
