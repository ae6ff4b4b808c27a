#pragma once

#include <filesystem>
#include <map>
#include <tuple>

#include "formats/attach.h"

namespace limbrig::create {

// One line of one attachment file: the file as the loader found it on the host, and the line
// counted from 0.
struct AttachLineKey {
  std::filesystem::path file;
  int line = 0;
  bool operator==(const AttachLineKey& other) const = default;
  bool operator<(const AttachLineKey& other) const {
    return std::tie(file, line) < std::tie(other.file, other.line);
  }
};

// Points changed by the joint editor and not yet saved, laid over what the files hold when the
// loader reads them: per line, the pair number (from 0) and its new point.
using AttachEdits = std::map<AttachLineKey, std::map<int, formats::Point>>;

}  // namespace limbrig::create
