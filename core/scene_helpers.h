#pragma once
// Small scene actions shared by the game's components.

namespace vt {

class SceneObject;

/// Shows the object and plays the first particle system on it or below it.
void PlayParticles(SceneObject* object);
/// Shows a dialog and fires its "TriOpen" animation trigger.
void OpenDialog(SceneObject* dialog);
/// Fires a dialog's "TriClose" trigger (its closing animation hides it); a dialog without an
/// animator is hidden at once.
void CloseDialog(SceneObject* dialog);

}  // namespace vt
