/*
 * Delivers the pointer to interface components once per frame. RouteFrame refreshes the canvases,
 * then acts on the pointer's phase: a press finds its handler, a held press is followed and may be
 * handed to a drag handler above, a release ends it, and an idle pointer only moves the hover. The
 * press, the hover and the canvas order live in one static RouterState that carries them from
 * frame to frame. Handlers are found by hit testing the canvases topmost first, then walking up
 * the parents.
 */
#include "engine/widgets/pointer_router.h"

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/pointer_handler.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/ui_component.h"

#include <algorithm>

namespace vt {

namespace {

struct RouterState {
  // The frame last routed; a new engine starts its clock again, hence the time as well.
  const Engine* engine = nullptr;
  long long frame = -1;
  double time = -1;
  Ref<Component> press;     // the handler holding the press
  Ref<SceneObject> hit;     // what the press landed on
  Ref<Canvas> canvas;       // the canvas it landed on
  Vec2 pressPosition{0, 0};
  bool handedOver = false;
  Ref<Component> hover;
  std::vector<Canvas*> order;  // canvases, topmost first
};

RouterState& S() {
  static RouterState s;
  return s;
}

PointerHandler* AsHandler(Component* c) {
  UiComponent* u = UiComponent::Of(c);
  return u ? u->AsPointerHandler() : nullptr;
}

// The node's interactable flag (canvas groups) for a handler's object on a canvas.
bool Interactable(const Canvas& canvas, const Component& handler) {
  const int node = canvas.FindNode(handler.gameObject());
  return node >= 0 && canvas.nodes()[static_cast<std::size_t>(node)].interactable;
}

// The nearest handler from `object` up to the canvas: any handler, or one taking over drags.
Component* FindHandler(SceneObject* object, const Canvas& canvas, bool takesOverDrags) {
  for (SceneObject* o = object; o; o = o->parent()) {
    for (Component* c : o->components()) {
      PointerHandler* h = AsHandler(c);
      if (!h || !c->enabled()) continue;
      // The first enabled handler ends the search even if it declines presses. The caller checks
      // that afterwards, so a button that is not interactable blocks the press instead of passing
      // it to something above.
      if (!takesOverDrags) return c;
      // A drag handler that cannot take the press is passed over, and the search goes on upward.
      if (h->TakesOverDrags() && h->AcceptsPointer() && Interactable(canvas, *c)) return c;
    }
    if (o == canvas.gameObject()) break;
  }
  return nullptr;
}

bool Inside(const Canvas& canvas, const Component& handler, Vec2 screen) {
  const int index = canvas.FindNode(handler.gameObject());
  if (index < 0) return false;
  const UiNode& n = canvas.nodes()[static_cast<std::size_t>(index)];
  // A clip without width counts as no clip.
  if (n.clippedAway || (n.clip.width > 0 && !n.clip.Contains(screen))) return false;
  // The node's rectangle is in the space before toScreen, so the point is brought back into it.
  // Points on the edges count as inside.
  const Vec2 p = Apply(glm::inverse(n.toScreen), screen);
  return p.x >= n.rect.x && p.x <= n.rect.xMax() && p.y >= n.rect.y && p.y <= n.rect.yMax();
}

// The topmost hit over every canvas: the canvas and the node's object.
bool HitAll(Vec2 screen, Canvas*& canvas, SceneObject*& object) {
  for (Canvas* c : S().order) {
    const int node = c->HitTest(screen);
    if (node >= 0) {
      canvas = c;
      object = c->nodes()[static_cast<std::size_t>(node)].object;
      return true;
    }
  }
  return false;
}

void SetHover(Component* handler) {
  RouterState& s = S();
  // Returning early here means OnHover is called only when the hovered handler changes.
  if (s.hover.get() == handler) return;
  if (PointerHandler* old = AsHandler(s.hover.get())) old->OnHover(false);
  s.hover = handler;
  if (PointerHandler* now = AsHandler(handler)) now->OnHover(true);
}

// Forgets the press without telling its handler; callers that owe it OnPointerCancel or
// OnPointerUp must call that first. The hover stays, and pressPosition is rewritten by the next
// press that hits something.
void ClearPress() {
  RouterState& s = S();
  s.press.Reset();
  s.hit.Reset();
  s.canvas.Reset();
  s.handedOver = false;
}

}  // namespace

void PointerRouter::Reset() {
  RouterState& s = S();
  ClearPress();
  s.hover.Reset();
  s.engine = nullptr;
  s.frame = -1;
  s.time = -1;
}

void PointerRouter::RouteFrame() {
  RouterState& s = S();
  const Engine* engine = Engine::HasCurrent() ? &Engine::Current() : nullptr;
  // A repeated call within the same frame stops here, so handlers do not get the same event twice.
  if (s.engine == engine && s.frame == Time::frameCount && s.time == Time::unscaledTime) return;
  // Another engine, or a frame count that went backwards, means the stored press and hover belong
  // to an earlier run. They are dropped without calling the handlers.
  if (s.engine != engine || Time::frameCount < s.frame) {
    ClearPress();
    s.hover.Reset();
  }
  s.engine = engine;
  s.frame = Time::frameCount;
  s.time = Time::unscaledTime;

  const Vec2 screen = Input::screenSize();
  // Topmost first: the highest sort order, and among equals the one enabled last. An
  // insertion sort: a handful of canvases, and no buffer to allocate every frame.
  s.order.assign(Canvas::Live().rbegin(), Canvas::Live().rend());
  // The strict comparison leaves equals in their reversed order: live canvases A, B, C with sort
  // orders 0, 5, 0 start as C, B, A and end as B, C, A.
  for (std::size_t i = 1; i < s.order.size(); ++i)
    for (std::size_t j = i; j > 0 && s.order[j - 1]->sortOrder < s.order[j]->sortOrder; --j)
      std::swap(s.order[j - 1], s.order[j]);
  // The hit tests and node lookups below read the canvases, so the refresh comes first.
  for (Canvas* c : s.order) c->Refresh(screen);

  const PointerState& p = Input::pointer();
  Canvas* canvas = s.canvas.get();
  const float scale = canvas ? canvas->scale() : 1;
  // Built from the press stored before this frame, which suits held and up. A new press has no
  // stored position yet, so kDown makes its own event.
  const PointerEvent event{p.position, s.pressPosition, p.delta, scale};

  switch (p.phase) {
    case PointerPhase::kDown: {
      // A press still held when a new one begins is cancelled, so its handler is not left waiting
      // for a release.
      if (PointerHandler* old = AsHandler(s.press.get())) old->OnPointerCancel();
      ClearPress();
      SetHover(nullptr);
      Canvas* target = nullptr;
      SceneObject* object = nullptr;
      if (!HitAll(p.position, target, object)) break;
      s.canvas = target;
      // The hit is kept even when no handler takes the press, so a drag begun on a plain graphic
      // can still go to a scroll view above it.
      s.hit = object;
      s.pressPosition = p.position;
      Component* c = FindHandler(object, *target, false);
      PointerHandler* h = AsHandler(c);
      if (h && h->AcceptsPointer() && Interactable(*target, *c)) {
        s.press = c;
        h->OnPointerDown({p.position, p.position, {0, 0}, target->scale()});
      }
      break;
    }
    case PointerPhase::kHeld: {
      if (!canvas) break;
      Component* c = s.press.get();
      PointerHandler* h = AsHandler(c);
      // Only the handler is let go. The hit object stays, so later movement can still find a drag
      // handler.
      if (h && (!c->isActiveAndEnabled() || !h->AcceptsPointer())) {
        h->OnPointerCancel();
        s.press.Reset();
        c = nullptr;
        h = nullptr;
      }
      // The threshold is in canvas units and the positions in pixels; at scale 2 the finger must
      // travel twice as many pixels.
      const bool moved = glm::length(p.position - s.pressPosition) > kDragThreshold * scale;
      if (moved && !s.handedOver && (!h || !h->KeepsPress()) && s.hit) {
        SceneObject* from = s.hit.get();
        // With a handler in place the search starts at its parent, so components on the same
        // object are not considered. Without one it starts at the object that was hit.
        if (c) from = c->gameObject()->parent();
        if (Component* taker = from ? FindHandler(from, *canvas, true) : nullptr; taker && taker != c) {
          if (h) h->OnPointerCancel();
          s.press = taker;
          s.handedOver = true;
          c = taker;
          h = AsHandler(taker);
          // The new handler is told of a press at the original position, then gets OnPointerHeld
          // below in the same frame, so it sees the whole distance moved. handedOver keeps the
          // press from changing hands again.
          h->OnPointerDown({s.pressPosition, s.pressPosition, {0, 0}, scale});
        }
      }
      if (h) h->OnPointerHeld(event);
      break;
    }
    case PointerPhase::kUp: {
      Component* c = s.press.get();
      // Judged where the finger lifts: sliding off a button before releasing gives inside = false.
      if (PointerHandler* h = AsHandler(c); h && canvas) h->OnPointerUp(event, Inside(*canvas, *c, p.position));
      ClearPress();
      break;
    }
    case PointerPhase::kNone:
    default: {
      Canvas* target = nullptr;
      SceneObject* object = nullptr;
      Component* over = nullptr;
      if (HitAll(p.position, target, object)) {
        Component* c = FindHandler(object, *target, false);
        // A handler that would decline a press gets no hover either, and the one above it is not
        // tried.
        if (PointerHandler* h = AsHandler(c); h && h->AcceptsPointer() && Interactable(*target, *c)) over = c;
      }
      SetHover(over);
      break;
    }
  }
}

}  // namespace vt
