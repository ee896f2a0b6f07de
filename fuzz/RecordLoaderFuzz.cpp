// Stored text read as each saved record: it reads or throws nlohmann's exception, never anything
// worse, and a record that reads is written and read back equal.
#include <vector>

#include "engine/storage/JsonRecord.h"
#include "fuzz/FuzzSupport.h"
#include "game/progress/DataGameModeSave.h"
#include "game/progress/DataGameUserSave.h"
#include "game/progress/DataSettingSave.h"
#include "game/progress/DataStatisticsSave.h"

namespace {

template <class T>
void ReadBack(const engine::Json& json) {
  T record;
  try {
    record = engine::JsonToRecord<T>(json);
  } catch (const engine::Json::exception&) {
    return;
  }
  const T again = engine::ParseJsonRecord<T>(engine::ToJsonText(record));
  FUZZ_CHECK(again == record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::Json json = engine::Json::parse(FuzzText(data, size), nullptr, false);
  if (json.is_discarded()) return 0;
  ReadBack<std::vector<tessera::DataGameModeSave>>(json);
  ReadBack<tessera::DataGameUserSave>(json);
  ReadBack<tessera::DataSettingSave>(json);
  ReadBack<tessera::DataStatisticsSave>(json);
  return 0;
}
