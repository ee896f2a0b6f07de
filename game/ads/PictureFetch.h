#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class World;
}

namespace tessera {

// Brings a promotion picture into the cache for a catalogue record: at once when an earlier run cached
// it, else by a queued download that only keeps bodies that are pictures. `onDisk` gets the local path;
// it is never called for a failed download, nor once the record is gone.
void FetchPromotionPicture(engine::World& world, const std::string& address, std::weak_ptr<void> record,
                           std::function<void(const std::string& path)> onDisk);

// The same for a catalogue record whose `address` becomes the local path and whose `loaded` turns true.
template <class Record>
void FetchPromotionPicture(engine::World& world, Record& record, std::string Record::*address, bool Record::*loaded) {
  Record* self = &record;
  FetchPromotionPicture(world, record.*address, record.weak_from_this(),
                        [self, address, loaded](const std::string& path) {
                          self->*address = path;
                          self->*loaded = true;
                        });
}

}  // namespace tessera
