#pragma once
// Tweens: the short interface animations of dialogs and buttons, written as tracks over a
// duration and turned into an ordinary clip. A track animates one thing of the object (or of
// a child at "path"); its times are fractions of the duration:
//
//   {"duration": 0.25, "wrap": "once", "tracks": [
//     {"property": "scale", "keys": [[0, 0.7], [0.6, 1.05], [1, 1]], "interp": "outQuad"},
//     {"property": "alpha", "from": 0, "to": 1, "end": 0.6},
//     {"property": "move", "from": [0, -40], "to": [0, 0], "field": "RectTransform.anchoredPosition"}]}
//
// "scale" multiplies the object's own scale (one value for all axes, or x, y, z); "move" adds
// an offset to its local position, or to a vector field; "rotate" adds Euler degrees; "alpha"
// sets a float field (CanvasGroup.alpha unless "field" says otherwise); "color" sets a colour
// field (Image.color unless told). "from"/"to" run from "start" to "end" (0 and 1 unless
// given); "to" alone holds a value; "keys" lists [fraction, value...].

#include "engine/anim/animation_clip.h"

namespace vt {

std::shared_ptr<AnimationClip> TweenToClip(const Json& tween, const std::string& name, std::vector<std::string>& errors);

}  // namespace vt
