#pragma once
// The slot of iOS tracking consent: an SDK singleton with no behaviour of its own. Nothing creates it;
// an iOS build that asks for tracking consent puts its request here.
#include "sdk/foundation/vexo_singleton.hpp"

namespace vexo {

class VexoIos14 : public VexoSingleton<VexoIos14> {};

}  // namespace vexo
