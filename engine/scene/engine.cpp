/*
 * Runs the object lifecycle and the frame loop. New components go through ActivateComponent, which
 * calls Awake, puts them on the phase lists and queues their Start; a tick then drains the Starts,
 * refreshes the lists and runs the phases over them. Teardown goes the other way: hooks run first,
 * the lists are refreshed, and memory is freed last. The parts share the walking_ counter, which
 * decides whether deletion may happen now or must be queued, and frame_, which sets when a new
 * component first runs. Trees from CreateBuilding stay dormant until ActivateBuilt wakes them.
 */
#include "engine/scene/engine.h"

#include "engine/base/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"

#include <algorithm>
#include <iterator>

namespace vt {

namespace {
Engine* g_current = nullptr;
// With a fixed step of 0.02 s, for instance, at most 0.16 s of simulation is caught up in one
// frame.
constexpr int kMaxFixedStepsPerFrame = 8;
constexpr int kPhaseFixed = 0, kPhaseUpdate = 1, kPhaseLate = 2;
// Indexed by the kPhase constants, so the two lines must keep the same order.
constexpr std::uint32_t kPhaseHook[3] = {kHookFixedUpdate, kHookUpdate, kHookLateUpdate};
}  // namespace

// Counts the walks in progress. While one runs nothing is deleted and no phase list is
// reshaped: a hook can free neither the list being walked nor the objects it holds.
class Engine::Walk {
 public:
  // A counter rather than a flag, because walks nest: a hook run by Tick can activate an object,
  // which opens its own Walk, and closing that one must not end the outer one.
  explicit Walk(Engine& engine) : engine_(engine) { ++engine_.walking_; }
  ~Walk() { --engine_.walking_; }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

 private:
  Engine& engine_;
};

// The live components of one phase, in (execution order, creation order). Additions wait in
// `pending_` until Refresh so that a list is never changed while it is walked; removals only
// clear the component's flag and are swept out by Refresh. Refresh never runs during a walk.
class Engine::PhaseList {
 public:
  explicit PhaseList(int index) : index_(index) {
    items_.reserve(1024);
    pending_.reserve(256);
  }

  void Add(Component* c) {
    // inPhase_ says the component should run; listed_ says its pointer already sits in items_ or
    // pending_. A component disabled and enabled again before the next Refresh is still listed, so
    // only the flag comes back and it is never entered twice.
    c->inPhase_[index_] = true;
    if (!c->listed_[index_]) {
      c->listed_[index_] = true;
      pending_.push_back(c);
    }
  }
  void Remove(Component* c) {
    if (c->inPhase_[index_]) {
      c->inPhase_[index_] = false;
      holes_ = true;
    }
  }
  void Refresh() {
    const int i = index_;
    auto drop = [i](Component* c) {
      if (c->inPhase_[i]) return false;
      // Cleared as the pointer leaves the list, so that a later Add enters the component again.
      c->listed_[i] = false;
      return true;
    };
    if (holes_) {
      std::erase_if(items_, drop);
      std::erase_if(pending_, drop);
      holes_ = false;
    }
    if (!pending_.empty()) {
      // items_ is already in this order, and std::merge needs both inputs sorted by the same
      // comparison. The sweep above has to come first, or components switched off while pending
      // would be merged in.
      std::sort(pending_.begin(), pending_.end(), Before);
      // Merged through a kept buffer: after warm-up this allocates nothing.
      merged_.clear();
      merged_.reserve(items_.size() + pending_.size());
      std::merge(items_.begin(), items_.end(), pending_.begin(), pending_.end(), std::back_inserter(merged_), Before);
      items_.swap(merged_);
      pending_.clear();
    }
  }
  /// Calls f on every started component that was live before `frame` began.
  template <class F>
  void Run(std::uint64_t frame, F&& f) {
    const std::size_t n = items_.size();
    for (std::size_t k = 0; k < n; ++k) {
      Component* c = items_[k];
      // The flag is tested at the moment of the call, so a component switched off by an earlier
      // one in the same run is skipped. One that went live during frame 5 has liveFrom_ 6 and is
      // passed over until frame 6.
      if (c->inPhase_[index_] && c->started_ && c->liveFrom_ <= frame) f(c);
    }
  }
  // Counts pending components as well, and leaves out those switched off but not yet swept.
  int LiveCount() const {
    int n = 0;
    for (Component* c : items_) n += c->inPhase_[index_] ? 1 : 0;
    for (Component* c : pending_) n += c->inPhase_[index_] ? 1 : 0;
    return n;
  }

 private:
  static bool Before(const Component* a, const Component* b) {
    const int oa = a->Type().executionOrder, ob = b->Type().executionOrder;
    return oa != ob ? oa < ob : a->serial_ < b->serial_;
  }
  int index_;
  bool holes_ = false;
  std::vector<Component*> items_;
  std::vector<Component*> pending_;
  std::vector<Component*> merged_;
};

Engine::Engine() {
  VT_ASSERT(g_current == nullptr, "one engine at a time");
  // Set before the scene manager is built, so Current() already works during the rest of the
  // construction.
  g_current = this;
  Time::Reset();
  for (int i = 0; i < 3; ++i) phases_[i] = std::make_unique<PhaseList>(i);
  pendingStarts_.reserve(256);
  destroys_.reserve(256);
  doomed_.reserve(64);
  doomedBatch_.reserve(64);
  scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
  shuttingDown_ = true;
  // Systems may be gone before the engine; components still hear their OnDisable/OnDestroy.
  systems_.clear();
  // The loop below takes roots from the back until none are left, which includes roots created by
  // OnDestroy handlers along the way. g_current is cleared last because those handlers may still
  // call Current().
  scenes_.reset();
  while (!roots_.empty()) DestroyNow(roots_.back());
  routines_.Clear();
  invokes_.Clear();
  g_current = nullptr;
}

Engine& Engine::Current() {
  VT_ASSERT(g_current != nullptr, "no engine");
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

// --- objects ----------------------------------------------------------------------------------

SceneObject* Engine::CreateObject(std::string name, SceneObject* parent) {
  auto* o = new SceneObject(*this, std::move(name));
  ++objectCount_;
  if (parent) {
    o->transform_.parent_ = parent;
    parent->transform_.children_.push_back(o);
    o->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    roots_.push_back(o);
    o->activeInHierarchy_ = true;
  }
  return o;
}

SceneObject* Engine::CreateBuilding(std::string name, SceneObject* parent) {
  auto* o = new SceneObject(*this, std::move(name));
  ++objectCount_;
  // While this is set, RefreshHierarchyActive and ActivateComponent return at once, so components
  // can be added and filled in without an Awake.
  o->building_ = true;
  o->activeInHierarchy_ = false;
  if (parent) {
    o->transform_.parent_ = parent;
    parent->transform_.children_.push_back(o);
  } else {
    roots_.push_back(o);
  }
  return o;
}

void Engine::ActivateBuilt(SceneObject* root) {
  struct Clear {
    static void Run(SceneObject* o) {
      o->building_ = false;
      for (SceneObject* c : o->transform_.children_) Run(c);
    }
  };
  // The whole tree is cleared before anything is activated: the refresh stops at an object still
  // marked as building, and so would leave that branch asleep.
  Clear::Run(root);
  SceneObject* parent = root->parent();
  RefreshHierarchyActive(root, parent ? parent->activeInHierarchy_ : true);
}

// Copies structure and plain state from the top down, recording each original and its copy in
// ctx.map. Component fields are not copied here; `pairs` collects the components for Instantiate
// to do that afterwards.
SceneObject* Engine::CloneTree(const SceneObject& src, SceneObject* parent, CloneContext& ctx,
                               std::vector<std::pair<Component*, const Component*>>& pairs) {
  SceneObject* dst = CreateBuilding(src.name_, parent);
  dst->tag_ = src.tag_;
  dst->layer_ = src.layer_;
  dst->activeSelf_ = src.activeSelf_;
  dst->transform_.localPosition_ = src.transform_.localPosition_;
  dst->transform_.localRotation_ = src.transform_.localRotation_;
  dst->transform_.localScale_ = src.transform_.localScale_;
  dst->transform_.localEuler_ = src.transform_.localEuler_;
  dst->transform_.eulerValid_ = src.transform_.eulerValid_;
  ctx.map[&src] = dst;
  for (const Component* c : src.components_) {
    if (c->destroyed_) continue;
    Component* copy = dst->AddComponent(c->Type());
    // Written directly, without the enabled-changed path; ActivateComponent reads it when the
    // finished tree wakes.
    copy->enabled_ = c->enabled_;
    ctx.map[c] = copy;
    pairs.emplace_back(copy, c);
  }
  for (const SceneObject* child : src.transform_.children_)
    if (!child->tornDown_) CloneTree(*child, dst, ctx, pairs);
  return dst;
}

SceneObject* Engine::Instantiate(const SceneObject& original, SceneObject* parent, std::optional<Vec3> position,
                                 std::optional<Quat> rotation) {
  CloneContext ctx;
  std::vector<std::pair<Component*, const Component*>> pairs;
  const Vec3 worldPos = original.transform_.position();
  const Quat worldRot = original.transform_.rotation();
  SceneObject* copy = CloneTree(original, parent, ctx, pairs);
  // Fields are copied only once the whole tree is in the map. A reference from the first child to
  // the last one could not be redirected to its copy any earlier.
  for (auto& [dst, src] : pairs)
    CopyFields([d = dst](FieldVisitor& v) { d->Reflect(v); },
               [s = src](FieldVisitor& v) { const_cast<Component*>(s)->Reflect(v); }, ctx);
  // A clone without a parent keeps the original's world pose. An original at local (1, 0, 0) under
  // an unrotated, unscaled parent at (10, 0, 0) gives a root at (11, 0, 0). With a parent and no
  // explicit pose, the copied local values stand.
  if (!parent && !position) copy->transform_.SetPosition(worldPos);
  if (!parent && !rotation) copy->transform_.SetRotation(worldRot);
  if (position) copy->transform_.SetPosition(*position);
  if (rotation) copy->transform_.SetRotation(*rotation);
  // Comes last, so that Awake and OnEnable see the final fields and position.
  ActivateBuilt(copy);
  return copy;
}

void Engine::DontDestroyOnLoad(SceneObject* object) {
  if (!object) return;
  // UnloadSceneObjects looks at persistent_ on roots only, so the object has to become a root for
  // the flag to count.
  if (object->parent()) object->SetParent(nullptr);
  object->persistent_ = true;
}

void Engine::Destroy(SceneObject* object, float delay) {
  if (!object || object->tornDown_) return;
  if (delay <= 0) object->destroyPending_ = true;
  // Due times are in scaled time: a delay of 2.5 asked for at time 10 falls due at 12.5, and the
  // wait stands still while the time scale is 0. A negative delay counts as 0.
  destroys_.push_back({Ref<SceneObject>(object), {}, Time::time + std::max(0.0f, delay)});
}

void Engine::Destroy(Component* component, float delay) {
  if (!component || component->destroyed_) return;
  destroys_.push_back({{}, Ref<Component>(component), Time::time + std::max(0.0f, delay)});
}

namespace {
// Lists parents before their children. The flat copy lets teardown hooks change child lists
// without disturbing the loop over the tree.
void CollectTeardown(SceneObject* o, std::vector<SceneObject*>& out) {
  out.push_back(o);
  for (SceneObject* c : o->transform().children()) CollectTeardown(c, out);
}
}  // namespace

void Engine::DestroyNow(SceneObject* object) {
  if (!object || object->tornDown_) return;
  VT_ASSERT(walking_ == 0, "Engine: DestroyNow of " + object->name_ +
                               " while a list is being walked; hooks call Destroy or DestroyImmediate");
  std::vector<SceneObject*> tree;
  CollectTeardown(object, tree);
  {
    // Callbacks first, while every object of the tree still exists; what they destroy waits.
    Walk walk(*this);
    for (SceneObject* o : tree) {
      // Set before any hook runs, so a Destroy, DestroyImmediate or activation refresh aimed at
      // this object from its own hooks returns early.
      o->tornDown_ = true;
      // All components of the object are disabled before the first OnDestroy. The index loops
      // allow for a hook that adds components.
      for (std::size_t i = 0; i < o->components_.size(); ++i) DeactivateComponent(o->components_[i]);
      o->activeInHierarchy_ = false;
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i];
        if (c->destroyed_) continue;
        // OnDestroy pairs with Awake: a component that was never awakened, such as one on an
        // object that stayed inactive, does not get it.
        if (c->awakened_) c->OnDestroy();
        // Runs after OnDestroy so that timed calls and routines started by that hook are dropped
        // too.
        ForgetComponent(c);
      }
      for (EngineSystem* s : systems_) s->OnObjectDestroyed(o);
    }
  }
  // Must come before the delete: deactivation only cleared flags, and the lists still hold raw
  // pointers to these components.
  for (auto& p : phases_) p->Refresh();
  // Detach and delete.
  if (SceneObject* parent = object->parent()) {
    std::erase(parent->transform_.children_, object);
  } else {
    std::erase(roots_, object);
  }
  DeleteTree(object);
}

void Engine::DestroyImmediate(SceneObject* object) {
  if (!object || object->tornDown_) return;
  if (walking_ == 0) {
    DestroyNow(object);
    FlushDoomed();
    return;
  }
  // A walk may hold the object or its components: it leaves the scene now (no more hooks,
  // timed calls or routines) and is deleted in the frame's destroy sweep.
  object->destroyPending_ = true;
  doomed_.emplace_back(object);
  object->SetActive(false);
  // Deactivation takes the components out of the phases, but the two schedulers keep their own
  // entries, so those are ended separately across the tree.
  std::vector<SceneObject*> tree;
  CollectTeardown(object, tree);
  for (SceneObject* o : tree)
    for (Component* c : o->components_) {
      invokes_.Cancel(c, -1);
      routines_.StopAllOf(c);
    }
}

void Engine::FlushDoomed() {
  // Their teardown may doom more objects; those go in the next round.
  while (!doomed_.empty()) {
    // Swapped out first, because DestroyNow runs hooks that may append to doomed_ while this batch
    // is being read. An entry whose object went with an earlier one is skipped by the check on its
    // reference.
    doomedBatch_.swap(doomed_);
    for (Ref<SceneObject>& r : doomedBatch_)
      if (SceneObject* o = r.get()) DestroyNow(o);
    doomedBatch_.clear();
  }
}

void Engine::ForgetComponent(Component* c) {
  c->destroyed_ = true;
  invokes_.Cancel(c, -1);
  routines_.StopAllOf(c);
}

// Frees memory only and runs no lifecycle hooks. The caller must already have run the teardown and
// detached the object from its parent or from roots_.
void Engine::DeleteTree(SceneObject* object) {
  for (SceneObject* child : object->transform_.children_) DeleteTree(child);
  object->transform_.children_.clear();
  for (Component* c : object->components_) {
    delete c;
    --componentCount_;
  }
  object->components_.clear();
  delete object;
  --objectCount_;
}

void Engine::DestroyComponentNow(Component* c) {
  if (c->destroyed_) return;
  {
    Walk walk(*this);
    DeactivateComponent(c);
    if (c->awakened_) c->OnDestroy();
    ForgetComponent(c);
  }
  // As in DestroyNow, the lists let go of the pointer before the component is deleted.
  for (auto& p : phases_) p->Refresh();
  SceneObject* o = c->owner_;
  std::erase(o->components_, c);
  delete c;
  --componentCount_;
}

void Engine::RunDestroys() {
  // Entries added by OnDestroy handlers wait for the next frame.
  const std::size_t count = destroys_.size();
  std::size_t w = 0;
  std::vector<PendingDestroy>& due = dueDestroys_;
  due.clear();
  // Splits the queue in place, keeping order. At time 5, entries due at 1, 9, 2 and 8 put 1 and 2
  // in `due`, move 9 and 8 to the first two slots, and the erase removes the two left over.
  // Teardown starts only after this, since its hooks may grow destroys_.
  for (std::size_t i = 0; i < count; ++i) {
    if (destroys_[i].due <= Time::time) due.push_back(destroys_[i]);
    else destroys_[w++] = destroys_[i];
  }
  destroys_.erase(destroys_.begin() + static_cast<std::ptrdiff_t>(w), destroys_.begin() + static_cast<std::ptrdiff_t>(count));
  for (PendingDestroy& d : due) {
    if (SceneObject* o = d.object.get()) DestroyNow(o);
    else if (Component* c = d.component.get()) DestroyComponentNow(c);
  }
  FlushDoomed();
}

void Engine::UnloadSceneObjects(const SceneObject* keep) {
  VT_ASSERT(walking_ == 0, "Engine: a scene unload while a list is being walked; hooks call LoadScene");
  // Collected first because DestroyNow removes entries from roots_. A null `keep` spares only the
  // persistent roots.
  std::vector<Ref<SceneObject>> doomed;
  for (SceneObject* r : roots_)
    if (r != keep && !r->persistent_) doomed.emplace_back(r);
  for (auto& r : doomed)
    if (SceneObject* o = r.get()) DestroyNow(o);
}

SceneObject* Engine::Find(std::string_view name) const {
  for (SceneObject* r : roots_) {
    if (r->name_ == name) return r;
    if (SceneObject* d = r->FindDescendant(name)) return d;
  }
  return nullptr;
}

SceneObject* Engine::FindByPath(std::string_view path) const {
  // For "Root/Child/Grandchild", `first` is "Root" and the rest is looked up below it. Without a
  // slash the whole path is the root's name. When several roots share the name, the search goes on
  // to the next if the rest is not found.
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (SceneObject* r : roots_) {
    if (r->name_ != first) continue;
    if (slash == std::string_view::npos) return r;
    if (SceneObject* d = r->FindByPath(path.substr(slash + 1))) return d;
  }
  return nullptr;
}

namespace {
SceneObject* FindTagIn(SceneObject* o, std::string_view tag) {
  // An inactive object hides its whole subtree from the search.
  if (!o->activeInHierarchy()) return nullptr;
  if (o->tag() == tag) return o;
  for (SceneObject* c : o->transform().children())
    if (SceneObject* f = FindTagIn(c, tag)) return f;
  return nullptr;
}
}  // namespace

SceneObject* Engine::FindWithTag(std::string_view tag) const {
  for (SceneObject* r : roots_)
    if (SceneObject* f = FindTagIn(r, tag)) return f;
  return nullptr;
}

// --- activation -------------------------------------------------------------------------------

void Engine::RefreshHierarchyActive(SceneObject* object, bool parentActive) {
  if (object->building_ || object->tornDown_) return;
  const bool now = parentActive && object->activeSelf_;
  // Children depend on this object's state alone, so if it has not changed the subtree needs no
  // visit.
  if (now == object->activeInHierarchy_) return;
  Walk walk(*this);
  object->activeInHierarchy_ = now;
  // Indexed loops: a hook may add components or children while this runs.
  for (std::size_t i = 0; i < object->components_.size(); ++i) {
    Component* c = object->components_[i];
    if (now) ActivateComponent(c);
    else DeactivateComponent(c);
  }
  // The object's current flag is passed down instead of `now`, because a hook above may have
  // switched the object again.
  for (std::size_t i = 0; i < object->transform_.children_.size(); ++i)
    RefreshHierarchyActive(object->transform_.children_[i], object->activeInHierarchy_);
}

void Engine::ActivateComponent(Component* c) {
  SceneObject* o = c->owner_;
  if (c->destroyed_ || !o->activeInHierarchy_ || o->building_) return;
  Walk walk(*this);
  if (!c->awakened_) {
    c->awakened_ = true;
    c->Awake();
    // Awake may have destroyed the component or deactivated its object, so both are checked again.
    if (c->destroyed_ || !o->activeInHierarchy_) return;
  }
  // Tested after Awake, so a disabled component is still awakened once. live_ may already be set
  // if Awake itself led to a nested activation.
  if (!c->enabled_ || c->live_) return;
  c->live_ = true;
  c->liveFrom_ = frame_ + 1;
  const std::uint32_t hooks = c->Type().hooks;
  for (int p = 0; p < 3; ++p)
    if (hooks & kPhaseHook[p]) phases_[p]->Add(c);
  // Switching a component off and on before its Start ran must not queue it twice.
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    pendingStarts_.emplace_back(c);
  }
  c->OnEnable();
}

void Engine::DeactivateComponent(Component* c) {
  if (!c->live_) return;
  Walk walk(*this);
  // Cleared before OnDisable, so a nested deactivation from that hook returns at once and
  // OnDisable is not repeated.
  c->live_ = false;
  for (auto& p : phases_) p->Remove(c);
  c->OnDisable();
}

void Engine::OnComponentEnabledChanged(Component* c) {
  if (c->enabled_) ActivateComponent(c);
  else DeactivateComponent(c);
}

void Engine::RunPendingStarts() {
  Walk walk(*this);
  // Indexed: a Start may create objects, whose Starts join this pass.
  for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i].get();
    if (!c) continue;
    // Reset even when the Start is skipped: a component no longer live is queued again by its next
    // activation.
    c->startQueued_ = false;
    if (c->started_ || !c->live_) continue;
    c->started_ = true;
    c->Start();
  }
  pendingStarts_.clear();
}

// --- frame loop -------------------------------------------------------------------------------

void Engine::AddSystem(EngineSystem* system) {
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
  VT_ASSERT(walking_ == 0, "Engine: RemoveSystem while a list is being walked; remove systems between frames");
  std::erase(systems_, system);
}

template <class F>
void Engine::ForEachSystem(F&& f) {
  // Indexed over the systems of the frame's start: a hook may add one (it runs from the next call).
  const std::size_t n = systems_.size();
  for (std::size_t i = 0; i < n; ++i) f(systems_[i]);
}

void Engine::Tick(double realDeltaSeconds) {
  const double real = std::max(0.0, realDeltaSeconds);
  Time::unscaledDeltaTime = static_cast<float>(real);
  Time::unscaledTime += real;
  // Only scaled time is capped. With a maximum of 0.1 and a time scale of 0.5, a 0.4 s hitch adds
  // 0.4 to unscaledTime but 0.05 to time.
  const double clamped = std::min(real, static_cast<double>(Time::maximumDeltaTime));
  const double scaled = clamped * std::max(0.0f, Time::timeScale);
  Time::deltaTime = static_cast<float>(scaled);
  Time::time += scaled;
  ++Time::frameCount;

  // Raised before any hook, so a component that went live between frames qualifies in this one,
  // while one that goes live from here on waits for the next.
  ++frame_;

  {
    Walk walk(*this);
    // 1. input
    ForEachSystem([](EngineSystem* s) { s->PollInput(); });
    // 2. starts
    RunPendingStarts();
  }
  // Done in the gap between the two walks, when the lists may be reshaped; components that went
  // live since the last refresh are merged in here.
  for (auto& p : phases_) p->Refresh();

  {
    Walk walk(*this);
    // 3. physics steps
    const double step = Time::fixedDeltaTime;
    accumulator_ += scaled;
    int steps = 0;
    const float frameDelta = Time::deltaTime;
    const double frameTime = Time::time;
    const float stepDelta = static_cast<float>(step);
    // The small tolerance keeps rounding in the sum from delaying a step that is due. With a step
    // of 0.02, an accumulated 0.05 runs two steps and carries 0.01 over to the next frame.
    while (step > 0 && accumulator_ + 1e-9 >= step && steps < kMaxFixedStepsPerFrame) {
      Time::inFixedStep = true;
      // During a step, deltaTime and time show the fixed clock, so hooks read the step's values;
      // the frame's own values are put back after the loop.
      Time::deltaTime = stepDelta;
      Time::time = Time::fixedTime + step;
      phases_[kPhaseFixed]->Run(frame_, [](Component* c) { c->FixedUpdate(); });
      ForEachSystem([stepDelta](EngineSystem* s) { s->FixedStep(stepDelta); });
      Time::fixedTime += step;
      ++Time::fixedStepCount;
      // Resumed while inFixedStep and the step's deltaTime still hold, but after fixedTime has
      // moved on.
      routines_.ResumeFixedStepWaits();
      Time::inFixedStep = false;
      accumulator_ -= step;
      ++steps;
    }
    // A frame clamped to the limit can leave more than fits in one frame; keep the backlog
    // bounded so that a slow machine never spirals.
    accumulator_ = std::min(accumulator_, step * kMaxFixedStepsPerFrame);
    Time::deltaTime = frameDelta;
    Time::time = frameTime;

    // 4. update
    phases_[kPhaseUpdate]->Run(frame_, [](Component* c) { c->Update(); });

    // 5. timed calls and routines
    invokes_.RunDue(Time::time);
    routines_.ResumeFrameWaits();

    // 6. late update and animation
    phases_[kPhaseLate]->Run(frame_, [](Component* c) { c->LateUpdate(); });
    ForEachSystem([](EngineSystem* s) { s->AdvanceAnimation(); });

    // 7. output
    ForEachSystem([](EngineSystem* s) { s->Render(); });
    ForEachSystem([](EngineSystem* s) { s->UpdateAudio(); });
  }

  // 7. destroys (with those asked for immediately during the frame), then the scene change,
  // whose teardown may doom more.
  RunDestroys();
  scenes_->EndOfFrame();
  FlushDoomed();
}

Engine::Stats Engine::stats() const {
  Stats s;
  s.objects = objectCount_;
  s.components = componentCount_;
  s.liveFixedUpdate = phases_[kPhaseFixed]->LiveCount();
  s.liveUpdate = phases_[kPhaseUpdate]->LiveCount();
  s.liveLateUpdate = phases_[kPhaseLate]->LiveCount();
  return s;
}

}  // namespace vt
