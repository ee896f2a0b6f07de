#pragma once

#include <string>

namespace engine {
class World;
}

namespace tessera {

// The game's page in the phone's store: where a rating and the quit window's "rate" lead.
std::string StorePageLink();
// Opens it through the platform's link opener; false when there is none or it refused.
bool OpenStorePage(engine::World& world);

}  // namespace tessera
