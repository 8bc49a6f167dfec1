/*
 * Binds types and ready objects to a static binder and checks what resolving them returns, by
 * type, by name and by constructor arguments. The helper types declare their constructors and
 * fields through a static Reflect, which the binder uses to pick a constructor and to fill marked
 * fields. Resolution can nest when a constructor resolves something itself, and a counter limits
 * that depth. Bindings outlive a test, so the fixture removes them afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "game/app/Binder.h"
#include "game/app/InjectException.h"

using namespace Tessel::Bind;

namespace {

// Has no Reflect, so building it relies on its default constructor. The value 7 shows that a real
// object was made.
struct Plain {
    int value = 7;
};

struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {};

// Records which declared constructor built it.
struct Gadget {
    std::string madeBy;
    explicit Gadget(std::string how) : madeBy(std::move(how)) {}

    // Two constructors take a single int, so a call with one int shows whether the first declared
    // wins. The text each factory stores tells the tests which one ran.
    static void Reflect(TypeDeclaration<Gadget>& t) {
        t.Constructor<>([] { return std::make_shared<Gadget>("()"); })
            .Constructor<int>([](int) { return std::make_shared<Gadget>("(int)"); })
            .Constructor<int>([](int) { return std::make_shared<Gadget>("(int) again"); })
            .Constructor<std::string, int>(
                [](std::string s, int) { return std::make_shared<Gadget>("(string,int)" + s); })
            .Constructor<std::shared_ptr<Base>>(
                [](std::shared_ptr<Base>) { return std::make_shared<Gadget>("(Base)"); });
    }
};

// Only reachable through its declaration: the constructor is private.
class Hidden {
public:
    static void Reflect(TypeDeclaration<Hidden>& t) {
        // The factory calls new itself because make_shared cannot reach a private constructor,
        // while a lambda inside this member can.
        t.Constructor<int>([](int v) { return std::shared_ptr<Hidden>(new Hidden(v)); });
    }
    int value;

private:
    explicit Hidden(int v) : value(v) {}
};

struct Pong;
// Ping and Pong each resolve the other while being built, so the chain has no natural end and only
// the binder's limit stops it.
struct Ping {
    Ping() { Binder::GetInstance<Pong>(); }
};
struct Pong {
    Pong() { Binder::GetInstance<Ping>(); }
};

// Each node resolves a child of one less depth from inside its constructor.
struct Node {
    // A depth of n takes n + 1 nested resolutions: depth 1 builds itself and then a child of depth
    // 0, which resolves nothing.
    explicit Node(int depth) {
        if (depth > 0)
            child = Binder::GetInstance<Node>("", {depth - 1});
    }
    static void Reflect(TypeDeclaration<Node>& t) { t.Constructor<int>(); }
    std::shared_ptr<Node> child;
};

enum class TableName { Hero, Tower };

class Consumer {
public:
    // Being a member, this can name the private fields. The last field is declared without an
    // attribute, so injection has to leave it alone.
    static void Reflect(TypeDeclaration<Consumer>& t) {
        t.Constructor<>()
            .Field("unnamed", &Consumer::unnamed, InjectAttribute())
            .Field("named", &Consumer::named, InjectAttribute(TableName::Tower))
            .Field("missing", &Consumer::missing, InjectAttribute("nobody"))
            .Field("notMarked", &Consumer::notMarked);
    }
    std::shared_ptr<Plain> Unnamed() const { return unnamed; }
    std::shared_ptr<Plain> Named() const { return named; }
    std::shared_ptr<Plain> Missing() const { return missing; }
    std::shared_ptr<Plain> NotMarked() const { return notMarked; }

    // Starts out filled, so that a test can tell a field assigned nothing from one that was
    // skipped.
    std::shared_ptr<Plain> missing = std::make_shared<Plain>();

private:
    std::shared_ptr<Plain> unnamed;
    std::shared_ptr<Plain> named;
    std::shared_ptr<Plain> notMarked;
};

class BinderTest : public ::testing::Test {
protected:
    // A type left bound would change the result of later tests. A test that binds another type has
    // to add it here.
    void TearDown() override {
        Binder::UnBind<Plain>();
        Binder::UnBind<Base>();
        Binder::UnBind<Gadget>();
        Binder::UnBind<Hidden>();
        Binder::UnBind<Ping>();
        Binder::UnBind<Pong>();
        Binder::UnBind<Node>();
    }
};

const std::string kRecursion = "注入递归异常，递归出现循环。超出递归最大次数：100";

// Returns a fixed text when nothing was thrown, so a comparison with an expected message then
// fails. Exceptions of other types pass through to the test framework.
std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const InjectException& e) {
        return e.what();
    }
    return "(no InjectException)";
}

} // namespace

TEST_F(BinderTest, ReadyInstanceIsReturnedWhateverTheArguments) {
    auto table = std::make_shared<Plain>();
    Binder::Bind<Plain>().To(table).ToSingle(Binding::NONE_NAME);
    EXPECT_EQ(Binder::GetInstance<Plain>(), table);
    // These arguments fit no constructor of the type, which does not matter because nothing is
    // built.
    EXPECT_EQ(Binder::GetInstance<Plain>("", {1, std::string("x")}), table);
}

TEST_F(BinderTest, BoundTypeBuildsNewInstancesUntilMadeSingle) {
    Binder::Bind<Plain>().To<Plain>();
    auto first = Binder::GetInstance<Plain>();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(Binder::GetInstance<Plain>(), first);

    // Binding again returns the existing entry, so the type set above is kept and only the single
    // flag is added.
    Binder::Bind<Plain>().ToSingle(Binding::NONE_NAME);
    auto kept = Binder::GetInstance<Plain>();
    EXPECT_EQ(Binder::GetInstance<Plain>(), kept);
}

TEST_F(BinderTest, SingleForAllCoversEveryNameAndIgnoresLaterArguments) {
    // The first ToName moves the type to "a" and leaves the unnamed place empty, so the second
    // stores the bound type itself under "b". The flag set between them covers both names.
    Binder::Bind<Gadget>().To<Gadget>().ToName("a").ToSingleForAll().ToName("b");
    auto a = Binder::GetInstance<Gadget>("a", {3});
    EXPECT_EQ(a->madeBy, "(int)");
    // The kept object comes back although this call passes no arguments.
    EXPECT_EQ(Binder::GetInstance<Gadget>("a"), a);
    auto b = Binder::GetInstance<Gadget>("b");
    EXPECT_NE(b, a);
    EXPECT_EQ(Binder::GetInstance<Gadget>("b"), b);
}

TEST_F(BinderTest, EmptyNameMeansNoName) {
    auto table = std::make_shared<Plain>();
    Binder::Bind<Plain>().To(table);
    EXPECT_EQ(Binder::GetInstance<Plain>(""), table);
    EXPECT_EQ(Binder::GetInstance<Plain>(Binding::NONE_NAME), table);
    // An unknown name does not fall back to the unnamed value.
    EXPECT_EQ(Binder::GetInstance<Plain>("other"), nullptr);
}

TEST_F(BinderTest, UnboundTypeOrNameGivesNothing) {
    EXPECT_EQ(Binder::GetInstance<Plain>(), nullptr);
    EXPECT_EQ(Binder::GetBind<Plain>(), nullptr);
    // A bare Bind creates the binding but stores nothing in it, so resolving still gives null.
    Binder::Bind<Plain>();
    EXPECT_NE(Binder::GetBind<Plain>(), nullptr);
    EXPECT_EQ(Binder::GetInstance<Plain>(), nullptr);
}

TEST_F(BinderTest, ToNameMovesTheUnnamedValueButNotItsSingleFlag) {
    Binder::Bind<Plain>().To<Plain>().ToSingle(Binding::NONE_NAME).ToName("x");
    EXPECT_EQ(Binder::GetInstance<Plain>(), nullptr);
    auto x = Binder::GetInstance<Plain>("x");
    ASSERT_NE(x, nullptr);
    EXPECT_NE(Binder::GetInstance<Plain>("x"), x) << "the single flag stayed with the unnamed entry";
}

TEST_F(BinderTest, ToNameOnAnEmptyBindingStoresItsOwnType) {
    // With no unnamed value to move, the binding's own type is stored under the name.
    Binder::Bind<Plain>().ToName("own");
    auto made = Binder::GetInstance<Plain>("own");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->value, 7);
}

TEST_F(BinderTest, ToNameOnATakenNameFailsAndLosesNothing) {
    auto table = std::make_shared<Plain>();
    // ToName stores the type under "x", then To fills the unnamed place. The second ToName finds
    // "x" taken and has to throw before it moves the table away.
    Binder::Bind<Plain>().ToName("x").To(table);
    EXPECT_THROW(Binder::Bind<Plain>().ToName("x"), InjectException);
    EXPECT_EQ(Binder::GetInstance<Plain>(), table);
    EXPECT_NE(Binder::GetInstance<Plain>("x"), nullptr);
}

TEST_F(BinderTest, EnumerationNamesAreTheirText) {
    Binder::Bind<Plain>().To<Plain>().ToName(TableName::Hero);
    EXPECT_NE(Binder::GetInstance<Plain>(TableName::Hero), nullptr);
    EXPECT_NE(Binder::GetInstance<Plain>("Hero"), nullptr);
    EXPECT_EQ(Binder::GetInstance<Plain>(TableName::Tower), nullptr);
    EXPECT_EQ(InjectAttribute(TableName::Tower).name, "Tower");
    // A value without an enumerator falls back to its number.
    EXPECT_EQ(EnumName(static_cast<TableName>(42)), "42");
}

TEST_F(BinderTest, UnBindForgetsEveryName) {
    Binder::Bind<Plain>().To<Plain>().ToName("a").To(std::make_shared<Plain>());
    // The whole binding goes even though one name is given: the unnamed object is lost too.
    Binder::UnBind<Plain>("a");
    EXPECT_EQ(Binder::GetBind<Plain>(), nullptr);
    EXPECT_EQ(Binder::GetInstance<Plain>(), nullptr);
    EXPECT_EQ(Binder::GetInstance<Plain>("a"), nullptr);
}

TEST_F(BinderTest, BindingUnBindRemovesOneName) {
    auto& binding = Binder::Bind<Plain>().To<Plain>().ToName("a").To<Plain>();
    // Unlike the binder's own UnBind, this removes just the unnamed entry and keeps "a".
    binding.UnBind("");
    EXPECT_EQ(Binder::GetInstance<Plain>(), nullptr);
    EXPECT_NE(Binder::GetInstance<Plain>("a"), nullptr);
}

TEST_F(BinderTest, ObjectOfAnotherTypeIsAnInvalidCast) {
    // The mismatch is accepted when binding and shows up only when the object is resolved.
    Binder::Bind<Plain>().To(std::make_shared<Gadget>("x"));
    EXPECT_THROW(Binder::GetInstance<Plain>(), std::bad_cast);
    // A derived object is handed out as its base.
    auto derived = std::make_shared<Derived>();
    Binder::Bind<Base>().To(derived);
    EXPECT_EQ(Binder::GetInstance<Base>().get(), static_cast<Base*>(derived.get()));
}

// Each argument travels in a std::any, so the type it holds has to equal the declared one; no
// conversion is tried.
TEST_F(BinderTest, ConstructorIsChosenByExactRunTimeTypesInDeclarationOrder) {
    Binder::Bind<Gadget>().To<Gadget>();
    struct Case {
        std::vector<std::any> args;
        std::string madeBy;
    };
    const std::vector<Case> cases = {
        {{}, "()"},
        {{5}, "(int)"},
        {{std::string("s"), 1}, "(string,int)s"},
        {{std::shared_ptr<Base>(std::make_shared<Derived>())}, "(Base)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Binder::GetInstance<Gadget>("", c.args)->madeBy, c.madeBy);

    // The message ends with the name of the type that could not be built.
    const std::string noMatch = "没有找到与参数匹配的构造函数 Type：Gadget";
    const std::vector<std::vector<std::any>> refused = {
        {std::make_shared<Derived>()}, // a derived pointer does not match a base parameter
        {5L},                          // long is not int
        {1, std::string("s")},         // order matters
        {std::any()},                  // nothing has no type
        {1, 2, 3},
    };
    for (const auto& args : refused)
        EXPECT_EQ(MessageOf([&] { Binder::GetInstance<Gadget>("", args); }), noMatch);
}

TEST_F(BinderTest, NonPublicConstructorIsReachedThroughItsDeclaration) {
    Binder::Bind<Hidden>().To<Hidden>();
    EXPECT_EQ(Binder::GetInstance<Hidden>("", {9})->value, 9);
    EXPECT_EQ(MessageOf([] { Binder::GetInstance<Hidden>(); }), "没有找到与参数匹配的构造函数 Type：Hidden");
}

TEST_F(BinderTest, ServicesResolvingEachOtherFailWithTheRecursionMessage) {
    Binder::Bind<Ping>().To<Ping>();
    Binder::Bind<Pong>().To<Pong>();
    EXPECT_EQ(MessageOf([] { Binder::GetInstance<Ping>(); }), kRecursion);
    // The failure has to unwind the counter through every nested level, so that the unrelated
    // resolution below still works.
    EXPECT_EQ(Binder::LockCount(), 0);
    Binder::Bind<Plain>().To<Plain>();
    EXPECT_NE(Binder::GetInstance<Plain>(), nullptr);
}

TEST_F(BinderTest, HundredNestedResolutionsPassAndTheHundredAndFirstFails) {
    Binder::Bind<Node>().To<Node>();
    EXPECT_NE(Binder::GetInstance<Node>("", {99}), nullptr); // 100 resolutions in one chain
    EXPECT_EQ(Binder::LockCount(), 0);
    // Depth 100 needs 101 nested resolutions, one more than the limit.
    EXPECT_EQ(MessageOf([] { Binder::GetInstance<Node>("", {100}); }), kRecursion);
}

TEST_F(BinderTest, FailedResolutionsDoNotLeaveTheCounterRaised) {
    Binder::Bind<Hidden>().To<Hidden>();
    // The loop runs past the limit on purpose: if each failure left the counter one higher, the
    // last resolution here would fail as too deep.
    for (int i = 0; i < Binder::LOCK_MAX_COUNT + 20; ++i)
        EXPECT_THROW(Binder::GetInstance<Hidden>(), InjectException);
    EXPECT_EQ(Binder::LockCount(), 0);
    EXPECT_EQ(Binder::GetInstance<Hidden>("", {1})->value, 1);
}

TEST_F(BinderTest, InjectObjFillsMarkedFieldsByTypeAndName) {
    auto unnamed = std::make_shared<Plain>();
    auto tower = std::make_shared<Plain>();
    // The tower object is set as the unnamed value, moved to the enumeration's name, and the freed
    // unnamed place is then filled with the other object.
    Binder::Bind<Plain>().To(tower).ToName(TableName::Tower).To(unnamed);

    Consumer consumer;
    Binder::InjectObj(consumer);
    EXPECT_EQ(consumer.Unnamed(), unnamed);
    EXPECT_EQ(consumer.Named(), tower);
    EXPECT_EQ(consumer.Missing(), nullptr) << "an unbound name is assigned as nothing";
    // An unnamed object is bound and would fit this field, so null shows that it was passed over.
    EXPECT_EQ(consumer.NotMarked(), nullptr);
}

TEST_F(BinderTest, InjectObjOfAnObjectOfTheWrongTypeIsAnInvalidCast) {
    Binder::Bind<Plain>().To(std::make_shared<Gadget>("x"));
    Consumer consumer;
    EXPECT_THROW(Binder::InjectObj(consumer), std::bad_cast);
}

TEST_F(BinderTest, ReflectionAllPreparesBoundTypesWithoutBuildingThem) {
    // Only preparation may happen here: one constructor call would start the endless chain with
    // Pong.
    Binder::Bind<Ping>().To<Ping>(); // building it would fail with the recursion error
    Binder::Bind<Plain>().To(std::make_shared<Plain>());
    EXPECT_NO_THROW(Binder::ReflectionAll());
}
