// Clips and the Animation player: wrap modes, the end of a play-once clip, events, field
// curves, blending, layers and the clock each component runs on.

#include "tests/anim/anim_fixture.h"

namespace vt::test {
namespace {

// Frames of 1/64 s add up exactly, so times land on keys and events without round-off.
constexpr double kFrame = 1.0 / 64.0;

// Each test builds its scene with MakeRig, and the members point at the rig made last. After
// DestroyImmediate(root) they must not be read again until another MakeRig has set them.
class ClipTest : public AnimTest {
 protected:
  // A root with a child "Bone" (carrying a Probe) and an Animation on the root.
  Animation* MakeRig() {
    // A second call replaces root, bone and probe without destroying the first rig, so a test that
    // needs two rigs must save the earlier pointers first.
    root = engine.CreateObject("Root");
    bone = engine.CreateObject("Bone", root);
    probe = bone->AddComponent<Probe>();
    // The root carries a Probe of its own, but the member keeps pointing at the bone's, which is
    // the one that curves with the path "Bone" write to.
    root->AddComponent<Probe>();
    auto* anim = root->AddComponent<Animation>();
    // Nothing may move before the test itself calls Play, or the frame counts below would not
    // start from time 0.
    anim->playAutomatically = false;
    return anim;
  }
  // Reads the bone of the latest rig only.
  float X() const { return bone->transform().localPosition().x; }

  SceneObject* root = nullptr;
  SceneObject* bone = nullptr;
  Probe* probe = nullptr;
};

TEST_F(ClipTest, WrapModesPlaceTheTimeAndAPlayOnceClipStopsAtItsEnd) {
  // The curve is linear from 0 to 10 over one second, so x is ten times the clip time and shows
  // directly where a wrap mode has put it.
  const auto clip = MakeClip(R"({"curves": [{"path": "Bone", "property": "position.x", "keys": [[0, 0], [1, 10]]}]})");
  // 80 frames are 1.25 s: a loop wraps to 0.25 s and reads 2.5, while ping-pong has turned at 1 s
  // and come back to 0.75 s, reading 7.5. After 128 frames, or 2 s, ping-pong is back at 0 and
  // still plays. Once and clamp-forever both hold 10 past the end, but only once stops playing,
  // and it does so exactly on frame 64.
  struct Case {
    WrapMode wrap;
    int frames;
    float x;
    bool playing;
  } cases[] = {
      {WrapMode::kOnce, 32, 5, true},           {WrapMode::kOnce, 63, 10 * 63 / 64.0f, true},
      {WrapMode::kOnce, 64, 10, false},         {WrapMode::kOnce, 90, 10, false},
      {WrapMode::kLoop, 80, 2.5f, true},        {WrapMode::kPingPong, 80, 7.5f, true},
      {WrapMode::kPingPong, 128, 0, true},      {WrapMode::kClampForever, 200, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(WrapModeName(c.wrap)) + " after " + std::to_string(c.frames) + " frames");
    Animation* anim = MakeRig();
    // The wrap mode is set on what AddClip returns, so the one clip can serve all the cases.
    anim->AddClip(clip, "move")->wrapMode = c.wrap;
    ASSERT_TRUE(anim->Play("move"));
    Frames(c.frames, kFrame);
    EXPECT_NEAR(X(), c.x, 1e-4f);
    EXPECT_EQ(anim->isPlaying(), c.playing);
    EXPECT_EQ(anim->IsPlaying("move"), c.playing);
    engine.DestroyImmediate(root);
  }
  // An ended clip starts again from the beginning.
  Animation* anim = MakeRig();
  // 70 frames run six past the end, so the second Play has to rewind: 16 frames then make 0.25 s
  // and x is 2.5. Without the rewind x would still be 10.
  anim->AddClip(clip, "move");
  anim->Play("move");
  Frames(70, kFrame);
  anim->Play("move");
  Frames(16, kFrame);
  EXPECT_NEAR(X(), 2.5f, 1e-4f);
}

TEST_F(ClipTest, EventsFireOnceEachInTimeOrderAlsoWhenAFrameSkipsOverThem) {
  // Events sit on the very start and the very end because that is where a wrap could drop one or
  // fire it twice.
  const auto clip = MakeClip(R"({"length": 1, "curves": [], "events": [
      {"time": 0, "function": "Tag", "string": "start"},
      {"time": 0.5, "function": "Hit", "int": 1},
      {"time": 1, "function": "Tag", "string": "end"}]})");
  using J = std::vector<std::string>;
  // Clip time is speed times frames times dt. One frame of 0.25 s at speed 8 covers 2 s, so a
  // play-once clip passes all three events at once. At speed 12 it covers 3 s, exactly three
  // loops, and the last "start" belongs to the fourth cycle beginning there. Ping-pong over 2.5 s
  // meets Hit1 at 0.5, 1.5 and 2.5 s, with "end" once at 1 s and "start" again at 2 s.
  struct Case {
    const char* what;
    WrapMode wrap;
    float speed;
    int frames;
    double dt;
    J expected;
  } cases[] = {
      {"once, frame by frame", WrapMode::kOnce, 1, 100, kFrame, {"start", "Hit1", "end"}},
      {"once, one long frame", WrapMode::kOnce, 8, 1, 0.25, {"start", "Hit1", "end"}},
      {"loop, two and a half cycles", WrapMode::kLoop, 1, 160, kFrame,
       {"start", "Hit1", "end", "start", "Hit1", "end", "start", "Hit1"}},
      {"loop, three cycles in one frame", WrapMode::kLoop, 12, 1, 0.25,
       {"start", "Hit1", "end", "start", "Hit1", "end", "start", "Hit1", "end", "start"}},
      {"ping-pong turns without repeating the turning point", WrapMode::kPingPong, 1, 160, kFrame,
       {"start", "Hit1", "end", "Hit1", "start", "Hit1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Animation* anim = MakeRig();
    anim->speed = c.speed;
    anim->AddClip(clip, "beat")->wrapMode = c.wrap;
    anim->Play("beat");
    // Cleared after Play, so the expected "start" has to come from the first frame and not from
    // the call to Play.
    Journal().clear();
    Frames(c.frames, c.dt);
    EXPECT_EQ(Journal(), c.expected);
    engine.DestroyImmediate(root);
  }
}

TEST_F(ClipTest, CurvesDriveReflectedFieldsAndTransformsInEveryMode) {
  Animation* anim = MakeRig();
  // The starting values are neither 0 nor 1, so that adding, multiplying and replacing give
  // different results.
  bone->transform().SetLocalPosition({1, 2, 3});
  bone->transform().SetLocalScale({2, 2, 2});
  // The curves write a number, one part of a colour, a whole vector and a flag, then a transform
  // in the add, multiply and default modes. The scale curve has one value per key, and the check
  // on z below shows that it reaches that axis too.
  anim->AddClip(MakeClip(R"({"curves": [
      {"path": "Bone", "component": "Probe", "field": "alpha", "keys": [[0, 1], [1, 0]]},
      {"path": "Bone", "component": "Probe", "field": "tint.a", "keys": [[0, 1], [1, 0.2]]},
      {"path": "Bone", "component": "Probe", "field": "offset", "keys": [[0, 0, 0, 0], [1, 4, 8, 12]], "interp": "step"},
      {"path": "Bone", "component": "Probe", "field": "lit", "keys": [[0, 0], [0.5, 1]], "interp": "step"},
      {"path": "Bone", "property": "position.y", "mode": "add", "keys": [[0, 0], [1, 1]]},
      {"path": "Bone", "property": "scale", "mode": "multiply", "keys": [[0, 1], [1, 0.5]]},
      {"path": "Bone", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 90, 0]]}]})"),
               "fields");
  anim->Play("fields");
  Frames(16, kFrame);  // a quarter
  // At 0.25 s alpha has gone a quarter of the way from 1 to 0, and tint.a a quarter of the way
  // from 1 to 0.2, which is 1 - 0.25 * 0.8 = 0.8.
  EXPECT_NEAR(probe->alpha, 0.75f, 1e-5f);
  EXPECT_NEAR(probe->tint.a, 0.8f, 1e-5f);
  EXPECT_EQ(probe->tint.r, 1.0f) << "the other parts of the colour are untouched";
  EXPECT_EQ(probe->offset, Vec3(0, 0, 0)) << "a step holds until the next key";
  EXPECT_FALSE(probe->lit);
  // The add curve gives 0.25 on top of the bone's own 2. It drives y alone, so x must stay exactly
  // 1.
  EXPECT_NEAR(bone->transform().localPosition().y, 2.25f, 1e-5f);
  EXPECT_EQ(bone->transform().localPosition().x, 1.0f);
  // 16 and 48 frames make 64, exactly one second, so the stepped offset has to take its last key.
  Frames(48, kFrame);  // the end
  EXPECT_NEAR(probe->alpha, 0, 1e-5f);
  EXPECT_EQ(probe->offset, Vec3(4, 8, 12));
  EXPECT_TRUE(probe->lit);
  // 2 + 1 for the position and 2 * 0.5 for the scale. Both hold only if each frame starts from the
  // bone's original value; building on the previous frame's result would add up over 64 frames.
  EXPECT_NEAR(bone->transform().localPosition().y, 3, 1e-5f);
  EXPECT_NEAR(bone->transform().localScale().z, 1, 1e-5f);
  EXPECT_NEAR(bone->transform().localEulerAngles().y, 90, 1e-3f);
}

TEST_F(ClipTest, TargetsThatDoNotBindAreReportedOnceAndTheRestOfTheClipPlays) {
  Animation* anim = MakeRig();
  // Five curves fail to bind, each for a different reason, the event has no receiver, and the last
  // curve is good.
  anim->AddClip(MakeClip(R"({"curves": [
      {"path": "Nowhere", "property": "position", "keys": [[0, 0, 0, 0]]},
      {"path": "Bone", "component": "Missing", "field": "alpha", "keys": [[0, 0]]},
      {"path": "Bone", "component": "Probe", "field": "label", "keys": [[0, 0]]},
      {"path": "Bone", "component": "Probe", "field": "nope", "keys": [[0, 0]]},
      {"path": "Bone", "component": "Probe", "field": "tint", "keys": [[0, 1, 1]]},
      {"path": "Bone", "property": "position.x", "keys": [[0, 0], [1, 10]]}],
      "events": [{"time": 0.1, "function": "NoSuchOperation"}]})"),
               "broken");
  anim->AddClip(MakeClip(R"({"wrap": "loop", "curves": [], "events": [{"time": 0.1, "function": "Quiet", "optional": true}]})"),
                "quiet");
  // The clip is played repeatedly past its event at 0.1 s, so a report for each play or each event
  // would push the log beyond six lines.
  for (int round = 0; round < 3; ++round) {
    anim->Play("broken");
    Frames(32, kFrame);
  }
  anim->Play("quiet");
  Frames(100, kFrame);
  // The good curve left x at 5, half a second into the last round, and "quiet" has no curves that
  // could move it since.
  EXPECT_NEAR(X(), 5, 1e-4f);
  // Five curves and one event make six; the optional event of "quiet" must add none.
  EXPECT_EQ(logs.size(), 6u) << ::testing::PrintToString(logs);
  EXPECT_TRUE(Logged("no object \"Nowhere\""));
  EXPECT_TRUE(Logged("no Missing on \"Bone\""));
  EXPECT_TRUE(Logged("Probe.label is not a number"));
  EXPECT_TRUE(Logged("Probe has no field \"nope\""));
  EXPECT_TRUE(Logged("Probe.tint has 4 parts, the curve writes 2"));
  EXPECT_TRUE(Logged("event \"NoSuchOperation\" has no receiver"));
}

TEST_F(ClipTest, BadClipDataIsReportedAndLeftOut) {
  struct Case {
    const char* json;
    const char* error;
    bool kept = false;  // a curve with a bad shape falls back to linear
  } cases[] = {
      {R"({"curves": [{"path": "A", "property": "position.x", "keys": [[0.5, 1], [0.2, 2]]}]})", "ascending"},
      {R"({"curves": [{"path": "A", "property": "colour", "keys": [[0, 1]]}]})", "unknown property"},
      {R"({"curves": [{"path": "A", "property": "position", "keys": [[0, 1, 2, 3], [1, 1]]}]})", "same 1 to 4 values"},
      {R"({"curves": [{"path": "A", "property": "position", "keys": [[0, 1, 2]]}]})", "x, y, z"},
      {R"({"curves": [{"path": "A", "property": "active", "keys": [[0, 1, 0]]}]})", "one value"},
      {R"({"curves": [{"path": "A", "property": "position.x", "interp": "wobbly", "keys": [[0, 1]]}]})", "unknown interp", true},
      {R"({"curves": [{"path": "A", "component": "Probe", "keys": [[0, 1]]}]})", "needs \"component\" and \"field\""},
      {R"({"curves": [{"path": "A", "property": "position.x", "keys": "soon"}]})", "non-empty list"},
      {R"({"events": [{"time": 0.1}]})", "needs \"time\""},
      {R"({"wrap": "sometimes"})", "\"wrap\" is"},
      {R"({"lenght": 2})", "unknown key \"lenght\""},
      {R"([1, 2])", "must be an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<std::string> errors;
    // A clip comes back even for input that is not an object, with the faults listed in errors, so
    // a caller has to look at errors and not at the pointer.
    auto clip = AnimationClip::FromJson(Json::parse(c.json), "bad", errors);
    ASSERT_NE(clip, nullptr);
    ASSERT_FALSE(errors.empty());
    // Only the first error is compared, so a case may report more than one.
    EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
    EXPECT_EQ(clip->curves.size(), c.kept ? 1u : 0u);
  }
}

TEST_F(ClipTest, PlayStopsItsLayerCrossFadeBlendsAndHigherLayersOverride) {
  Animation* anim = MakeRig();
  // Each curve has a single key, so the poses are constant and the position shows only how the
  // clips are mixed, whatever the time. The length is spelled out because a lone key at 0 spans no
  // time.
  anim->AddClip(MakeClip(R"({"wrap": "loop", "length": 1, "curves": [
      {"path": "Bone", "property": "position", "keys": [[0, 0, 1, 0]]}]})"), "a");
  anim->AddClip(MakeClip(R"({"wrap": "loop", "length": 1, "curves": [
      {"path": "Bone", "property": "position", "keys": [[0, 10, 3, 0]]}]})"), "b");
  anim->AddClip(MakeClip(R"({"wrap": "loop", "length": 1, "curves": [
      {"path": "Bone", "property": "position.x", "keys": [[0, 20]]}]})"), "over");
  anim->Play("a");
  anim->Play("b");
  Frames(1, kFrame);
  EXPECT_FALSE(anim->IsPlaying("a"));
  // Exactly 10, with nothing of "a" mixed in: Play switches at once, without a fade.
  EXPECT_EQ(X(), 10);

  anim->Play("a");
  Frames(1, kFrame);
  anim->CrossFade("b", 0.5f);
  // 16 frames are 0.25 s of the 0.5 s fade, so both clips weigh half: x is (0 + 10) / 2 = 5 and y
  // is (1 + 3) / 2 = 2.
  Frames(16, kFrame);
  EXPECT_NEAR(X(), 5, 1e-3f) << "halfway through the fade";
  EXPECT_NEAR(bone->transform().localPosition().y, 2, 1e-3f);
  // The fade takes 32 frames and 36 have now passed, so "b" must stand alone.
  Frames(20, kFrame);
  EXPECT_EQ(X(), 10);
  EXPECT_FALSE(anim->IsPlaying("a")) << "a faded-out state stops";

  // The layer has to be set before Play, since Play stops the other clips of the state's layer and
  // would otherwise end "b".
  anim->State("over")->layer = 1;
  anim->Play("over");
  Frames(1, kFrame);
  EXPECT_TRUE(anim->IsPlaying("b")) << "other layers keep playing";
  EXPECT_EQ(X(), 20);
  EXPECT_EQ(bone->transform().localPosition().y, 3) << "what the upper layer leaves alone comes from below";
}

TEST_F(ClipTest, UnscaledComponentsMoveDuringAPauseAndScaledOnesWait) {
  const auto clip = MakeClip(R"({"curves": [{"path": "Bone", "property": "position.x", "keys": [[0, 0], [1, 10]]}]})");
  Animation* scaled = MakeRig();
  // The next MakeRig overwrites bone, so the first one is kept here; from then on X() reads the
  // unscaled rig.
  SceneObject* scaledBone = bone;
  Animation* unscaled = MakeRig();
  unscaled->updateMode = UpdateMode::kUnscaled;
  scaled->Play(clip);
  unscaled->Play(clip);
  // This is a global setting that outlives the test's objects, hence the reset to 1 at the end.
  // The checks between are EXPECTs, which do not return early and skip it.
  Time::timeScale = 0;
  Frames(32, kFrame);
  EXPECT_EQ(scaledBone->transform().localPosition().x, 0);
  EXPECT_NEAR(X(), 5, 1e-4f);
  // A stalled frame moves unscaled animation by no more than the clamp.
  Frames(1, 3.0);
  // The clamp lets 0.25 s through, so x goes from 5 to 7.5; the full 3 s would have run the clip
  // to its end at 10.
  EXPECT_NEAR(X(), 7.5, 1e-4f);
  Time::timeScale = 1;
}

}  // namespace
}  // namespace vt::test
