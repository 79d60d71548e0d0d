#pragma once
// `--store sqlite:PATH` or `--store redis://HOST:PORT`.
#include "server/ScoreStore.h"

#include <memory>
#include <string>

namespace blocks::server {

// Opens the store an address names; throws std::invalid_argument for an address of no known
// form and StoreError when the store cannot be opened.
std::unique_ptr<ScoreStore> OpenStore(const std::string& address);

}  // namespace blocks::server
