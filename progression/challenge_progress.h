#pragma once
// The daily challenge during a run: its word's letters lie on the track one at a time, each
// carrying its place in the word; picking up the one for the next place adds it, and the last
// one completes the challenge (as a mission completes, with its own reward). A letter spawned
// before the one in front of it was taken carries a place already filled and counts for
// nothing. The letters collected live only within a run (ResetChallenge at every run start).

namespace vt {

/// Seconds the challenge panel stays after a letter is taken (the runner hides it,
/// "AudoHideChallenge").
inline constexpr float kChallengePanelTime = 2;

/// A letter carrying word place `position` was picked up; true when it was the one needed. The
/// panel shows while the word is not complete.
bool CollectChallengeLetter(int position);
/// The in-run panel (Modules.panelChallenge): under its child "Content" one text per letter
/// of the word, made from the template "Text", gold for those collected.
void UpdateValueChallenge();

}  // namespace vt
