#pragma once
// Material slots of a model. A renderer draws one material, so a model with several materials
// is built of several renderers: slot i is the i-th MeshRenderer of the object and its
// descendants, depth first (the object's own first). A carriage's livery goes in slot 1, a
// signal lamp's colour in the slot its data names.

namespace vt {

class MeshRenderer;
class SceneObject;

/// The renderer of slot `index`, or null when the model has fewer slots (or index < 0).
MeshRenderer* MaterialSlot(SceneObject* model, int index);

}  // namespace vt
