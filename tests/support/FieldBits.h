#pragma once
// Whether the settings of a record keep to bits of their own: a setting
// moved onto another's bit passes every store-and-read test of either, and
// only shows as the two changing together.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/Settings.h"

struct NamedField {
  std::string name;
  FieldRef ref;
};

// The pairs that share a bit, as "name / name": each field in turn is filled
// with ones after every field was cleared, and every other field must still
// read 0. Only one setting may name the same bits twice: under one name (a
// setting shown in two places), or under two names listed in `aliases`.
// Null references (a byte the record keeps no copy of) are skipped.
inline std::vector<std::string> SharedBits(const std::vector<NamedField>& fields,
                                           const std::set<std::pair<std::string, std::string>>& aliases = {}) {
  std::vector<std::string> shared;
  for (std::size_t a = 0; a < fields.size(); ++a) {
    if (fields[a].ref.IsNull()) continue;
    for (const NamedField& f : fields) f.ref.Set(0);
    fields[a].ref.Set(0xFFFFFFFFu);
    for (std::size_t b = a + 1; b < fields.size(); ++b) {
      if (fields[b].ref.IsNull() || fields[b].ref.Get() == 0) continue;
      const std::string& x = fields[a].name;
      const std::string& y = fields[b].name;
      const bool oneSetting = x == y || aliases.count({x, y}) != 0 || aliases.count({y, x}) != 0;
      if (!oneSetting || !(fields[a].ref == fields[b].ref)) shared.push_back(x + " / " + y);
    }
  }
  return shared;
}
