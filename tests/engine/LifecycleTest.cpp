/*
 * Drives a runtime frame by frame and compares the exact order of component callbacks with an
 * expected list. Recorder components append to a journal owned by the test, and hooks, services,
 * timers and tasks write to the same one, so a single comparison covers the order between objects
 * as well as within one. Because the journals are compared whole, an extra or missing call fails a
 * test just as a misplaced one does. Tests clear the journal between stages to look at one stage
 * alone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

using namespace Engine;

namespace {

using Journal = std::vector<std::string>;

// Writes every moment it receives into a shared journal as "<label>.<Moment>".
class Recorder : public Component {
public:
    Recorder(Journal& journal, std::string label) : journal(journal), label(std::move(label)) {}
    Journal& journal;
    std::string label;
    // Lets a test act from inside the update phase, such as creating or destroying objects while
    // the frame is running. When empty, Update only writes its note.
    std::function<void()> onUpdate;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // The note comes first, so whatever onUpdate triggers shows up after this entry in the
        // journal.
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* moment) { journal.push_back(label + "." + moment); }
};

// Has no per-frame work at all.
class Quiet : public Component {};

}  // namespace

TEST(Lifecycle, MomentsOfTwoObjectsOverTwoFrames) {
    Journal journal;  // outlives the runtime, which reports OnDestroy when it goes
    Runtime runtime;
    {
        // Closing this scope is what wakes the objects, so the expectation on the journal has to
        // come after the brace.
        Runtime::Batch batch(runtime);
        runtime.CreateObject("a").AddComponent<Recorder>(journal, "a");
        runtime.CreateObject("b").AddComponent<Recorder>(journal, "b");
        EXPECT_TRUE(journal.empty()) << "nothing wakes while the batch is open";
    }
    // Waking goes object by object: "a" gets both Awake and OnEnable before "b" gets anything. The
    // frame phases below go the other way, finishing one moment for all objects before the next.
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));

    journal.clear();
    runtime.RunFrames(2, 1.0f / 60);
    // Start appears in the first frame only; the second frame repeats just the update phases.
    EXPECT_EQ(journal, (Journal{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
                                "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectsGetNoCallsUntilActivated) {
    Journal journal;
    Runtime runtime;
    SceneObject& parent = runtime.CreateObject("parent");
    // The parent is switched off before the child exists, so adding the recorder does not wake it.
    parent.SetActive(false);
    SceneObject& child = runtime.CreateObject("child", &parent.transform());
    child.AddComponent<Recorder>(journal, "child");
    runtime.RunFrames(3, 0.1f);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The object's own flag stays true; only the state combined with its parents is false.
    EXPECT_TRUE(child.activeSelf());

    parent.SetActive(true);
    // SetActive wakes the child at once, with no frame in between, while Start waits for the next
    // Step.
    EXPECT_EQ(journal, (Journal{"child.Awake", "child.OnEnable"}));
    runtime.Step(0.1f);
    EXPECT_EQ(journal, (Journal{"child.Awake", "child.OnEnable", "child.Start", "child.Update", "child.LateUpdate"}));

    journal.clear();
    parent.SetActive(false);
    runtime.Step(0.1f);
    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"child.OnDisable", "child.OnEnable"})) << "Awake and Start run once only";
}

TEST(Lifecycle, DisabledComponentStartsWhenEnabled) {
    Journal journal;
    Runtime runtime;
    auto& recorder = runtime.CreateObject("x").AddComponent<Recorder>(journal, "x");
    // With no batch open, AddComponent has already woken the recorder, so this adds OnDisable
    // after Awake and OnEnable. The Step that follows must then leave out Start, which stays owed
    // until the component is enabled again.
    recorder.SetEnabled(false);
    runtime.Step(0.1f);
    EXPECT_EQ(journal, (Journal{"x.Awake", "x.OnEnable", "x.OnDisable"}));
    journal.clear();
    recorder.SetEnabled(true);
    runtime.Step(0.1f);
    EXPECT_EQ(journal, (Journal{"x.OnEnable", "x.Start", "x.Update", "x.LateUpdate"}));
}

TEST(Lifecycle, ComponentCreatedDuringUpdateStartsNextFrame) {
    Journal journal;
    Runtime runtime;
    auto& spawner = runtime.CreateObject("spawner").AddComponent<Recorder>(journal, "s");
    bool spawned = false;
    spawner.onUpdate = [&] {
        // std::exchange returns the old value, so only the first Update creates an object; later
        // frames would otherwise keep adding more.
        if (!std::exchange(spawned, true)) runtime.CreateObject("late").AddComponent<Recorder>(journal, "late");
    };
    runtime.Step(0.1f);
    // The new component wakes inside the spawner's Update, yet gets no Start, Update or LateUpdate
    // in that same frame.
    EXPECT_EQ(journal,
              (Journal{"s.Awake", "s.OnEnable", "s.Start", "s.Update", "late.Awake", "late.OnEnable", "s.LateUpdate"}));
    journal.clear();
    runtime.Step(0.1f);
    // The owed Start runs before any Update of the new frame, even though the spawner is the older
    // object.
    EXPECT_EQ(journal, (Journal{"late.Start", "s.Update", "late.Update", "s.LateUpdate", "late.LateUpdate"}));
}

TEST(Lifecycle, DestroyIsDeferredAndWeakHandlesEmpty) {
    Journal journal;
    Runtime runtime;
    SceneObject& root = runtime.CreateObject("root");
    SceneObject& child = runtime.CreateObject("child", &root.transform());
    auto& recorder = child.AddComponent<Recorder>(journal, "child");
    WeakRef<SceneObject> rootRef(&root);
    WeakRef<Recorder> recorderRef(&recorder);
    runtime.Step(0.1f);

    journal.clear();
    // Asks for the root's destruction while its child is still updating. If the object went at
    // once, the recorder would be deleted inside its own call; instead the child still gets
    // LateUpdate.
    recorder.onUpdate = [&] { runtime.Destroy(root); };
    runtime.Step(0.1f);
    EXPECT_EQ(journal, (Journal{"child.Update", "child.LateUpdate", "child.OnDisable", "child.OnDestroy"}))
        << "the frame finishes before the object goes";
    // Destroying the root takes the child and its recorder along, so both handles read as empty
    // without being reset by the test.
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_TRUE(runtime.activeScene().objects().empty());
}

TEST(Lifecycle, DestroyWithDelay) {
    Runtime runtime;
    SceneObject& object = runtime.CreateObject("toast");
    WeakRef<SceneObject> ref(&object);
    runtime.Destroy(object, 0.5f);
    // Four steps add up to 0.4 seconds, short of the 0.5 delay; the fifth step reaches it.
    runtime.RunFrames(4, 0.1f);
    EXPECT_TRUE(ref);
    runtime.Step(0.1f);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, DestroySingleComponent) {
    Journal journal;
    Runtime runtime;
    SceneObject& object = runtime.CreateObject("x");
    auto& recorder = object.AddComponent<Recorder>(journal, "x");
    object.AddComponent<Quiet>();
    // Destroying a component leaves its object and the other components on it in place, which the
    // lookups after the Step confirm.
    runtime.Destroy(recorder);
    runtime.Step(0.1f);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_NE(object.GetComponent<Quiet>(), nullptr);
    EXPECT_EQ(journal.back(), "x.OnDestroy");
}

TEST(Lifecycle, InstantiateWakesTemplateAfterItIsWired) {
    Journal journal;
    Runtime runtime;
    std::string seenAtAwake;
    struct Tile : Component {
        std::string* seen;
        std::string colour;
        void Awake() override { *seen = colour; }
    };
    auto tileTemplate = [&](Transform* parent) -> Tile& {
        SceneObject& object = runtime.CreateObject("tile", parent);
        Tile& tile = object.AddComponent<Tile>();
        // Awake writes through this pointer, which has no value until this line. Waking the tile
        // inside AddComponent would therefore break, so Instantiate has to hold the wake back
        // until the template has returned.
        tile.seen = &seenAtAwake;
        tile.colour = "red";  // wired after AddComponent, before Awake
        return tile;
    };
    Tile& tile = runtime.Instantiate(tileTemplate, nullptr);
    EXPECT_EQ(seenAtAwake, "red");
    EXPECT_EQ(tile.gameObject().name, "tile");
}

TEST(Lifecycle, GetComponentsInChildrenIsDepthFirst) {
    Journal journal;
    Runtime runtime;
    SceneObject& root = runtime.CreateObject("root");
    SceneObject& a = runtime.CreateObject("a", &root.transform());
    SceneObject& a1 = runtime.CreateObject("a1", &a.transform());
    SceneObject& b = runtime.CreateObject("b", &root.transform());
    // Components are added in the reverse of the expected order, so the results below can only
    // come from walking the hierarchy, not from the order of adding.
    for (SceneObject* o : {&b, &a1, &a, &root}) o->AddComponent<Recorder>(journal, o->name);
    b.SetActive(false);

    auto labels = [](const std::vector<Recorder*>& found) {
        std::vector<std::string> out;
        for (auto* r : found) out.push_back(r->label);
        return out;
    };
    EXPECT_EQ(labels(root.GetComponentsInChildren<Recorder>(true)), (std::vector<std::string>{"root", "a", "a1", "b"}));
    EXPECT_EQ(labels(root.GetComponentsInChildren<Recorder>(false)), (std::vector<std::string>{"root", "a", "a1"}));
    // The search upwards begins with the object itself, so a1 finds its own recorder rather than
    // the one on its parent.
    EXPECT_EQ(a1.GetComponentInParent<Recorder>()->label, "a1");
    // Four recorders exist, but the one on the inactive "b" is left out.
    EXPECT_EQ(runtime.FindObjectsOfType<Recorder>().size(), 3u);
}

TEST(Lifecycle, SceneChangeKeepsPersistentObjects) {
    Journal journal;
    Runtime runtime;
    // The callback builds the scene's contents each time the scene is loaded.
    runtime.RegisterScene(0, "Loading", [&](Runtime& rt) {
        rt.CreateObject("loader").AddComponent<Recorder>(journal, "loader");
        SceneObject& sdk = rt.CreateObject("sdk");
        sdk.AddComponent<Recorder>(journal, "sdk");
        rt.DontDestroyOnLoad(sdk);
    });
    runtime.RegisterScene(1, "Editor",
                          [&](Runtime& rt) { rt.CreateObject("editor").AddComponent<Recorder>(journal, "editor"); });

    ASSERT_TRUE(runtime.LoadScene(0).ok());
    EXPECT_EQ(runtime.activeScene().buildIndex(), 0);
    runtime.Step(0.1f);

    journal.clear();
    auto* loader = runtime.Find("loader")->GetComponent<Recorder>();
    // The load is requested in the middle of a frame. It reports success at once, but the switch
    // waits until every LateUpdate has run, so the loader is not deleted during its own Update.
    loader->onUpdate = [&] { EXPECT_TRUE(runtime.LoadScene(1).ok()); };
    runtime.Step(0.1f);
    EXPECT_EQ(runtime.activeScene().name(), "Editor");
    EXPECT_EQ(runtime.Find("loader"), nullptr);
    ASSERT_NE(runtime.Find("sdk"), nullptr);
    // The old scene is torn down completely before the new one wakes. The persistent "sdk" gets
    // neither OnDisable nor a second Awake.
    EXPECT_EQ(journal, (Journal{"loader.Update", "sdk.Update", "loader.LateUpdate", "sdk.LateUpdate",
                                "loader.OnDisable", "loader.OnDestroy", "editor.Awake", "editor.OnEnable"}));
    // An index that was never registered gives an error.
    EXPECT_FALSE(runtime.LoadScene(7).ok());
}

TEST(Lifecycle, ComponentsWithoutFrameWorkLeaveTheUpdateLists) {
    Journal journal;
    Runtime runtime;
    // These components override no callback. The busy one created after them must still get one
    // Update per frame, three in all.
    for (int i = 0; i < 100; ++i) runtime.CreateObject("quiet").AddComponent<Quiet>();
    runtime.CreateObject("busy").AddComponent<Recorder>(journal, "busy");
    runtime.RunFrames(3, 0.1f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "busy.Update"), 3);
}

struct JournalService : Service {
    explicit JournalService(Runtime&) {}
    // Stays null until the test sets it, so a service created without a journal records nothing.
    Journal* journal = nullptr;
    void OnFrameStart() override {
        if (journal) journal->push_back("service");
    }
};

TEST(Lifecycle, OneFrameRunsItsPhasesInTheDocumentedOrder) {
    Journal journal;
    Runtime runtime;
    runtime.inputHook = [&] { journal.push_back("input"); };
    runtime.GetService<JournalService>().journal = &journal;
    // Asking again returns the same instance, so the journal set above is the one the frame uses.
    EXPECT_EQ(&runtime.GetService<JournalService>(), runtime.FindService<JournalService>());
    runtime.renderHook = [&] { journal.push_back("render"); };
    auto& recorder = runtime.CreateObject("c").AddComponent<Recorder>(journal, "c");
    // A delay of zero does not run the callback on the spot; it fires in the next Step, ahead of
    // Start.
    recorder.Invoke("timer", 0.0f, [&] { journal.push_back("timer"); });
    // The coroutine reaches the journal through this lambda's captures, which are not copied into
    // its frame. The lambda is therefore a named local that is still alive when the task resumes.
    auto task = [&]() -> Task<> {
        co_await NextFrame();
        journal.push_back("task");
    };
    recorder.StartTask(task());
    runtime.mainThread().Post([&] { journal.push_back("posted"); });
    recorder.onUpdate = [&] { runtime.Destroy(recorder.gameObject()); };
    // Drops the Awake and OnEnable entries written when the recorder was added.
    journal.clear();

    runtime.Step(0.1f);
    // The destruction requested in Update happens after LateUpdate but before rendering, so the
    // render hook no longer sees the object.
    EXPECT_EQ(journal, (Journal{"input", "service", "timer", "c.Start", "c.Update", "posted", "task", "c.LateUpdate",
                                "c.OnDisable", "c.OnDestroy", "render"}));
}

TEST(Lifecycle, QuittingDisablesEveryObjectBeforeDestroyingAny) {
    Journal journal;
    {
        Runtime runtime;
        runtime.CreateObject("a").AddComponent<Recorder>(journal, "a");
        SceneObject& sdk = runtime.CreateObject("sdk");
        sdk.AddComponent<Recorder>(journal, "sdk");
        // Made persistent between "a" and "b" on purpose: the expected order puts it last in both
        // passes, after the objects of the active scene.
        runtime.DontDestroyOnLoad(sdk);
        runtime.CreateObject("b").AddComponent<Recorder>(journal, "b");
        runtime.Step(0.1f);
        journal.clear();
    }
    EXPECT_EQ(journal, (Journal{"a.OnDisable", "b.OnDisable", "sdk.OnDisable", "a.OnDestroy", "b.OnDestroy",
                                "sdk.OnDestroy"}));
}
