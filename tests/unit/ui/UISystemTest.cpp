/*
 * Drives the static panel registry with a bare object tree and recording panels, then compares the
 * panel stack and the exact order of init, show, hide and clear calls with expected lists. Each
 * test derives its path map and panel map from one table and hands them to Init; the panels append
 * to a call log owned by the fixture. The registry outlives a single fixture, so Clear has to run
 * before the next Init can succeed. Refused operations throw GameError and are matched by their
 * full message. The last two tests stand apart and cover the type names and the failure report of
 * the UI manager's set-up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestPrinters.h"
#include "core/GameError.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/ErrorGuard.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "ui/UIManager.h"
#include "ui/UIPanelType.h"
#include "ui/UIPanelWithFields.h"
#include "ui/UISystem.h"

namespace {

using Types = std::vector<UIPanelType>;
using Calls = std::vector<std::string>;

// A panel that only records what the registry asks of it.
class RecordingPanel : public UIPanelWithFields {
public:
    // The leading :: is needed because inside the class UIPanelType names the inherited accessor,
    // which the methods below call. The log is held by reference and must outlive the panel.
    RecordingPanel(::UIPanelType type, UIPaneLLayerType layer, Calls& calls)
        : UIPanelWithFields(type, layer), m_calls(calls) {}
    // The base call keeps the real effect on the panel's object, which
    // ShowAndHideSwitchThePanelObjects checks; the log entry comes on top of it.
    void Show() override {
        UIPanel::Show();
        m_calls.push_back(std::string("show ") + UIPanelTypeName(UIPanelType()));
    }
    void Hide() override {
        UIPanel::Hide();
        m_calls.push_back(std::string("hide ") + UIPanelTypeName(UIPanelType()));
    }
    // Logging the path shows which object the panel was bound to. It also requires PanelTran to be
    // set before InitData is called.
    void InitData() override {
        m_calls.push_back(std::string("init ") + UIPanelTypeName(UIPanelType()) + " at " +
                          PanelTran->Path());
    }
    void ClearData() override {
        m_calls.push_back(std::string("clear ") + UIPanelTypeName(UIPanelType()));
    }

private:
    Calls& m_calls;
};

// One registration. Row order matters: the Init and Clear tests spell it out, and
// InitNeedsAPanelForEveryPathAndAnObjectAtEveryPath relies on RUN being at index 3 and CAR being
// last.
struct PanelRow {
    UIPanelType type;
    UIPaneLLayerType layer;
    const char* path;
};

// The game's own panel table.
const std::vector<PanelRow> kPanels = {
    {UIPanelType::START, UIPaneLLayerType::BOTTOM, "Panel-Start"},
    {UIPanelType::LOADING, UIPaneLLayerType::BOTTOM, "Panel-Loading"},
    {UIPanelType::MAIN, UIPaneLLayerType::BOTTOM, "Panel-Main"},
    {UIPanelType::RUN, UIPaneLLayerType::BOTTOM, "Panel-Run"},
    {UIPanelType::UPGRADE, UIPaneLLayerType::MIDDLE, "Panel-Main/Panel-Upgrade"},
    {UIPanelType::PAUSE, UIPaneLLayerType::MIDDLE, "Panel-Main/Panel-Pause"},
    {UIPanelType::MESSAGE, UIPaneLLayerType::TOP, "Panel-Message"},
    {UIPanelType::CAR, UIPaneLLayerType::MIDDLE, "Panel-Main/Panel-Car"},
};

// Passes only if the action throws a GameError with exactly this text, so "error" and "error!" are
// told apart. Any other exception type leaves the helper and is not taken for the expected
// failure.
void ExpectFailure(const std::function<void()>& action, const std::string& message) {
    try {
        action();
        ADD_FAILURE() << "expected the error \"" << message << "\"";
    } catch (const GameError& error) {
        EXPECT_EQ(std::string(error.what()), message);
    }
}

class UISystemTest : public ::testing::Test {
protected:
    // Builds just enough of the UI root for the paths in kPanels. The upgrade, pause and car
    // panels hang below Panel-Main, so that object has to be created before it is looked up.
    UISystemTest() {
        m_root = engine::GameObject::Create("UICanvas");
        m_canvas = engine::MakeRef(m_root->AddComponent<engine::Canvas>());
        for (const char* name :
             {"Panel-Start", "Panel-Loading", "Panel-Main", "Panel-Run", "Panel-Message"}) {
            MakeChild(*m_root, name);
        }
        engine::GameObject* main = m_root->FindChild("Panel-Main");
        for (const char* name : {"Panel-Upgrade", "Panel-Pause", "Panel-Car"})
            MakeChild(*main, name);
    }
    // Clear calls each panel's ClearData, which writes to m_calls. Doing it in the destructor body
    // keeps the log alive for those calls, and it leaves the static registry ready for the next
    // test's Init.
    ~UISystemTest() override {
        if (UISystem::IsInit()) UISystem::Clear();
    }

    // Panels start inactive, so an active object later in a test means that a Show switched it on.
    static void MakeChild(engine::GameObject& parent, const char* name) {
        auto child = std::make_shared<engine::GameObject>(name);
        child->SetActive(false);
        parent.AdoptChild(child);
    }

    UISystem::PathMap Paths() const {
        UISystem::PathMap paths;
        for (const PanelRow& row : kPanels) paths.emplace_back(row.type, row.path);
        return paths;
    }
    // Creates new panels on every call, since the map owns them through unique_ptr and is handed
    // over to Init.
    UISystem::PanelMap Panels() {
        UISystem::PanelMap panels;
        for (const PanelRow& row : kPanels) {
            panels.emplace_back(row.type,
                                std::make_unique<RecordingPanel>(row.type, row.layer, m_calls));
        }
        return panels;
    }
    // Drops the eight init entries, so that a test's log starts with its own actions.
    void InitAll() {
        UISystem::Init(Paths(), Panels(), m_canvas);
        m_calls.clear();
    }
    bool Active(const char* path) const { return m_root->FindChild(path)->ActiveSelf(); }

    // No asset roots are given because the tree is built by hand. The engine comes first so that
    // the references below are released before it goes.
    engine::Engine m_engine{{}};
    engine::Ref<engine::GameObject> m_root;
    engine::Ref<engine::Canvas> m_canvas;
    Calls m_calls;
};

// A stack is listed from bottom to top, so its last entry is the top panel. In the closing test,
// shown holds the panel to close.
struct StackCase {
    const char* name;
    Types start;
    UIPanelType shown;
    Types expected;
    Calls calls;
};

// Hides come first, from the top of the stack down; the show comes last.
TEST_F(UISystemTest, ShowingAPanelFollowsTheLayers) {
    using enum UIPanelType;
    // A panel hides everything on its own layer or above and then goes on top. With {MAIN, PAUSE,
    // MESSAGE}, showing UPGRADE on the middle layer hides MESSAGE and PAUSE but leaves MAIN,
    // giving {MAIN, UPGRADE}. A panel already on the stack is not hidden first: from {MAIN,
    // PAUSE}, showing MAIN hides only PAUSE and then shows MAIN again.
    const std::vector<StackCase> cases = {
        {"first panel", {}, START, {START}, {"show START"}},
        {"start to loading", {START}, LOADING, {LOADING}, {"hide START", "show LOADING"}},
        {"loading to main", {LOADING}, MAIN, {MAIN}, {"hide LOADING", "show MAIN"}},
        {"the top again", {MAIN, MESSAGE}, MESSAGE, {MAIN, MESSAGE}, {"show MESSAGE"}},
        {"pause over main", {MAIN}, PAUSE, {MAIN, PAUSE}, {"show PAUSE"}},
        {"back from pause", {MAIN, PAUSE}, MAIN, {MAIN}, {"hide PAUSE", "show MAIN"}},
        {"upgrade to car", {MAIN, UPGRADE}, CAR, {MAIN, CAR}, {"hide UPGRADE", "show CAR"}},
        {"message over car", {MAIN, CAR}, MESSAGE, {MAIN, CAR, MESSAGE}, {"show MESSAGE"}},
        {"challenge accepted",
         {MAIN, MESSAGE},
         RUN,
         {RUN},
         {"hide MESSAGE", "hide MAIN", "show RUN"}},
        {"back to the car panel",
         {MAIN, CAR, MESSAGE},
         CAR,
         {MAIN, CAR},
         {"hide MESSAGE", "show CAR"}},
        {"message to upgrade",
         {MAIN, MESSAGE},
         UPGRADE,
         {MAIN, UPGRADE},
         {"hide MESSAGE", "show UPGRADE"}},
        {"run result closed",
         {RUN, MESSAGE},
         MAIN,
         {MAIN},
         {"hide MESSAGE", "hide RUN", "show MAIN"}},
        {"car panel to main under a message",
         {MAIN, CAR, MESSAGE},
         MAIN,
         {MAIN},
         {"hide MESSAGE", "hide CAR", "show MAIN"}},
        {"two middle panels under a message",
         {MAIN, PAUSE, MESSAGE},
         UPGRADE,
         {MAIN, UPGRADE},
         {"hide MESSAGE", "hide PAUSE", "show UPGRADE"}},
        {"everything closes for a new bottom panel",
         {MAIN, CAR, MESSAGE},
         START,
         {START},
         {"hide MESSAGE", "hide CAR", "hide MAIN", "show START"}},
        {"a lonely message", {MESSAGE}, MAIN, {MAIN}, {"hide MESSAGE", "show MAIN"}},
        {"message over start", {START}, MESSAGE, {START, MESSAGE}, {"show MESSAGE"}},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        InitAll();
        for (UIPanelType type : c.start) UISystem::ShowUIPanel(type);
        // The pushes go through the same layer rules, so a start list in the wrong layer order
        // would lose entries; the case stops here instead of judging a different stack.
        ASSERT_EQ(UISystem::StackTypes(), c.start) << "the starting stack is built by pushing";
        m_calls.clear();
        UISystem::ShowUIPanel(c.shown);
        EXPECT_EQ(UISystem::StackTypes(), c.expected);
        EXPECT_EQ(m_calls, c.calls);
        ASSERT_TRUE(UISystem::GetTopUIPanel());
        EXPECT_EQ(UISystem::GetTopUIPanel()->UIPanelType(), c.expected.back());
        // Without this the next round's InitAll would be refused as a second Init. The clear
        // entries it logs are wiped by that same InitAll.
        UISystem::Clear();
    }
}

// Closing shows what lies under the closed panel again, however it got there.
TEST_F(UISystemTest, ClosingAPanelShowsThePanelUnderIt) {
    using enum UIPanelType;
    // Closing hides from the top down to the named panel and shows what is then on top: closing
    // CAR in {MAIN, CAR, MESSAGE} also takes MESSAGE away and shows MAIN. Closing the bottom panel
    // empties the stack and shows nothing; a panel that is not on the stack is ignored.
    const std::vector<StackCase> cases = {
        {"upgrade closed", {MAIN, UPGRADE}, UPGRADE, {MAIN}, {"hide UPGRADE", "show MAIN"}},
        {"car closed under a message",
         {MAIN, CAR, MESSAGE},
         CAR,
         {MAIN},
         {"hide MESSAGE", "hide CAR", "show MAIN"}},
        {"message closed over car",
         {MAIN, CAR, MESSAGE},
         MESSAGE,
         {MAIN, CAR},
         {"hide MESSAGE", "show CAR"}},
        {"a lonely panel", {MAIN, MESSAGE}, MAIN, {}, {"hide MESSAGE", "hide MAIN"}},
        {"not shown", {MAIN, PAUSE}, CAR, {MAIN, PAUSE}, {}},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        InitAll();
        for (UIPanelType type : c.start) UISystem::ShowUIPanel(type);
        m_calls.clear();
        UISystem::CloseUIPanel(c.shown);
        EXPECT_EQ(UISystem::StackTypes(), c.expected);
        EXPECT_EQ(m_calls, c.calls);
        UISystem::Clear();
    }
    // The last round ended with Clear, so the registry is uninitialised here. Closing then throws,
    // unlike closing a panel that is merely not shown.
    ExpectFailure([] { UISystem::CloseUIPanel(MAIN); }, "error!");
}

// Looks at the objects' active flags instead of the log: returning to MAIN must switch the pause
// object off, and RUN must switch MAIN itself off.
TEST_F(UISystemTest, ShowAndHideSwitchThePanelObjects) {
    InitAll();
    UISystem::ShowUIPanel(UIPanelType::MAIN);
    UISystem::ShowUIPanel(UIPanelType::PAUSE);
    EXPECT_TRUE(Active("Panel-Main"));
    EXPECT_TRUE(Active("Panel-Main/Panel-Pause"));
    UISystem::ShowUIPanel(UIPanelType::MAIN);
    EXPECT_TRUE(Active("Panel-Main"));
    EXPECT_FALSE(Active("Panel-Main/Panel-Pause"));
    UISystem::ShowUIPanel(UIPanelType::RUN);
    EXPECT_FALSE(Active("Panel-Main"));
    EXPECT_TRUE(Active("Panel-Run"));
}

TEST_F(UISystemTest, ABadShowFailsAndChangesNothing) {
    ExpectFailure([] { UISystem::ShowUIPanel(UIPanelType::START); }, "error!");
    EXPECT_EQ(UISystem::GetTopUIPanel(), nullptr) << "no stack before Init";

    InitAll();
    EXPECT_EQ(UISystem::GetTopUIPanel(), nullptr) << "an empty stack";
    UISystem::ShowUIPanel(UIPanelType::MAIN);
    UISystem::ShowUIPanel(UIPanelType::CAR);
    // Emptied after the valid shows, so that an empty log below proves the refused ones neither
    // hid nor showed a panel.
    m_calls.clear();
    ExpectFailure([] { UISystem::ShowUIPanel(UIPanelType::NONE); }, "error!");
    // Neither NONE nor 42 has a row in kPanels, so both ask for a panel that was never registered.
    ExpectFailure([] { UISystem::ShowUIPanel(static_cast<UIPanelType>(42)); }, "error!");
    EXPECT_EQ(UISystem::StackTypes(), (Types{UIPanelType::MAIN, UIPanelType::CAR}));
    EXPECT_TRUE(m_calls.empty());

    // After Clear the registry must behave as it did before the first Init: showing throws, there
    // is no top panel and the stack is empty.
    UISystem::Clear();
    ExpectFailure([] { UISystem::ShowUIPanel(UIPanelType::MAIN); }, "error!");
    EXPECT_EQ(UISystem::GetTopUIPanel(), nullptr);
    EXPECT_TRUE(UISystem::StackTypes().empty());
}

// The panels set up in the order of the path map, each bound to its own object.
TEST_F(UISystemTest, InitBindsThePanelsInPathOrderAndShowsNothing) {
    // Calls Init directly because InitAll would erase the entries this test is about.
    UISystem::Init(Paths(), Panels(), m_canvas);
    EXPECT_EQ(m_calls,
              (Calls{"init START at UICanvas/Panel-Start", "init LOADING at UICanvas/Panel-Loading",
                     "init MAIN at UICanvas/Panel-Main", "init RUN at UICanvas/Panel-Run",
                     "init UPGRADE at UICanvas/Panel-Main/Panel-Upgrade",
                     "init PAUSE at UICanvas/Panel-Main/Panel-Pause",
                     "init MESSAGE at UICanvas/Panel-Message",
                     "init CAR at UICanvas/Panel-Main/Panel-Car"}));
    EXPECT_TRUE(UISystem::IsInit());
    EXPECT_TRUE(m_root->KeepAlive()) << "the UI root survives scene switches";
    EXPECT_TRUE(UISystem::StackTypes().empty());
    EXPECT_EQ(UISystem::PanelOf(UIPanelType::CAR)->PanelTran.Get(),
              m_root->FindChild("Panel-Main/Panel-Car"));
}

// Each call leaves out one of the three arguments, and none may leave the registry half
// initialised. The refused second Init must keep the first one in force.
TEST_F(UISystemTest, InitRefusesMissingPiecesAndASecondInit) {
    ExpectFailure([this] { UISystem::Init(std::nullopt, Panels(), m_canvas); }, "error");
    ExpectFailure([this] { UISystem::Init(Paths(), std::nullopt, m_canvas); }, "error");
    ExpectFailure([this] { UISystem::Init(Paths(), Panels(), nullptr); }, "error");
    EXPECT_FALSE(UISystem::IsInit());
    InitAll();
    ExpectFailure([this] { UISystem::Init(Paths(), Panels(), m_canvas); }, "error");
    EXPECT_TRUE(UISystem::IsInit());
}

TEST_F(UISystemTest, InitNeedsAPanelForEveryPathAndAnObjectAtEveryPath) {
    UISystem::PanelMap withoutCar = Panels();
    // Removes CAR, the last row, so the path map names a type that has no panel.
    withoutCar.pop_back();
    ExpectFailure([&] { UISystem::Init(Paths(), std::move(withoutCar), m_canvas); }, "error!");
    EXPECT_FALSE(UISystem::IsInit());

    UISystem::PathMap wrongPath = Paths();
    // Index 3 is RUN: three good paths come before the bad one, and the failure must still leave
    // the registry uninitialised.
    wrongPath[3].second = "Panel-Nowhere";
    ExpectFailure([&] { UISystem::Init(std::move(wrongPath), Panels(), m_canvas); },
                  "FindChild() error!");
    EXPECT_FALSE(UISystem::IsInit());

    InitAll();
    EXPECT_TRUE(UISystem::IsInit()) << "a failed Init leaves the way open for the next";
}

// Clear is refused both before the first Init and when repeated. In between it calls ClearData on
// all eight panels, shown or not, and hides none, so Panel-Main is still active afterwards.
TEST_F(UISystemTest, ClearRunsEveryPanelsClearDataAndAllowsAnotherInit) {
    ExpectFailure([] { UISystem::Clear(); }, "error!");
    InitAll();
    UISystem::ShowUIPanel(UIPanelType::MAIN);
    m_calls.clear();
    UISystem::Clear();
    EXPECT_EQ(m_calls, (Calls{"clear START", "clear LOADING", "clear MAIN", "clear RUN",
                              "clear UPGRADE", "clear PAUSE", "clear MESSAGE", "clear CAR"}))
        << "in registration order, without hiding anything";
    EXPECT_FALSE(UISystem::IsInit());
    EXPECT_TRUE(Active("Panel-Main"));
    EXPECT_TRUE(m_root) << "the UI root stays";
    ExpectFailure([] { UISystem::Clear(); }, "error!");

    InitAll();
    UISystem::ShowUIPanel(UIPanelType::START);
    // Only START is on the stack, so the MAIN shown before Clear was not carried over into the new
    // registration.
    EXPECT_EQ(UISystem::StackTypes(), (Types{UIPanelType::START}));
}

// The expected call logs in this file are built from these names, so a changed name breaks the
// stack tests as well.
TEST(UIPanelTypeNameTest, NamesEveryType) {
    using enum UIPanelType;
    const std::vector<std::pair<UIPanelType, std::string>> names = {
        {NONE, "NONE"},       {START, "START"}, {LOADING, "LOADING"}, {MAIN, "MAIN"}, {RUN, "RUN"},
        {UPGRADE, "UPGRADE"}, {PAUSE, "PAUSE"}, {MESSAGE, "MESSAGE"}, {CAR, "CAR"}};
    for (const auto& [type, name] : names) EXPECT_EQ(UIPanelTypeName(type), name);
}

// The UI manager's set-up fails with the same "error!" in three places; the one line that
// reports the failure says which place it was.
TEST(UIManagerFailureTest, TheProblemLineSaysWhichErrorItWas) {
    // Provokes two set-up failures in turn. Guarded has to catch each exception and report it,
    // otherwise the second attempt would never run.
    engine::Engine engine({.assetRoots = {TAPDASH_ASSET_DIR}});
    const Game game;
    std::vector<std::string> problems;
    engine::Log::SetProblemSink([&](std::string_view line) { problems.emplace_back(line); });
    const auto init = [] { UIManager::Instance()->Init(); };
    engine::Guarded("UIManager.Init", init);  // nothing tagged "UICamera"
    engine::GameObject::Create("Camera")->SetTag("UICamera");
    engine::Guarded("UIManager.Init", init);  // tagged, but no camera on it
    // The sink captures the local vector by reference, so it is taken off before the vector goes
    // out of scope.
    engine::Log::SetProblemSink({});

    // Exactly one line per failure; the count must hold before the two entries are indexed below.
    ASSERT_EQ(problems.size(), 2u);
    for (const std::string& line : problems) {
        EXPECT_THAT(line, ::testing::StartsWith("UIManager.Init: error! (at ui/UIManager.cpp:"));
    }
    // Both lines share the prefix checked above, which stops before the line number, so what
    // differs is the reported place. The numbers themselves are not fixed, which lets the source
    // file change freely.
    EXPECT_NE(problems[0], problems[1]);
}

}  // namespace
