#include "core/modules.h"

namespace vt {

int ModulesClass::ValueOneCoin() const { return buyDoubleCoins * (useDouble ? 2 : 1) * xDiamondSecretBox; }

void ModulesClass::AddCoinsEaten(int value) { coinPlayer += value; }

}  // namespace vt
