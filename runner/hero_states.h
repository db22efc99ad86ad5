#pragma once

#include <cstdint>

namespace vt {

/// The runner's coarse state, read by the chaser and the rides.
enum class StatusHero : std::int32_t { idle = 0, run, jump, down, left, right, fall, fallA, fallB, fallC };

/// The class of a contact: what the runner touched it with. top is never given.
enum class TypeCollider : std::int32_t { top = 0, bottom, right, left, front, slower };

/// Animation states; the checks test ranges of these numbers.
enum class TypeAniRun : std::int32_t {
  none = 0, idleMenu, runNormal, runMagnet, runSkis, runSkisMagnet, runRocket, runRocketMagnet, runCable,
  runCableMagnet, runJetBall, runJetBallMagnet, runJumper, runBonus, jumpNormal, jumpPower, jumpMagnet,
  jumpMagnetPower, jumpSkis, jumpSkisPower, jumpSkisMagnet, jumpSkisMagnetPower, fallNormal, fallMagnet, fallSkis,
  fallSkisMagnet, fallRocket, fallCable, fallJetBall, fallJumper, moveNormalLeft, moveMagnetLeft, moveSkisLeft,
  moveSkisMagnetLeft, moveRocketLeft, moveRocketMagnetLeft, moveCableLeft, moveCableMagnetLeft, moveJetBallLeft,
  moveJetBallMagnetLeft, moveNormalRight, moveMagnetRight, moveSkisRight, moveSkisMagnetRight, moveRocketRight,
  moveRocketMagnetRight, moveCableRight, moveCableMagnetRight, moveJetBallRight, moveJetBallMagnetRight, downNormal,
  downMagnet, downSkis, downSkisMagnet, callSkis, balloonUp, balloonDown, balloonDriver, seeSideLeft, seeSideRight,
  wallLeftSkis, wallRightSkis, wallLeftSkisMagnet, wallRightSkisMagnet, dieFront, dieBack, dieBackScene, dieCatch,
  flyCamUp, flyCamDown, flyCamSway, stumble, takeBag
};

inline bool IsBasicRun(TypeAniRun t) { return t >= TypeAniRun::runNormal && t <= TypeAniRun::runJumper; }
inline bool IsJumpState(TypeAniRun t) { return t >= TypeAniRun::jumpNormal && t <= TypeAniRun::jumpSkisMagnetPower; }
inline bool IsJumpOrFall(TypeAniRun t) { return t >= TypeAniRun::jumpNormal && t <= TypeAniRun::fallJumper; }

}  // namespace vt
